// Name(): a rule for ideographs, Hangul syllables and the characters without a name; the words of
// every other name from the generated tables (unicode_tables.h describes their layout).
#include <algorithm>
#include <array>
#include <cstdint>

#include "tools/airdrift-ini/unicode/characters.h"
#include "tools/airdrift-ini/unicode/hangul.h"
#include "tools/airdrift-ini/unicode/unicode_tables.h"

namespace airdrift::tools::unicode {
namespace {

// The letters that name a Hangul syllable's parts (Jamo.txt's short names).
constexpr std::array<const char*, 19> kLeadingNames = {"G", "GG", "N", "D",  "DD", "R", "M",
                                                       "B", "BB", "S", "SS", "",   "J", "JJ",
                                                       "C", "K",  "T", "P",  "H"};
constexpr std::array<const char*, kVowels> kVowelNames = {
    "A",  "AE", "YA", "YAE", "EO", "E",  "YEO", "YE", "O",  "WA", "WAE",
    "OE", "YO", "U",  "WEO", "WE", "WI", "YU",  "EU", "YI", "I"};
constexpr std::array<const char*, kTrailings> kTrailingNames = {
    "",   "G",  "GG", "GS", "N",  "NJ", "NH", "D",  "L", "LG", "LM", "LB", "LS", "LT",
    "LP", "LH", "M",  "B",  "BS", "S",  "SS", "NG", "J", "C",  "K",  "T",  "P",  "H"};

// At least four upper-case hexadecimal digits, as in "U+00A0" and "IDEOGRAPH-4E00".
std::string Hex(char32_t c) {
  std::string digits;
  for (int shift = 20; shift >= 0; shift -= 4) {
    const char32_t digit = c >> shift & 0xF;
    if (digit == 0 && digits.empty() && shift >= 16) continue;
    digits += "0123456789ABCDEF"[digit];
  }
  return digits;
}

std::string ByRule(const tables::AlgorithmicNames& names, char32_t c) {
  switch (names.rule) {
    case tables::NameRule::kHex:
      return names.prefix + Hex(c);
    case tables::NameRule::kLabel:
      return '<' + (names.prefix + Hex(c)) + '>';
    case tables::NameRule::kHangulSyllable:
      break;
  }
  const HangulLetters letters = *HangulSyllable(c);
  return std::string(names.prefix) + kLeadingNames[letters.leading] + kVowelNames[letters.vowel] +
         kTrailingNames[letters.trailing];
}

// The code of the word at `at` in the name stream; moves `at` past it.
std::size_t ReadWordCode(std::size_t& at) {
  const unsigned byte = tables::kNameStream[at++];
  if (byte < tables::kOneByteWords) return byte;
  return tables::kOneByteWords + ((byte - tables::kOneByteWords) << 8 | tables::kNameStream[at++]);
}

void AppendWord(std::string& text, std::size_t code) {
  std::size_t at = tables::kWordCheckpoints[code / tables::kWordsPerCheckpoint];
  for (std::size_t skipped = 0; skipped < code % tables::kWordsPerCheckpoint; ++at) {
    if ((tables::kWordText[at] & 0x80) != 0) ++skipped;
  }
  for (;; ++at) {
    text += static_cast<char>(tables::kWordText[at] & 0x7F);
    if ((tables::kWordText[at] & 0x80) != 0) return;
  }
}

// The name numbered `index`, decoded from the checkpoint before it.
std::string StoredName(std::size_t index) {
  std::array<std::size_t, 15> words{};
  std::size_t count = 0;
  std::size_t at = tables::kNameCheckpoints[index / tables::kNamesPerCheckpoint];
  for (std::size_t name = index - index % tables::kNamesPerCheckpoint; name <= index; ++name) {
    const std::uint8_t header = tables::kNameStream[at++];
    count = header >> 4;
    for (std::size_t added = header & 0xFu; added > 0; --added) words[count++] = ReadWordCode(at);
  }
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    AppendWord(text, words[i]);
  }
  return text;
}

}  // namespace

std::string Name(char32_t c) {
  const auto rules = tables::kAlgorithmicNames;
  const auto rule = std::upper_bound(
      rules.begin(), rules.end(), c,
      [](char32_t code, const tables::AlgorithmicNames& names) { return code < names.first; });
  if (rule != rules.begin() && c <= (rule - 1)->last) return ByRule(*(rule - 1), c);
  const auto runs = tables::kNameRuns;
  const auto run = std::upper_bound(
      runs.begin(), runs.end(), c,
      [](char32_t code, const tables::NameRun& names) { return code < names.first; });
  if (run == runs.begin() || c - (run - 1)->first >= (run - 1)->count) return {};
  return StoredName((run - 1)->name + (c - (run - 1)->first));
}

}  // namespace airdrift::tools::unicode
