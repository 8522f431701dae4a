/*
 * Turns the words of a scenario line into values and throws a LineError, with the word at fault
 * quoted, for any word that is wrong. Words splits a line once and keeps views of its first ten
 * words, which point into the line, while counting them all. Rest and After slice the line again
 * from a kept word. Every whole-number reader goes through Magnitude, which takes an optional 0x
 * prefix, requires that the whole word be digits and checks the limit. AppendUnescaped decodes the
 * escapes of `ini` content lines.
 */
#include "sim/scenario_words.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

#include "common/quoted_text.h"

namespace airdrift::sim::scenario_words {

using common::Quoted;

namespace {

// A CR counts as a blank anywhere, so a CR inside a line also splits words.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// What is out of range, and the values allowed: `range`, or 0..max when it is empty.
[[noreturn]] void FailRange(std::string_view word, std::uint64_t max, const std::string& what,
                            std::string_view range) {
  // An empty `range` gives "0..max", for example "0..4294967295" for Unsigned32.
  Fail(what + " is out of range (" +
       (range.empty() ? "0.." + std::to_string(max) : std::string(range)) + "): " + Quoted(word));
}

// A whole number, decimal or 0x hexadecimal, from 0 to `max`; `range` names the values allowed
// where the number is too big (or, for an unsigned value, negative). The messages are made only
// when a word is wrong.
std::uint64_t Magnitude(std::string_view word, std::string_view digits, std::uint64_t max,
                        const std::string& what, std::string_view range) {
  int base = 10;
  // The size must be over 2, so a bare "0x" is left as it is. Base 10 then reads only its "0", and
  // the word fails as not a number.
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    digits.remove_prefix(2);
    base = 16;
  }
  std::uint64_t value = 0;
  const char* const last = digits.data() + digits.size();
  // std::from_chars takes no sign, no '+' and no leading blank for an unsigned value, so "-5" or
  // "+5" stops at the first character.
  const auto [end, error] = std::from_chars(digits.data(), last, value, base);
  const bool whole = end == last;
  // The range is checked only when every character was a digit. On overflow from_chars still moves
  // past all the digits, so "99999999999999999999" gets the range message while "12z" gets the
  // format message.
  if (whole && (error == std::errc::result_out_of_range || value > max)) {
    FailRange(word, max, what, range);
  }
  // This also catches an empty word. There `end` equals `last`, but the error is invalid_argument.
  if (!whole || error != std::errc{}) {
    Fail(what + " must be a decimal or 0x hexadecimal number, not " + Quoted(word));
  }
  return value;
}

}  // namespace

// The reader adds the file's name and the line number to this message.
[[noreturn]] void Fail(const std::string& what) { throw LineError(what); }

void Expect(bool condition, const char* what) {
  if (!condition) Fail(what);
}

// Only the end loses a CR. A CR at the front is kept.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view NextWord(std::string_view& text) {
  std::size_t start = 0;
  while (start < text.size() && IsBlank(text[start])) ++start;
  std::size_t end = start;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  const std::string_view word = text.substr(start, end - start);
  // Only up to the end of the word is removed, so the blanks after it are skipped by the next
  // call. A line of blanks alone gives an empty word.
  text.remove_prefix(end);
  return word;
}

// `line_` keeps the whole line. The parameter `line` is used up by NextWord, and each kept word
// points into `line_`.
Words::Words(std::string_view line) : line_(line) {
  for (std::string_view word = NextWord(line); !word.empty(); word = NextWord(line)) {
    if (count_ < kKept) kept_[count_] = word;
    ++count_;
  }
}

std::string_view Words::Rest(std::size_t i) const {
  if (i >= count_ || i >= kKept) return {};
  // The offset comes from the difference between the word's pointer and the line's pointer. This
  // is valid only because each kept view lies inside `line_`.
  return Trim(line_.substr(static_cast<std::size_t>(kept_[i].data() - line_.data())));
}

std::uint64_t Unsigned(std::string_view word, std::uint64_t max, const std::string& what) {
  // Only a '-' followed by decimal digits counts as negative and gets the range message, for
  // example "-0" or "-7". Words like "-" or "-0x5" reach Magnitude and fail as not a number.
  const bool negative =
      word.size() > 1 && word[0] == '-' &&
      std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (negative) FailRange(word, max, what, "");
  return Magnitude(word, word, max, what, "");
}

std::uint32_t Unsigned32(std::string_view word, const std::string& what) {
  // The cast cannot lose bits, because the limit passed is the 32-bit maximum.
  return static_cast<std::uint32_t>(
      Unsigned(word, std::numeric_limits<std::uint32_t>::max(), what));
}

std::uint64_t Frame(std::string_view word) {
  return Unsigned(word, std::numeric_limits<std::uint64_t>::max(), "frame");
}

std::int32_t Signed32(std::string_view word, const std::string& what) {
  const bool negative = !word.empty() && word[0] == '-';
  // The limit for a negative number is one more, so "-2147483648" (magnitude 2147483648) is
  // allowed. A word like "--5" leaves "-5" for Magnitude, which rejects it as not a number.
  const std::uint64_t magnitude =
      Magnitude(word, negative ? word.substr(1) : word, negative ? 2147483648u : 2147483647u, what,
                "-2147483648..2147483647");
  // The negation is done in 64 bits, because negating 2147483648 as a 32-bit value would overflow.
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                            : static_cast<std::int64_t>(magnitude));
}

float Float(std::string_view word, const std::string& what) {
  // The character set keeps out "inf", "nan" and similar words, which from_chars would accept. '+'
  // is allowed only so that an exponent like "1e+5" can pass. A leading '+' is still refused by
  // from_chars.
  const bool plain = !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
  });
  float value = 0.0f;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  const bool whole = plain && end == word.data() + word.size();
  // from_chars gives out_of_range both for too large values ("1e39") and for too small nonzero
  // ones ("1e-50").
  if (whole && error == std::errc::result_out_of_range) {
    Fail(what +
         " is out of range: a 32-bit float is 0 or between about 1.4e-45 and 3.4e38 in size, "
         "not " +
         Quoted(word));
  }
  if (!whole || error != std::errc{}) Fail(what + " must be a decimal number, not " + Quoted(word));
  return value;
}

Orientation ReadOrientation(const Words& words) {
  // A missing value reads as an empty word, so it fails as "must be a decimal number".
  return {Float(words[0], "pitch"), Float(words[1], "roll"), Float(words[2], "yaw")};
}

bool SeatWord(std::string_view word) {
  if (word != "in" && word != "out") Fail("seat must be 'in' or 'out', not " + Quoted(word));
  return word == "in";
}

// It appends and never clears `bytes`, so the lines of one block add up in order.
void AppendUnescaped(std::string_view content, std::string& bytes) {
  for (std::size_t i = 0; i < content.size(); ++i) {
    if (content[i] != '\\') {
      bytes.push_back(content[i]);
      continue;
    }
    Expect(i + 1 < content.size(), "a lone '\\' ends the line; write '\\\\' for a backslash");
    const char escape = content[++i];
    if (escape == 'r') {
      bytes.push_back('\r');
    } else if (escape == 'n') {
      bytes.push_back('\n');
    } else if (escape == 't') {
      bytes.push_back('\t');
    } else if (escape == '\\') {
      bytes.push_back('\\');
    } else if (escape == 'x') {
      unsigned value = 0;
      const char* begin = content.data() + i + 1;
      // It takes at most two characters, and fewer at the end of the line. "\x4" at the end gives
      // one character and fails. "\x4g" stops parsing at 'g' and fails. Two hex digits keep the
      // value within 0..255.
      const char* end = begin + std::min<std::size_t>(2, content.size() - i - 1);
      const auto result = std::from_chars(begin, end, value, 16);
      Expect(end - begin == 2 && result.ec == std::errc{} && result.ptr == end,
             "'\\x' needs two hexadecimal digits");
      bytes.push_back(static_cast<char>(value));
      // This skips the two digits; the loop's ++i then moves past the last of them.
      i += 2;
    } else {
      // The slice starting at i - 1 quotes the backslash together with its escape letter, for
      // example "\q".
      Fail("unknown escape " + Quoted(content.substr(i - 1, 2)) + " (use \\r \\n \\t \\\\ \\xHH)");
    }
  }
}

}  // namespace airdrift::sim::scenario_words
