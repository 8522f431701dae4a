/*
 * Decodes a line into characters and answers questions about each one. The text is read as UTF-8
 * only when the whole of it passes the strict check in Utf8SequenceBytes; otherwise every byte is
 * read as Windows-1252. Decode and Columns(text) both run that check first and then step through
 * CharacterAt. Character classes come from a binary search of the run table in FlagsOf. Folded
 * tries Hangul syllables first, then the fold table, then falls back to the character itself; Utf8
 * encodes in the other direction.
 */
#include "tools/airdrift-ini/unicode/characters.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "tools/airdrift-ini/unicode/hangul.h"
#include "tools/airdrift-ini/unicode/unicode_tables.h"

namespace airdrift::tools::unicode {
namespace {

constexpr char32_t kLastCode = 0x10FFFF;
constexpr char32_t kReplacement = 0xFFFD;

// U+0080..U+009F in Windows-1252, where it differs from Latin-1; 0 where the code page leaves the
// byte undefined.
constexpr std::array<char16_t, 32> kWindows1252Controls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Bytes outside 0x80..0x9F keep their Latin-1 value. The others index the table at byte - 0x80,
// and an entry of 0 becomes U+FFFD.
char32_t FromWindows1252(unsigned char byte) {
  if (byte < 0x80 || byte > 0x9F) return byte;
  const char16_t code = kWindows1252Controls[byte - 0x80u];
  return code != 0 ? code : kReplacement;
}

// The length of the well-formed UTF-8 sequence that `text` starts with, 0 if it starts none.
std::size_t Utf8SequenceBytes(std::string_view text) {
  // The caller must pass non-empty text, since byte(0) is read before any size check.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t bytes = 0;
  // The range of the second byte, narrowed where it would allow an overlong form, a surrogate or a
  // code above U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // Leads 0x80..0xC1 fall to the else branch: continuation bytes and leads that could only start
  // overlong two-byte forms. Leads 0xF5 and up would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    bytes = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    bytes = 3;
    // After E0, a second byte below A0 would be an overlong form. After ED, capping at 9F rejects
    // the surrogates D800..DFFF.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    bytes = 4;
    // After F0, a second byte of 90 or more rules out overlong forms; after F4, 8F caps the code
    // at U+10FFFF.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // The length is checked before byte(1) is read, so a sequence cut short at the end returns 0
  // instead of reading past the view.
  if (text.size() < bytes || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < bytes; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return bytes;
}

// The character at `at`, of a text known to be valid UTF-8 or read as Windows-1252.
Character CharacterAt(std::string_view text, std::size_t at, bool utf8) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (!utf8) return {FromWindows1252(lead), at, 1};
  // With utf8 set the whole text is valid, so bytes is 1 to 4, never 0.
  const std::size_t bytes = Utf8SequenceBytes(text.substr(at));
  if (bytes == 1) return {lead, at, 1};
  // The mask keeps the lead's payload: 0x1F for two bytes, 0x0F for three, 0x07 for four. For
  // example, C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
  char32_t code = lead & (0x7Fu >> bytes);
  for (std::size_t i = 1; i < bytes; ++i) {
    code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
  }
  return {code, at, bytes};
}

std::uint8_t FlagsOf(char32_t c) {
  if (c > kLastCode) return 0;
  const auto runs = tables::kClassRuns;
  // The last run that starts at or before c; the first starts at 0.
  const auto after =
      std::upper_bound(runs.begin(), runs.end(), c,
                       [](char32_t code, std::uint32_t run) { return code < run >> 8; });
  // after - 1 is always a real entry, because the first run starts at 0 and upper_bound therefore
  // never returns begin.
  return static_cast<std::uint8_t>(*(after - 1) & 0xFF);
}

bool Has(char32_t c, std::uint8_t flags) { return (FlagsOf(c) & flags) != 0; }

char32_t AsciiLower(char32_t c) { return c >= U'A' && c <= U'Z' ? c - U'A' + U'a' : c; }

}  // namespace

bool IsValidUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t bytes = Utf8SequenceBytes(text.substr(at));
    if (bytes == 0) return false;
    at += bytes;
  }
  return true;
}

std::vector<Character> Decode(std::string_view text) {
  const bool utf8 = IsValidUtf8(text);
  std::vector<Character> characters;
  // The step is the byte count of the character just pushed, which is at least 1, so the loop
  // always moves forward.
  for (std::size_t at = 0; at < text.size(); at += characters.back().bytes) {
    characters.push_back(CharacterAt(text, at, utf8));
  }
  return characters;
}

bool IsLetter(char32_t c) { return Has(c, tables::kLetter); }
bool IsDigit(char32_t c) { return Has(c, tables::kDigit); }
bool IsMark(char32_t c) { return Has(c, tables::kMark); }
bool IsSpace(char32_t c) { return Has(c, tables::kSpace); }
bool IsInvisible(char32_t c) { return Has(c, tables::kInvisible); }

std::u32string Folded(char32_t c) {
  if (const auto hangul = HangulSyllable(c)) {
    // By rule, into conjoining jamo, which are no marks and decompose no further.
    std::u32string letters = {U'\u1100' + hangul->leading, U'\u1161' + hangul->vowel};
    if (hangul->trailing != 0) letters += U'\u11A7' + hangul->trailing;
    return letters;
  }
  const auto codes = tables::kFoldCodes;
  const auto found =
      std::lower_bound(codes.begin(), codes.end(), c,
                       [](std::uint32_t entry, char32_t code) { return entry >> 8 < code; });
  // An entry holds the code in its high 24 bits and the folded text's length in kFoldPool in its
  // low 8.
  if (found != codes.end() && *found >> 8 == c) {
    const auto start = tables::kFoldStarts[static_cast<std::size_t>(found - codes.begin())];
    const auto text = tables::kFoldPool.subspan(start, *found & 0xFF);
    return {text.begin(), text.end()};
  }
  if (Has(c, tables::kMark | tables::kInvisible)) return {};
  return std::u32string(1, AsciiLower(c));
}

int Columns(char32_t c) {
  const std::uint8_t flags = FlagsOf(c);
  if ((flags & (tables::kMark | tables::kInvisible)) != 0) return 0;
  return (flags & tables::kWide) != 0 ? 2 : 1;
}

std::size_t Columns(std::string_view text) {
  const bool utf8 = IsValidUtf8(text);
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Character character = CharacterAt(text, at, utf8);
    columns += static_cast<std::size_t>(Columns(character.code));
    at += character.bytes;
  }
  return columns;
}

std::string Utf8(char32_t c) {
  // Out-of-range values and surrogates are replaced by U+FFFD before encoding, so the output is
  // always valid UTF-8.
  if (c > kLastCode || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
  const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
  if (c < 0x80) return std::string(1, byte(c));
  if (c < 0x800) return {byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F))};
  if (c < 0x10000) {
    return {byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))};
  }
  return {byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)), byte(0x80 | (c >> 6 & 0x3F)),
          byte(0x80 | (c & 0x3F))};
}

}  // namespace airdrift::tools::unicode
