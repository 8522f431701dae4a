/*
 * Formats text for the generated docs. Wrap and PadTo measure text with Columns, which counts
 * UTF-8 characters rather than bytes. The other helpers write numbers, durations and lists as
 * prose.
 */
#include "tools/airdrift-docs/plain_text.h"

#include <array>
#include <cstdio>

#include "common/listed.h"

namespace airdrift::docs {

std::string Wrap(std::string_view text, std::size_t width, std::string_view firstIndent,
                 std::string_view indent) {
  std::string out;
  std::string line(firstIndent);
  std::size_t lineColumns = Columns(firstIndent);
  bool lineHasWord = false;
  std::size_t at = 0;
  while (at < text.size()) {
    // Runs of blanks become one blank, and blanks at either end are dropped: "a  b" gives "a b".
    const std::size_t start = text.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    const std::size_t wordColumns = Columns(word);
    // A word is never split. A word wider than `width` gets a line of its own. At width 10, "hello
    // world" needs 5+1+5 = 11 columns and so breaks.
    if (lineHasWord && lineColumns + 1 + wordColumns > width) {
      out += line + '\n';
      line = indent;
      lineColumns = Columns(indent);
      lineHasWord = false;
    }
    if (lineHasWord) {
      line += ' ';
      ++lineColumns;
    }
    line += word;
    lineColumns += wordColumns;
    lineHasWord = true;
    at = end;
  }
  // Empty or all-blank text gives "", not a lone indent.
  if (lineHasWord) out += line + '\n';
  return out;
}

std::string JoinAnd(const std::vector<std::string>& items) { return common::Listed(items); }

std::string NumberWord(std::size_t number) {
  constexpr std::array<const char*, 13> kWords = {"no",   "one",    "two",   "three", "four",
                                                  "five", "six",    "seven", "eight", "nine",
                                                  "ten",  "eleven", "twelve"};
  // 0 gives "no", and 13 gives "13".
  return number < kWords.size() ? kWords[number] : std::to_string(number);
}

std::string Decimal(double value) {
  std::array<char, 32> text{};
  // %g drops trailing zeros and keeps six significant digits: 2.5 gives "2.5", and 1234567 gives
  // "1.23457e+06".
  std::snprintf(text.data(), text.size(), "%g", value);
  return text.data();
}

std::string Duration(std::uint32_t ms) {
  if (ms < 1000) return std::to_string(ms) + " ms";
  // Only exactly 1000 reads as singular: 1001 gives "1.001 seconds".
  return Decimal(ms / 1000.0) + (ms == 1000 ? " second" : " seconds");
}

std::size_t Columns(std::string_view text) {
  std::size_t columns = 0;
  for (const char byte : text) {
    // Bytes of the form 10xxxxxx continue a character: "ö" is C3 B6, one column.
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++columns;
  }
  return columns;
}

std::string PadTo(std::string_view text, std::size_t columns) {
  std::string out(text);
  // Text already at or past `columns` comes back unchanged.
  for (std::size_t have = Columns(text); have < columns; ++have) out += ' ';
  return out;
}

}  // namespace airdrift::docs
