// The key binding file's rules applied the plain way: the whole file in memory, split into
// strings, searched with find. Slow and obviously right: the fuzzer holds the streaming parser to
// it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "input/key_bindings.h"

namespace airdrift::reference {

inline bool IsBlank(char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The value at the start of `text`, if it is a valid one.
inline bool ReadValue(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::string digits;
  while (i < text.size() && IsDigit(text[i])) digits += text[i++];
  if (digits.empty()) return false;
  const std::size_t first = digits.find_first_not_of('0');
  digits = first == std::string::npos ? "0" : digits.substr(first);
  const std::string limit = negative ? "2147483648" : "2147483647";
  if (digits.size() > limit.size() || (digits.size() == limit.size() && digits > limit)) {
    return false;
  }
  const long long magnitude = std::stoll(digits);
  value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
  return true;
}

inline void Decode(std::string_view file, plugin::KeyBindings& bindings) {
  const std::size_t end = file.find('\x1A');
  if (end != std::string_view::npos) file = file.substr(0, end);
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t lf = file.find('\n', start);
    if (lf == std::string_view::npos) {
      lines.push_back(file.substr(start));  // the last line: a CR at its end is its own byte
      break;
    }
    std::string_view line = file.substr(start, lf - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = lf + 1;
  }
  for (std::string_view line : lines) {
    if (line.empty()) continue;
    const std::size_t colon = line.find(':');
    const std::string_view valueText =
        colon == std::string_view::npos ? line : line.substr(colon + 1);
    for (const plugin::KeyEntry& entry : plugin::kKeys) {
      if (line.find(entry.name) == std::string_view::npos) continue;
      std::int32_t value = 0;
      if (ReadValue(valueText, value)) bindings.*entry.field = value;
      break;
    }
  }
}

}  // namespace airdrift::reference
