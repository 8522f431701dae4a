// What a failing golden test shows: the recorded trace's name, the first line where the run
// differs from it, and a few lines either side on both sides, natives by name with their values
// decoded through the one table of natives. Two whole traces would be thousands of hex cells.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/record_text.h"
#include "sim/trace.h"
#include "test_files.h"

namespace airdrift::test {

// A trace line for people, read back through the trace's own reader: natives by name and values,
// frames and waits as the report writes them; a line the trace writer would not write, as written.
inline std::string ReadableTraceLine(const std::string& line) {
  sim::TraceLineData data;
  const std::optional<sim::HostRecord> record = sim::ReadTraceLine(line, data);
  if (!record) return line + "   (not a trace line)";
  return sim::DescribeRecord(*record);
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
