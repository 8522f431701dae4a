/*
 * Reads the raw text of a key file line for the slips a hand-written setting shows. FindNearName
 * scans the words that stand before a colon or a digit and compares each with every key name
 * through WithinOneEdit, ignoring letter case. MeantCode recovers the code a line probably meant:
 * with a colon it matches the value text against VirtualKeyName for each code, and without one it
 * reads the first run of digits. JoinDigitsAfterBlanks glues digit groups split by blanks, and
 * LooksLikeComment checks for the comment openers other file formats use.
 */
#include "tools/key_line_text.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "input/key_bindings.h"
#include "input/key_state.h"
#include "tools/virtual_keys.h"

namespace airdrift::tools {

namespace {

// Casts to unsigned char first, because a byte above 0x7F held in a signed char would be negative,
// and isalpha and tolower are undefined for negative values other than EOF.
bool IsLetter(char byte) { return std::isalpha(static_cast<unsigned char>(byte)) != 0; }
char Lower(char byte) { return static_cast<char>(std::tolower(static_cast<unsigned char>(byte))); }

// Equal but for letter case and at most one slip: a byte left out, added or changed, or two
// neighbouring bytes swapped ("bFroward").
bool WithinOneEdit(std::string_view a, std::string_view b) {
  // Orders the pair so that b is never the shorter one; the cases below only ever skip a byte of
  // b.
  if (a.size() > b.size()) std::swap(a, b);
  // Lengths that differ by two or more need at least two edits.
  if (b.size() - a.size() > 1) return false;
  std::size_t i = 0;
  while (i < a.size() && Lower(a[i]) == Lower(b[i])) ++i;
  // a is a prefix of b, so the two are equal or b has one extra byte at its end.
  if (i == a.size()) return true;
  const auto same = [](std::string_view x, std::string_view y) {
    return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                      [](char p, char q) { return Lower(p) == Lower(q); });
  };
  // With equal lengths, either the byte at i is changed and the tails match, or bytes i and i+1
  // are swapped. For example, "bFroward" and "bForward" first differ at i=2 ('r' against 'o');
  // a[2]==b[3] and a[3]==b[2], and the tails from index 4 agree.
  if (a.size() == b.size()) {
    if (same(a.substr(i + 1), b.substr(i + 1))) return true;
    return i + 1 < a.size() && Lower(a[i]) == Lower(b[i + 1]) && Lower(a[i + 1]) == Lower(b[i]) &&
           same(a.substr(i + 2), b.substr(i + 2));
  }
  // b is one byte longer: its byte at the first difference is skipped and the rest compared. For
  // example, "bFrward" against "bForward" skips the 'o'.
  return same(a.substr(i), b.substr(i + 1));
}

}  // namespace

// Takes a word to be a run of letters. Only a word followed, after blanks, by ':' or a digit is
// compared. The first word within one edit of any key name is returned with its index in
// plugin::kKeys; written views into head, so it is valid only while the caller's text lives.
std::optional<NearName> FindNearName(std::string_view head) {
  std::size_t i = 0;
  while (i < head.size()) {
    if (!IsLetter(head[i])) {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < head.size() && IsLetter(head[end])) ++end;
    std::size_t next = end;
    while (next < head.size() && plugin::IsKeyFileBlank(static_cast<unsigned char>(head[next])))
      ++next;
    if (next < head.size() && (head[next] == ':' || (head[next] >= '0' && head[next] <= '9'))) {
      const std::string_view word = head.substr(i, end - i);
      for (std::size_t key = 0; key < plugin::kKeyCount; ++key) {
        if (WithinOneEdit(word, plugin::kKeys[key].name)) return NearName{word, key};
      }
    }
    // Resumes after the whole word, so the tail of a word is never tried as a word of its own.
    i = end;
  }
  return std::nullopt;
}

// With a colon, the trimmed text is compared, ignoring case, with VirtualKeyName of each code from
// 1 below kKeySlotCount. Codes that KeyReachOf marks as kMouse are passed over. Empty text matches
// nothing, because the loop stops at once.
std::optional<std::int32_t> MeantCode(std::string_view valueText, bool hasColon) {
  if (hasColon) {
    std::string_view text = valueText;
    while (!text.empty() && plugin::IsKeyFileBlank(static_cast<unsigned char>(text.front())))
      text.remove_prefix(1);
    while (!text.empty() && plugin::IsKeyFileBlank(static_cast<unsigned char>(text.back())))
      text.remove_suffix(1);
    for (std::int32_t code = 1;
         code < static_cast<std::int32_t>(plugin::kKeySlotCount) && !text.empty(); ++code) {
      const std::string name = VirtualKeyName(code);
      const bool sameName = std::equal(name.begin(), name.end(), text.begin(), text.end(),
                                       [](char a, char b) { return Lower(a) == Lower(b); });
      if (sameName && KeyReachOf(code) != KeyReach::kMouse) return code;
    }
    return std::nullopt;
  }
  // Without a colon, the first run of digits anywhere in the line is read, so "bForward = 87"
  // gives 87.
  const auto digit =
      std::find_if(valueText.begin(), valueText.end(), [](char c) { return c >= '0' && c <= '9'; });
  std::int32_t code = 0;
  for (auto at = digit; at != valueText.end() && *at >= '0' && *at <= '9'; ++at) {
    code = code * 10 + (*at - '0');
    // Gives up as soon as the running value reaches kKeySlotCount, which also keeps a long run of
    // digits from overflowing int32.
    if (code >= static_cast<std::int32_t>(plugin::kKeySlotCount)) return std::nullopt;
  }
  // No digit at all leaves code at 0, and that must not be returned as a code.
  if (digit == valueText.end()) return std::nullopt;
  return code;
}

// Appends digit groups separated only by blanks, so "8 7" starting at `at` adds "87". It stops at
// a position with no digits, or at a group followed by anything but a blank or the end. It also
// stops once number reaches 10 bytes; that check comes before each group, so the last group may
// take it past 10.
void JoinDigitsAfterBlanks(std::string_view text, std::size_t at, std::string& number) {
  const auto blank = [&text](std::size_t i) {
    return plugin::IsKeyFileBlank(static_cast<unsigned char>(text[i]));
  };
  while (at < text.size() && number.size() < 10) {
    while (at < text.size() && blank(at)) ++at;
    const std::size_t group = at;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
    if (at == group || (at < text.size() && !blank(at))) return;
    number += text.substr(group, at - group);
  }
}

// Skips leading blanks first; "//" is checked as a two-byte prefix, so a lone '/' does not count.
bool LooksLikeComment(std::string_view head) {
  while (!head.empty() && plugin::IsKeyFileBlank(static_cast<unsigned char>(head.front())))
    head.remove_prefix(1);
  return head.starts_with('#') || head.starts_with(';') || head.starts_with("//");
}

}  // namespace airdrift::tools
