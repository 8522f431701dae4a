#include "tools/airdrift-ini/key_line_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "common/utf8.h"
#include "input/key_bindings.h"
#include "input/key_state.h"
#include "tools/airdrift-ini/per_key.h"
#include "tools/airdrift-ini/virtual_keys.h"

namespace airdrift::tools {

namespace {

bool IsLetter(char byte) { return std::isalpha(static_cast<unsigned char>(byte)) != 0; }
char Lower(char byte) { return static_cast<char>(std::tolower(static_cast<unsigned char>(byte))); }

bool SameButForCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char p, char q) { return Lower(p) == Lower(q); });
}

// The bytes of a word that may be meant as a key name: letters, any byte that one of `names` holds
// (and every digit, if one holds a digit), but no blank or colon, which end a name where a player
// writes one.
std::array<bool, 256> WordBytes(std::span<const std::string_view> names) {
  std::array<bool, 256> bytes{};
  for (unsigned c = 0; c < bytes.size(); ++c) bytes[c] = IsLetter(static_cast<char>(c));
  for (std::string_view name : names) {
    for (char c : name) {
      bytes[static_cast<unsigned char>(c)] = true;
      // A slip may change one digit of a name into another.
      if (IsDigit(c)) std::fill(bytes.begin() + '0', bytes.begin() + '9' + 1, true);
    }
  }
  bytes[':'] = false;
  for (unsigned c = 0; c < bytes.size(); ++c) {
    if (IsBlank(static_cast<char>(c))) bytes[c] = false;
  }
  return bytes;
}

// A slip in a name this short makes another word rather than a misspelling ("Up" and "bUp"): such
// a name is matched only in another letter case.
constexpr std::size_t kShortestNameWithSlips = 4;

// Equal but for letter case and at most one slip: a byte left out, added or changed, or two
// neighbouring bytes swapped ("bFroward").
bool WithinOneEdit(std::string_view a, std::string_view b) {
  if (a.size() > b.size()) std::swap(a, b);
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && Lower(a[i]) == Lower(b[i])) ++i;
  if (i == a.size()) return true;
  if (a.size() == b.size()) {
    if (SameButForCase(a.substr(i + 1), b.substr(i + 1))) return true;
    return i + 1 < a.size() && Lower(a[i]) == Lower(b[i + 1]) && Lower(a[i + 1]) == Lower(b[i]) &&
           SameButForCase(a.substr(i + 2), b.substr(i + 2));
  }
  return SameButForCase(a.substr(i), b.substr(i + 1));
}

}  // namespace

std::span<const std::string_view> KeyNames() { return plugin::key_file::kKeyNames; }

std::optional<NearName> FindNearName(std::string_view head,
                                     std::span<const std::string_view> names) {
  const std::array<bool, 256> wordByte = WordBytes(names);
  const auto inWord = [&wordByte](char byte) { return wordByte[static_cast<unsigned char>(byte)]; };
  std::size_t i = 0;
  while (i < head.size()) {
    if (!inWord(head[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < head.size() && inWord(head[end])) ++end;
    std::size_t next = end;
    while (next < head.size() && IsBlank(head[next])) ++next;
    if (next < head.size() && (head[next] == ':' || IsDigit(head[next]))) {
      const std::string_view word = head.substr(i, end - i);
      for (std::size_t place = 0; place < names.size(); ++place) {
        const std::string_view name = names[place];
        const bool near = name.size() >= kShortestNameWithSlips ? WithinOneEdit(word, name)
                                                                : SameButForCase(word, name);
        if (near) return NearName{word, place};
      }
    }
    i = end;
  }
  return std::nullopt;
}

namespace {

// The code whose name a player reads as `word` (in any letter case), if a key sends it. Names that
// differ by layout are not guessed at.
std::optional<std::int32_t> CodeNamed(std::string_view word) {
  for (std::size_t code = 1; code < kKeyCodes.size(); ++code) {
    const KeyCodeRow& row = kKeyCodes[code];
    if (row.reach == KeyReach::kMouse || row.reach == KeyReach::kNoKey || row.byLayout) continue;
    if (SameButForCase(row.name, word)) return static_cast<std::int32_t>(code);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> MeantCode(std::string_view afterName) {
  std::vector<std::string_view> words;
  for (std::size_t at = 0; at < afterName.size();) {
    while (at < afterName.size() && IsBlank(afterName[at])) ++at;
    const std::size_t start = at;
    while (at < afterName.size() && !IsBlank(afterName[at])) ++at;
    const std::string_view word = afterName.substr(start, at - start);
    // What stands between a name and its code.
    if (!word.empty() && word != ":" && word != "=") words.push_back(word);
  }
  // A colon, or the equals sign of other programs' settings files, right after the name.
  if (!words.empty() && words.front().size() > 1 &&
      (words.front().front() == ':' || words.front().front() == '=')) {
    words.front().remove_prefix(1);
  }
  std::optional<std::int32_t> meant;
  for (std::size_t i = 0; i < words.size(); ++i) {
    std::optional<std::int32_t> code;
    const std::string_view word = words[i];
    if (std::all_of(word.begin(), word.end(), IsDigit)) {
      // A bare number as itself; one that no key can have leaves nothing to suggest.
      code = KeyCodeOfDigits(word);
      if (!code) return std::nullopt;
    } else if (i + 1 < words.size()) {
      // A name of two words ("Num 9", "Page Up"), the second then not read again as a number.
      const std::string two = std::string(word) + " " + std::string(words[i + 1]);
      code = CodeNamed(two);
      if (code) ++i;
    }
    if (!code) code = CodeNamed(word);
    if (!code) break;  // another word: the rest of the line is not a setting's
    if (meant && *meant != *code) return std::nullopt;
    meant = code;
  }
  return meant;
}

namespace {

struct LookAlikeBytes {
  std::string_view bytes;
  std::string_view means;
  LookAlike kind;
};

// In UTF-8, and (0xA0, 0x93, 0x94) as Windows' ANSI code page has them. The UTF-8 forms come
// first: 0xA0 is also the last byte of a no-break space in UTF-8.
constexpr LookAlikeBytes kLookAlikes[] = {
    {"\xC2\xA0", " ", LookAlike::kNoBreakSpace},
    {"\xE2\x80\xAF", " ", LookAlike::kNoBreakSpace},  // narrow no-break space
    {"\xE3\x80\x80", " ", LookAlike::kNoBreakSpace},  // ideographic space
    {"\xE2\x80\x8B", "", LookAlike::kZeroWidthSpace},
    {"\xEF\xBB\xBF", "", LookAlike::kZeroWidthSpace},  // a byte-order mark within a line
    {"\xEF\xBC\x9A", ":", LookAlike::kFullWidthColon},
    {"\xE2\x80\x9C", "", LookAlike::kQuotes},
    {"\xE2\x80\x9D", "", LookAlike::kQuotes},
    {"\xE2\x80\x98", "", LookAlike::kQuotes},
    {"\xE2\x80\x99", "", LookAlike::kQuotes},
    {"\"", "", LookAlike::kQuotes},
    {"'", "", LookAlike::kQuotes},
    {"\xA0", " ", LookAlike::kNoBreakSpace},
    {"\x93", "", LookAlike::kQuotes},
    {"\x94", "", LookAlike::kQuotes},
};

// The full-width digits: EF BC 90 to EF BC 99.
constexpr std::string_view kFullWidthDigitLead = "\xEF\xBC";
constexpr unsigned char kFullWidthZero = 0x90;

}  // namespace

std::string WithoutLookAlikes(std::string_view text, LookAlike& first) {
  first = LookAlike::kNone;
  std::string plain;
  const auto found = [&first](LookAlike kind) {
    if (first == LookAlike::kNone) first = kind;
  };
  for (std::size_t at = 0; at < text.size();) {
    const std::string_view rest = text.substr(at);
    if (rest.starts_with(kFullWidthDigitLead) && rest.size() > 2) {
      const auto last = static_cast<unsigned char>(rest[2]);
      if (last >= kFullWidthZero && last < kFullWidthZero + 10) {
        found(LookAlike::kFullWidthDigits);
        plain += static_cast<char>('0' + (last - kFullWidthZero));
        at += 3;
        continue;
      }
    }
    const auto alike =
        std::find_if(std::begin(kLookAlikes), std::end(kLookAlikes),
                     [rest](const LookAlikeBytes& l) { return rest.starts_with(l.bytes); });
    if (alike != std::end(kLookAlikes)) {
      found(alike->kind);
      plain += alike->means;
      at += alike->bytes.size();
      continue;
    }
    // Any other UTF-8 character whole, so that its last byte is never taken for a code page's
    // no-break space or quote.
    const std::size_t length = std::max<std::size_t>(common::Utf8CharacterBytes(rest), 1);
    plain += rest.substr(0, length);
    at += length;
  }
  return plain;
}

std::string_view LongerWordAround(std::string_view line, std::size_t at, std::size_t nameSize) {
  const auto inWord = [](char c) { return !IsBlank(c) && c != ':'; };
  const auto wordByte = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
  };
  const bool before = at > 0 && wordByte(line[at - 1]);
  const bool after = at + nameSize < line.size() && wordByte(line[at + nameSize]);
  if (!before && !after) return {};
  std::size_t start = at;
  while (start > 0 && inWord(line[start - 1])) --start;
  std::size_t end = at + nameSize;
  while (end < line.size() && inWord(line[end])) ++end;
  return line.substr(start, end - start);
}

bool HasLetter(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return IsLetter(c); });
}

void JoinDigitsAfterBlanks(std::string_view text, std::size_t at, std::string& number) {
  while (at < text.size() && number.size() < 10) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    const std::size_t group = at;
    while (at < text.size() && IsDigit(text[at])) ++at;
    if (at == group || (at < text.size() && !IsBlank(text[at]))) return;
    number += text.substr(group, at - group);
  }
}

std::optional<std::int32_t> KeyCodeOfDigits(std::string_view digits) {
  std::int32_t value = 0;
  for (const char digit : digits) {
    value = value * 10 + (digit - '0');
    if (value >= static_cast<std::int32_t>(plugin::kKeySlotCount)) return std::nullopt;
  }
  if (digits.empty()) return std::nullopt;
  return value;
}

MeantNumber MeantNumberAt(std::string_view text, std::size_t at) {
  std::size_t start = at;
  while (start > 0 && IsDigit(text[start - 1])) --start;
  const std::string_view digits = text.substr(start, at - start);
  const char stop = text[at];
  if (digits == "0" && (stop == 'x' || stop == 'X')) {
    // Read whole, however long: a code the key table cannot hold gets no digits to write.
    std::int64_t value = 0;
    std::size_t i = at + 1;
    for (; i < text.size() && std::isxdigit(static_cast<unsigned char>(text[i])) != 0; ++i) {
      const char digit = Lower(text[i]);
      value = std::min<std::int64_t>(value * 16 + (digit <= '9' ? digit - '0' : digit - 'a' + 10),
                                     plugin::kKeySlotCount);
    }
    if (i == at + 1) return {};
    const bool aCode = value < static_cast<std::int64_t>(plugin::kKeySlotCount);
    return {MeantFrom::kHexadecimal, aCode ? std::to_string(value) : "",
            std::string(text.substr(at + 1, i - at - 1))};
  }
  if (IsBlank(stop)) {
    std::string number(digits);
    JoinDigitsAfterBlanks(text, at, number);
    return {MeantFrom::kSplit, KeyCodeOfDigits(number) ? number : "", {}};
  }
  if (stop == 'O' || stop == 'o') {
    std::string number(digits);
    for (std::size_t i = at; i < text.size() && number.size() < 10; ++i) {
      const char c = text[i];
      if (c == 'O' || c == 'o') {
        number += '0';
      } else if (IsDigit(c)) {
        number += c;
      } else {
        break;
      }
    }
    return {MeantFrom::kLetterO, KeyCodeOfDigits(number) ? number : "", {}};
  }
  return {};
}

plugin::KeyMask NamesIn(std::string_view text) {
  plugin::KeyMask names = 0;
  for (const plugin::Key key : kEveryKey) {
    if (text.find(plugin::Entry(key).name) != text.npos) names |= plugin::KeyBit(key);
  }
  return names;
}

bool CrJoinsLines(std::string_view line) {
  std::size_t parts = 0;  // that hold more than blanks
  std::size_t keyParts = 0;
  std::size_t keyPart = 0, colonPart = 0;  // counted from 1; 0: none
  for (std::size_t at = 0; at <= line.size();) {
    const std::size_t cr = std::min(line.find('\r', at), line.size());
    const std::string_view part = line.substr(at, cr - at);
    at = cr + 1;
    if (std::all_of(part.begin(), part.end(), IsBlank)) continue;
    ++parts;
    if (NamesIn(part) != 0 && keyParts++ == 0) keyPart = parts;
    if (colonPart == 0 && part.find(':') != part.npos) colonPart = parts;
  }
  if (keyParts == 0) return false;
  return keyParts > 1 || (colonPart != 0 ? colonPart != keyPart : keyPart != 1);
}

bool LooksLikeComment(std::string_view head) {
  while (!head.empty() && IsBlank(head.front())) head.remove_prefix(1);
  return head.starts_with('#') || head.starts_with(';') || head.starts_with("//");
}

}  // namespace airdrift::tools
