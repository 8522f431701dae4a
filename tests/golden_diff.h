// What a failing golden test shows: the recorded trace's name, the first line where the run
// differs from it, and a few lines either side on both sides, natives by name with their values
// decoded through the one table of natives; then, briefly, which frames differ and which only
// moved (golden_changes.h). Two whole traces would be thousands of hex cells.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "golden_changes.h"
#include "test_files.h"

namespace airdrift::test {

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
  const std::string frames =
      TraceChanges(ReadDecodedTrace(expected), ReadDecodedTrace(actual), 4, 4);
  return StaleGolden(name) + "\nfirst difference at line " + std::to_string(first + 1) +
         "\nrecorded:\n" + excerpt(want) + "this run:\n" + excerpt(got) +
         (frames.empty() ? "" : "frame by frame, " + frames);
}

}  // namespace airdrift::test
