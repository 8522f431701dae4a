// Small text helpers for the generated docs: words wrapped to a width, lists joined in prose,
// numbers and durations written as a reader reads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace airdrift::docs {

// A player's file fits an 80-column editor or console; generated prose keeps a margin.
inline constexpr std::size_t kMaxColumns = 80;
inline constexpr std::size_t kWidth = 78;

// `text` as lines of at most `width` characters, each begun with `indent` (the first with
// `firstIndent`), broken at blanks; every line ends in '\n'.
std::string Wrap(std::string_view text, std::size_t width, std::string_view firstIndent = "",
                 std::string_view indent = "");

// "a", "a and b", "a, b and c".
std::string JoinAnd(const std::vector<std::string>& items);

// "one" to "twelve", then digits.
std::string NumberWord(std::size_t number);

// A float the docs show: "2", "2.5", "-3".
std::string Decimal(double value);

// 200 -> "200 ms", 2500 -> "2.5 seconds", 1000 -> "1 second".
std::string Duration(std::uint32_t ms);

// Characters of UTF-8 text, as an editor counts columns (every character one column).
std::size_t Columns(std::string_view text);

// `text` padded with blanks to `columns` characters.
std::string PadTo(std::string_view text, std::size_t columns);

}  // namespace airdrift::docs
