// The trace: every host call in order, one text line each. Both hosts write it with this code, and
// the same scenario must give the same bytes on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "sim/scenario.h"

namespace airdrift::sim {

void AppendLine(std::string& trace, std::string_view line);
void AppendFrameLine(std::string& trace, std::uint64_t frame, std::uint32_t tick);
void AppendKeyboardLine(std::string& trace, const KeyboardCall& call);
void AppendScriptWaitLine(std::string& trace, std::uint32_t ms);
// `native 0x<HASH>` and one token per argument cell; the text natives' argument as quoted text.
void AppendNativeLine(std::string& trace, std::uint64_t hash, const std::uint64_t* arguments,
                      std::size_t count);
// Receives each trace line, with its LF, as it is written: a run's trace can be streamed.
using TraceSink = std::function<void(std::string_view line)>;

// A sink that appends to `trace` (tests, and short runs).
inline TraceSink CollectInto(std::string& trace) {
  return [&trace](std::string_view line) { trace.append(line); };
}

// The run's trace: each line formatted into one reused buffer and handed to the sink. With no sink
// the trace is off, and nothing is formatted at all.
class TraceRecorder {
 public:
  explicit TraceRecorder(TraceSink sink = {}) : sink_(std::move(sink)) {}

  // `append(std::string&)` adds one line, with its LF, using the Append* functions above.
  template <typename Append>
  void Record(Append append) {
    if (!sink_) return;
    line_.clear();
    append(line_);
    sink_(line_);
  }
  void Line(std::string_view line) {
    Record([line](std::string& out) { AppendLine(out, line); });
  }

 private:
  TraceSink sink_;
  std::string line_;
};

// A text in double quotes, `"` and `\` escaped, bytes outside 0x20..0x7E as \xHH.
std::string QuoteText(std::string_view text);

}  // namespace airdrift::sim
