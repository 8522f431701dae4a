// The tables that make_tables.pl generates from the Unicode Character Database at build time, and
// their layout. Sorted, searched by binary search; read only by the character library itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace airdrift::tools::unicode::tables {

// What a code point is, as bits.
enum Flag : std::uint8_t {
  kLetter = 1,      // general category L*
  kDigit = 2,       // Nd
  kMark = 4,        // Mn, Mc, Me
  kSpace = 8,       // White_Space
  kInvisible = 16,  // Default_Ignorable_Code_Point or Cf, and not White_Space
  kWide = 32,       // East_Asian_Width W or F
};
// Each entry starts a run of code points with the same flags: (first << 8) | flags. A run lasts
// until the next entry; the first starts at 0.
extern const std::span<const std::uint32_t> kClassRuns;

// Characters whose folded text is not the plain one (the character itself, lower-cased when ASCII;
// nothing for a mark or an invisible character): (code << 8) | length, sorted, and where in
// kFoldPool each text starts. Texts share the pool where one is part of another.
extern const std::span<const std::uint32_t> kFoldCodes;
extern const std::span<const std::uint16_t> kFoldStarts;
extern const std::span<const char32_t> kFoldPool;

// Names that follow a rule: the prefix, and the code point in hexadecimal ("CJK UNIFIED
// IDEOGRAPH-4E00"); a code point label for the characters without a name ("<private-use-E000>");
// or the Hangul syllable's letters.
enum class NameRule : std::uint8_t { kHex, kLabel, kHangulSyllable };
struct AlgorithmicNames {
  char32_t first;
  char32_t last;
  NameRule rule;
  const char* prefix;
};
extern const std::span<const AlgorithmicNames> kAlgorithmicNames;

// The other names, numbered in code point order; a run of consecutive code points that have one
// gives the number of its first.
struct NameRun {
  char32_t first;
  std::uint16_t count;
  std::uint16_t name;
};
extern const std::span<const NameRun> kNameRuns;
// Each name: a byte (words kept from the name before it << 4 | words added), then each added
// word's code, one byte below kOneByteWords, else two (high byte first, offset by kOneByteWords).
// A name at a checkpoint keeps no words, so that decoding can start there.
constexpr std::size_t kNamesPerCheckpoint = 32;
extern const std::span<const std::uint8_t> kNameStream;
extern const std::span<const std::uint32_t> kNameCheckpoints;  // stream offsets
extern const unsigned kOneByteWords;
// The words' letters one after another, in code order, the last letter of each with its high bit
// set; where every 16th word starts.
constexpr std::size_t kWordsPerCheckpoint = 16;
extern const std::span<const std::uint8_t> kWordText;
extern const std::span<const std::uint32_t> kWordCheckpoints;

}  // namespace airdrift::tools::unicode::tables
