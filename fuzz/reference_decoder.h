// The key binding file's rules applied the plain way: the whole file in memory, split into
// strings, searched with find. Slow and obviously right: the fuzzer holds the streaming parser to
// it, the record it fills and every line it reports.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/key_bindings.h"

namespace airdrift::reference {

inline bool IsBlank(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A line as the parser should report it, with all its bytes.
struct Line {
  std::uint64_t number;
  std::string_view bytes;  // without a CR that goes with the LF
  plugin::LineEnd end;
  std::optional<plugin::Key> key;
  plugin::KeyMask namesFound = 0;
  bool hasColon;
  std::size_t valueAt;
  plugin::ValueStatus status;
  std::int32_t value = 0;
  // Where the digits stopped, when the value text has some and they stop before the line's end.
  std::optional<std::size_t> endByteAt;
};

// The value at the start of `text` (which starts at `valueAt` in `line`), with its status.
inline void ReadValue(std::string_view line, std::size_t valueAt, Line& into) {
  std::size_t i = valueAt;
  while (i < line.size() && IsBlank(line[i])) ++i;
  bool negative = false;
  const bool signed_ = i < line.size() && (line[i] == '+' || line[i] == '-');
  if (signed_) negative = line[i++] == '-';
  std::string digits;
  while (i < line.size() && IsDigit(line[i])) digits += line[i++];
  if (digits.empty()) {
    into.status = signed_            ? plugin::ValueStatus::kSignWithoutDigit
                  : i == line.size() ? plugin::ValueStatus::kEmpty
                                     : plugin::ValueStatus::kNotANumber;
    return;
  }
  if (i < line.size()) into.endByteAt = i;
  const std::size_t first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? "0" : digits.substr(first);
  const std::string limit = negative ? "2147483648" : "2147483647";
  if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)) {
    into.status = plugin::ValueStatus::kOutOfRange;
    return;
  }
  const long long magnitude = std::stoll(digits);
  into.status = plugin::ValueStatus::kValid;
  into.value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// Every non-empty line of the file, in order; its key is a place in `names`.
inline std::vector<Line> DecodeLines(
    std::string_view file, std::span<const std::string_view> names = plugin::key_file::kKeyNames) {
  const std::size_t substitute = file.find('\x1A');
  if (substitute != std::string_view::npos) file = file.substr(0, substitute);
  std::vector<Line> lines;
  std::size_t start = 0;
  for (std::uint64_t number = 1;; ++number) {
    const std::size_t lf = file.find('\n', start);
    Line line{};
    line.number = number;
    if (lf == std::string_view::npos) {
      line.bytes = file.substr(start);  // the last line: a CR at its end is its own byte
      line.end = substitute != std::string_view::npos ? plugin::LineEnd::kSubstitute
                                                      : plugin::LineEnd::kFileEnd;
    } else {
      line.bytes = file.substr(start, lf - start);
      line.end = plugin::LineEnd::kLineFeed;
      if (line.bytes.ends_with('\r')) {
        line.bytes.remove_suffix(1);
        line.end = plugin::LineEnd::kCrLineFeed;
      }
    }
    if (!line.bytes.empty()) {
      const std::size_t colon = line.bytes.find(':');
      line.hasColon = colon != std::string_view::npos;
      line.valueAt = line.hasColon ? colon + 1 : 0;
      for (std::size_t i = 0; i < names.size(); ++i) {
        if (line.bytes.find(names[i]) == std::string_view::npos) continue;
        line.namesFound |= plugin::KeyBit(i);
        if (!line.key) line.key = static_cast<plugin::Key>(i);
      }
      ReadValue(line.bytes, line.valueAt, line);
      lines.push_back(line);
    }
    if (lf == std::string_view::npos) return lines;
    start = lf + 1;
  }
}

inline void Decode(std::string_view file, plugin::KeyBindings& bindings) {
  for (const Line& line : DecodeLines(file)) {
    if (line.key && line.status == plugin::ValueStatus::kValid) {
      bindings.*plugin::Entry(*line.key).field = line.value;
    }
  }
}

}  // namespace airdrift::reference
