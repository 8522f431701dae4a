// The characters of a key file's line as a player sees them: decoded as the player's editor decodes
// them, with what each one is (a letter, a digit, a mark, a space, an invisible one), what it looks
// like when reduced to plain letters, its Unicode name and its width on a console. The tables come
// from the Unicode Character Database at build time (make_tables.pl).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace airdrift::tools::unicode {

// One character of a line as a player's editor shows it.
struct Character {
  char32_t code;      // the Unicode code point
  std::size_t at;     // its first byte in the text
  std::size_t bytes;  // how many bytes it takes
  bool operator==(const Character&) const = default;
};

// Decodes a line: as UTF-8 when the whole text is valid UTF-8, else byte by byte as Windows-1252
// (the ANSI code page of Western Windows: 0x80-0x9F per its table, e.g. 0x91/0x92 are the curly
// single quotes U+2018/U+2019; undefined bytes as U+FFFD). Never throws on any bytes.
std::vector<Character> Decode(std::string_view text);
// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF, no sequence cut short.
bool IsValidUtf8(std::string_view text);

// Classes from UnicodeData.txt's general category, PropList.txt and DerivedCoreProperties.txt.
bool IsLetter(char32_t c);     // L*
bool IsDigit(char32_t c);      // Nd (any script, incl. full-width digits)
bool IsMark(char32_t c);       // Mn, Mc, Me
bool IsSpace(char32_t c);      // White_Space (incl. U+00A0, U+2002..U+200A, U+3000, ASCII blanks)
bool IsInvisible(char32_t c);  // Default_Ignorable_Code_Point or Cf (ZWSP, soft hyphen, word
                               // joiner, LRM, U+FEFF, ...), not spaces

// The character's compatibility decomposition, fully applied, with marks dropped and ASCII
// letters lower-cased: "ö" -> "o", full-width "Ｆ" -> "f", "ﬁ" -> "fi", U+FF1A -> ":", U+00A0 -> "
// ", "Ǆ" -> "dž"->"dz". Empty for a mark or an invisible character. For a character with no
// decomposition, the character itself (lower-cased when ASCII).
std::u32string Folded(char32_t c);

// The character's Unicode name ("CYRILLIC SMALL LETTER O", "ZERO WIDTH SPACE", "NO-BREAK SPACE");
// algorithmic names for CJK ideographs and Hangul syllables; for controls, the name alias from
// NameAliases.txt ("CARRIAGE RETURN"); for private-use characters and surrogates, which have no
// name, their code point label ("<private-use-E000>"); empty only for unassigned code points.
std::string Name(char32_t c);

// Columns the character takes on a console: 2 for East Asian Wide and Fullwidth (EastAsianWidth.txt
// W and F), 0 for marks and invisible characters, 1 otherwise.
int Columns(char32_t c);
// Columns of a whole UTF-8 (or Windows-1252, as Decode reads it) text.
std::size_t Columns(std::string_view text);

// UTF-8 of a code point; of U+FFFD for a surrogate or a number above U+10FFFF.
std::string Utf8(char32_t c);

}  // namespace airdrift::tools::unicode
