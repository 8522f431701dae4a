// Hangul syllables, whose decompositions and names Unicode gives by a rule instead of in its
// tables: each of the 11172 is a leading consonant, a vowel and an optional trailing consonant.
#pragma once

#include <optional>

namespace airdrift::tools::unicode {

struct HangulLetters {
  char32_t leading;   // index into the 19 leading consonants
  char32_t vowel;     // into the 21 vowels
  char32_t trailing;  // into the 28 trailing consonants, 0 for none
};

constexpr char32_t kFirstHangulSyllable = 0xAC00;
constexpr char32_t kVowels = 21;
constexpr char32_t kTrailings = 28;
constexpr char32_t kHangulSyllables = 19 * kVowels * kTrailings;

constexpr std::optional<HangulLetters> HangulSyllable(char32_t c) {
  if (c < kFirstHangulSyllable || c >= kFirstHangulSyllable + kHangulSyllables) return std::nullopt;
  const char32_t index = c - kFirstHangulSyllable;
  return HangulLetters{index / (kVowels * kTrailings), index / kTrailings % kVowels,
                       index % kTrailings};
}

}  // namespace airdrift::tools::unicode
