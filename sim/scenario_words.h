// The words of a scenario line and the values they stand for, for the scenario reader. What is
// wrong with a word is thrown as a LineError, which the reader gives the file's name and the line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sim/scenario.h"

namespace airdrift::sim::scenario_words {

class LineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const std::string& what);
// A message built from the line's words is built only once it is needed: `if (...) Fail(...)`.
void Expect(bool condition, const char* what);

// Without the blanks around it: spaces and tabs, and a CR at the end.
std::string_view Trim(std::string_view text);

// Takes the first word off `text` (words are split at spaces, tabs and CRs); empty when there is
// none left.
std::string_view NextWord(std::string_view& text);

// The words of a line. The first few are kept, enough for any command that takes a fixed number
// of them; the rest are only counted, and Rest() gives the text they stand in.
class Words {
 public:
  explicit Words(std::string_view line);

  std::size_t size() const { return count_; }
  // Empty past the last word kept.
  std::string_view operator[](std::size_t i) const {
    return i < count_ && i < kKept ? kept_[i] : "";
  }
  // The line from word `i` on, blanks at its end left out; empty past the last word kept.
  std::string_view Rest(std::size_t i) const;
  // The words from word `i` on.
  Words After(std::size_t i) const { return Words(Rest(i)); }

 private:
  static constexpr std::size_t kKept = 10;  // `at F keyboard` and its seven values
  std::string_view line_;
  std::array<std::string_view, kKept> kept_{};
  std::size_t count_ = 0;
};

// Numbers are decimal or 0x hexadecimal; `what` names the value in a message.
std::uint64_t Unsigned(std::string_view word, std::uint64_t max, const std::string& what);
std::uint32_t Unsigned32(std::string_view word, const std::string& what);
std::int32_t Signed32(std::string_view word, const std::string& what);
std::uint64_t Frame(std::string_view word);
// A decimal number that a 32-bit float holds.
float Float(std::string_view word, const std::string& what);
// Three floats: pitch, roll and yaw.
Orientation ReadOrientation(const Words& words);
// `in` or `out`.
bool SeatWord(std::string_view word);

// A line of `ini <<WORD` content with its escapes (\r \n \t \\ \xHH) undone, added to `bytes`.
void AppendUnescaped(std::string_view content, std::string& bytes);

}  // namespace airdrift::sim::scenario_words
