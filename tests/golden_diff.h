// What a failing golden test shows: the recorded trace's name, the first line where the run
// differs from it, and a few lines either side on both sides, natives by name with their values
// decoded through the one table of natives. Two whole traces would be thousands of hex cells.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sim/natives.h"
#include "sim/record_text.h"
#include "test_files.h"

namespace airdrift::test {

// A trace line for people: a native's `native 0xHASH CELL...` by name and values, any other line
// as it is. Only for showing a difference: the tests read the run's records, never its trace.
inline std::string ReadableTraceLine(const std::string& line) {
  if (!line.starts_with("native ")) return line;
  std::vector<std::uint64_t> cells;
  std::size_t at = 7;
  const std::uint64_t hash = std::strtoull(line.c_str() + at, nullptr, 16);
  std::string quoted;  // a text argument, shown as the trace quotes it
  for (at = line.find(' ', at); at != std::string::npos; at = line.find(' ', at + 1)) {
    if (line[at + 1] == '"') {
      quoted = line.substr(at + 1);
      break;
    }
    cells.push_back(std::strtoull(line.c_str() + at + 1, nullptr, 16));
  }
  if (quoted.empty()) return sim::DescribeNative(hash, cells);
  const sim::NativeInfo* native = sim::FindNative(hash);
  if (native == nullptr) return line;
  return std::string(native->name) + "(" + std::string(native->arguments[0].name) + " " + quoted +
         ")";
}

// "" when `actual` is the recorded trace of scenario `name`, byte for byte.
inline std::string GoldenDifference(const std::string& name, const std::string& actual) {
  constexpr std::size_t kContext = 3;
  const std::string expected = ReadFile(GoldenTrace(name));
  if (actual == expected) return "";
  const std::vector<std::string> want = Lines(expected);
  const std::vector<std::string> got = Lines(actual);
  std::size_t first = 0;
  while (first < want.size() && first < got.size() && want[first] == got[first]) ++first;
  const std::size_t from = first > kContext ? first - kContext : 0;
  auto excerpt = [&](const std::vector<std::string>& lines) {
    std::string text;
    for (std::size_t i = from; i <= first + kContext && i < lines.size(); ++i) {
      text += (i == first ? "  > " : "    ") + std::to_string(i + 1) + "  " +
              ReadableTraceLine(lines[i]) + "\n";
    }
    if (first + kContext >= lines.size()) text += "    (end of the trace)\n";
    return text;
  };
  return StaleGolden(name) + "\nfirst difference at line " + std::to_string(first + 1) +
         "\nrecorded:\n" + excerpt(want) + "this run:\n" + excerpt(got);
}

}  // namespace airdrift::test
