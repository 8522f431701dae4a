// Small helpers for tests that read traces.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace airdrift::test {

inline std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

// The lines of `trace` that start with `prefix`.
inline std::vector<std::string> LinesStartingWith(std::string_view trace, std::string_view prefix) {
  std::vector<std::string> found;
  for (std::string& line : Lines(trace)) {
    if (line.starts_with(prefix)) found.push_back(std::move(line));
  }
  return found;
}

// The lines from the first `frame F ...` up to (not including) the next frame line.
inline std::vector<std::string> FrameLines(std::string_view trace, unsigned long long frame) {
  const std::string head = "frame " + std::to_string(frame) + " ";
  std::vector<std::string> found;
  bool inside = false;
  for (std::string& line : Lines(trace)) {
    if (line.starts_with("frame ") || line == "unload") {
      if (inside) break;
      inside = line.starts_with(head);
      continue;
    }
    if (inside) found.push_back(std::move(line));
  }
  return found;
}

}  // namespace airdrift::test
