#!/usr/bin/perl
# Writes the character tables of characters.cpp as C++ from the Unicode Character Database:
#   make_tables.pl UNICODE_DIR OUTPUT.cpp
# Perl, because it runs on every Debian build host, also when the build itself is for Windows.
# Core Perl only; the layout of each table is described in unicode_tables.h.
use strict;
use warnings FATAL => 'all';

my ($dir, $output) = @ARGV;
die "usage: $0 UNICODE_DIR OUTPUT.cpp\n" unless defined $output;

# Must match the flags in unicode_tables.h (checked there by static_assert, see the end).
my %flag = (letter => 1, digit => 2, mark => 4, space => 8, invisible => 16, wide => 32);
my $names_per_checkpoint = 32;
my $words_per_checkpoint = 16;
my $max_code = 0x10FFFF;

sub lines_of {
  my ($file) = @_;
  open(my $in, '<', "$dir/$file") or die "$0: cannot read $dir/$file: $!\n";
  my @lines = grep { !/^\s*(#|$)/ } <$in>;
  close $in;
  return @lines;
}

# "0041..005A;W # ..." -> (first, last, value)
sub property_ranges {
  my ($file) = @_;
  my @ranges;
  for (lines_of($file)) {
    my ($codes, $value) = /^([0-9A-F.]+)\s*;\s*([\w.]+)/ or die "$0: $file: cannot read: $_";
    my ($first, $last) = split /\.\./, $codes;
    push @ranges, [hex $first, hex($last // $first), $value];
  }
  return @ranges;
}

my $flags = "\0" x ($max_code + 1);
sub mark_range {
  my ($first, $last, $bit) = @_;
  substr($flags, $first, $last - $first + 1) |= chr($bit) x ($last - $first + 1);
}
sub clear_range {
  my ($first, $last, $bit) = @_;
  substr($flags, $first, $last - $first + 1) &= chr(~$bit & 0xFF) x ($last - $first + 1);
}

# --- UnicodeData.txt: categories, decompositions and names -------------------------------------
my (%decomposition, @named, @algorithmic, $range_first);
for (lines_of('UnicodeData.txt')) {
  my @field = split /;/;
  my ($code, $name, $category, $decomposed) = (hex $field[0], $field[1], $field[2], $field[5]);
  my ($first, $last) = ($code, $code);
  if ($name =~ /^<(.*), First>$/) {
    $range_first = $code;
    next;
  }
  if ($name =~ /^<(.*), Last>$/) {
    my $label = $1;
    $first = $range_first;
    my ($kind, $prefix) =
        $label =~ /^CJK Ideograph/     ? ('kHex', 'CJK UNIFIED IDEOGRAPH-')
      : $label =~ /^Tangut Ideograph/  ? ('kHex', 'TANGUT IDEOGRAPH-')
      : $label =~ /^Hangul Syllable/   ? ('kHangulSyllable', 'HANGUL SYLLABLE ')
      : $label =~ /Surrogate/          ? ('kLabel', 'surrogate-')
      : $label =~ /Private Use/        ? ('kLabel', 'private-use-')
      : die "$0: UnicodeData.txt: a range of a kind not known here: $label\n";
    push @algorithmic, [$first, $last, $kind, $prefix];
  } elsif ($name =~ /^(.*-)([0-9A-F]{4,6})$/ && hex($2) == $code) {
    push @algorithmic, [$code, $code, 'kHex', $1];
  } else {
    push @named, [$code, $name];
  }
  my $bit = $category =~ /^L/ ? $flag{letter}
          : $category eq 'Nd' ? $flag{digit}
          : $category =~ /^M/ ? $flag{mark}
          : $category eq 'Cf' ? $flag{invisible}
          : 0;
  mark_range($first, $last, $bit) if $bit;
  $decomposition{$code} = [map { hex } grep { !/^</ } split / /, $decomposed] if $decomposed ne '';
}

# --- White space, invisible characters, wide characters ----------------------------------------
for (property_ranges('DerivedCoreProperties.txt')) {
  my ($first, $last, $property) = @$_;
  mark_range($first, $last, $flag{invisible}) if $property eq 'Default_Ignorable_Code_Point';
}
# A space is a space, even where it would also be ignorable.
for (property_ranges('PropList.txt')) {
  my ($first, $last, $property) = @$_;
  next unless $property eq 'White_Space';
  mark_range($first, $last, $flag{space});
  clear_range($first, $last, $flag{invisible});
}
# Unlisted code points in the ideograph blocks and planes 2 and 3 are wide, as the file's header says
# (newer versions state it in "@missing" lines).
open(my $widths, '<', "$dir/EastAsianWidth.txt") or die "$0: cannot read $dir/EastAsianWidth.txt: $!\n";
while (<$widths>) {
  last unless /^#/;
  mark_range(hex $1, hex $2, $flag{wide}) if /U\+([0-9A-F]+)\.\.U\+([0-9A-F]+)/;
  mark_range(hex $1, hex $2, $flag{wide}) if /\@missing:\s*([0-9A-F]+)\.\.([0-9A-F]+)\s*;\s*W\b/;
}
close $widths;
for (property_ranges('EastAsianWidth.txt')) {
  my ($first, $last, $width) = @$_;
  my $wide = $width eq 'W' || $width eq 'F';
  $wide ? mark_range($first, $last, $flag{wide}) : clear_range($first, $last, $flag{wide});
}

my @class_runs;
my $last_flags = -1;
while ($flags =~ /\G(.)\1{0,30000}/sg) {  # a count, as unbounded repeats are limited
  next if ord($1) == $last_flags;
  $last_flags = ord $1;
  push @class_runs, sprintf('0x%X', ($-[0] << 8) | $last_flags);
}

# --- Folded: full compatibility decomposition, marks and invisible characters dropped ----------
sub dropped { vec($flags, $_[0], 8) & ($flag{mark} | $flag{invisible}) }
sub lower { $_[0] >= 0x41 && $_[0] <= 0x5A ? $_[0] + 0x20 : $_[0] }
my %folded;
sub folded {
  my ($code) = @_;
  return () if dropped($code);
  return lower($code) unless $decomposition{$code};
  $folded{$code} //= [map { folded($_) } @{$decomposition{$code}}];
  return @{$folded{$code}};
}
my (@fold_codes, @fold_starts, $fold_pool);
$fold_pool = '';
for my $code (sort { $a <=> $b } keys %decomposition) {
  my @to = folded($code);
  my @plain = dropped($code) ? () : (lower($code));
  next if "@to" eq "@plain";
  die "$0: U+$code folds to more than 255 characters\n" if @to > 255;
  my $text = join '', map { chr } @to;
  my $start = index($fold_pool, $text);
  if ($start < 0) {
    $start = length $fold_pool;
    $fold_pool .= $text;
  }
  push @fold_codes, sprintf('0x%X', ($code << 8) | scalar @to);
  push @fold_starts, $start;
}
die "$0: the folded texts outgrow 16-bit offsets\n" if length($fold_pool) > 0xFFFF;

# --- Names: controls by their alias; the rest front-coded in words ------------------------------
my %alias;
for (lines_of('NameAliases.txt')) {
  my ($code, $name, $type) = /^([0-9A-F]+);([^;]+);(\w+)/ or die "$0: NameAliases.txt: cannot read: $_";
  my $rank = {control => 1, figment => 2, alternate => 3}->{$type} or next;
  $alias{hex $code} = [$rank, $name] if !$alias{hex $code} || $rank < $alias{hex $code}[0];
}
for (@named) {
  next unless $_->[1] eq '<control>';
  my $alias = $alias{$_->[0]} or die sprintf("$0: no name alias for the control U+%04X\n", $_->[0]);
  $_->[1] = $alias->[1];
}

# Each name keeps the leading words it shares with the name before it (none at a checkpoint):
# a header byte (shared words << 4 | new words), then the new words' codes.
my (@name_words, %uses);
my $previous = [];
for my $index (0 .. $#named) {
  my @words = split / /, $named[$index][1];
  my $shared = 0;
  if ($index % $names_per_checkpoint) {
    $shared++ while $shared < $#words && $shared < @$previous && $previous->[$shared] eq $words[$shared];
  }
  die "$0: more than 15 words in $named[$index][1]\n" if @words > 15;
  push @name_words, [$shared, @words[$shared .. $#words]];
  $uses{$_}++ for @words[$shared .. $#words];
  $previous = \@words;
}
# Frequent words get one byte, the rest two: codes below $one_byte_words stand alone.
my @words = sort { $uses{$b} <=> $uses{$a} || $a cmp $b } keys %uses;
my $one_byte_words = 255;
$one_byte_words-- while (256 - $one_byte_words) * 256 < @words - $one_byte_words;
my %word_code;
@word_code{@words} = 0 .. $#words;
my (@name_stream, @name_checkpoints);
for my $index (0 .. $#name_words) {
  push @name_checkpoints, scalar @name_stream unless $index % $names_per_checkpoint;
  my ($shared, @new) = @{$name_words[$index]};
  push @name_stream, ($shared << 4) | @new;
  for (map { $word_code{$_} } @new) {
    push @name_stream, $_ < $one_byte_words ? $_ : ($one_byte_words + (($_ - $one_byte_words) >> 8),
                                                    ($_ - $one_byte_words) & 0xFF);
  }
}
# The words' letters one after another, the last letter of each with its high bit set.
my (@word_text, @word_checkpoints);
for my $index (0 .. $#words) {
  push @word_checkpoints, scalar @word_text unless $index % $words_per_checkpoint;
  my @letters = map { ord } split //, $words[$index];
  $letters[-1] |= 0x80;
  push @word_text, @letters;
}
# Runs of consecutive code points with a stored name: first, count, index of the first name.
my @name_runs;
for my $index (0 .. $#named) {
  my $code = $named[$index][0];
  if (@name_runs && $name_runs[-1][0] + $name_runs[-1][1] == $code && $name_runs[-1][1] < 0xFFFF) {
    $name_runs[-1][1]++;
  } else {
    push @name_runs, [$code, 1, $index];
  }
}
die "$0: more names than 16-bit indices reach\n" if @named > 0xFFFF;
# Algorithmic names: neighbours with the same rule in one range.
my @merged;
for (@algorithmic) {
  if (@merged && $merged[-1][1] + 1 == $_->[0] && $merged[-1][3] eq $_->[3]) {
    $merged[-1][1] = $_->[1];
  } else {
    push @merged, [@$_];
  }
}

# --- Output ------------------------------------------------------------------------------------
sub array {
  my ($type, $name, @values) = @_;
  my $text = "constexpr $type k${name}Data[] = {\n";
  for (my $i = 0; $i < @values; $i += 16) {
    my $end = $i + 15 < $#values ? $i + 15 : $#values;
    $text .= '    ' . join(', ', @values[$i .. $end]) . ",\n";
  }
  return $text . "};\nconstinit const std::span<const $type> k${name}\{k${name}Data};\n\n";
}
open(my $out, '>', "$output.tmp") or die "$0: cannot write $output.tmp: $!\n";
print $out "// Generated by make_tables.pl from $dir: do not edit.\n";
print $out "#include \"tools/airdrift-ini/unicode/unicode_tables.h\"\n\n";
print $out "namespace airdrift::tools::unicode::tables {\n\n";
printf $out "static_assert(kLetter == %d && kDigit == %d && kMark == %d && kSpace == %d && kInvisible == %d"
          . " && kWide == %d);\n", @flag{qw(letter digit mark space invisible wide)};
print $out "static_assert(kNamesPerCheckpoint == $names_per_checkpoint);\n";
print $out "static_assert(kWordsPerCheckpoint == $words_per_checkpoint);\n";
print $out "constinit const unsigned kOneByteWords = $one_byte_words;\n\n";
print $out array('std::uint32_t', 'ClassRuns', @class_runs);
print $out array('std::uint32_t', 'FoldCodes', @fold_codes);
print $out array('std::uint16_t', 'FoldStarts', @fold_starts);
print $out array('char32_t', 'FoldPool', map { sprintf '0x%X', ord } split //, $fold_pool);
print $out array('NameRun', 'NameRuns', map { sprintf '{0x%X, %d, %d}', @$_ } @name_runs);
print $out array('std::uint8_t', 'NameStream', @name_stream);
print $out array('std::uint32_t', 'NameCheckpoints', @name_checkpoints);
print $out array('std::uint8_t', 'WordText', @word_text);
print $out array('std::uint32_t', 'WordCheckpoints', @word_checkpoints);
print $out array('AlgorithmicNames', 'AlgorithmicNames',
                 map { sprintf '{0x%X, 0x%X, NameRule::%s, "%s"}', @$_ } @merged);
print $out "}  // namespace airdrift::tools::unicode::tables\n";
close $out or die "$0: cannot write $output.tmp: $!\n";
rename "$output.tmp", $output or die "$0: cannot write $output: $!\n";
