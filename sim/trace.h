// The trace: every record the host sees, in order, one text line each (frames, host calls, the
// script hook's own steps; not the scenario's events). Both hosts write it with this code, and the
// same scenario must give the same bytes on both.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/host_record.h"

namespace airdrift::sim {

// Appends the record's trace line, with its LF; nothing for a record the trace leaves out.
void AppendTraceLine(std::string& trace, const HostRecord& record);

// Receives each trace line, with its LF, as it is written: a run's trace can be streamed.
using TraceSink = std::function<void(std::string_view line)>;

// A listener that formats each record into one reused buffer and hands the line to `sink`.
RecordListener TraceWriter(TraceSink sink);

// A listener that appends the trace to `trace` (tests, and short runs).
inline RecordListener TraceInto(std::string& trace) {
  return TraceWriter([&trace](std::string_view line) { trace.append(line); });
}

// What a record read back from a trace line refers to: a native's argument cells, and the text a
// text argument's cell points to.
struct TraceLineData {
  std::vector<std::uint64_t> cells;
  std::string text;
};

// The record that `line` (without its LF) was written from, referring to `data`; nullopt when the
// trace writer would not write `line` for any record. Only for showing recorded traces to people
// (a failing golden test): the tests read a run's records, not its trace.
std::optional<HostRecord> ReadTraceLine(std::string_view line, TraceLineData& data);

// A text whole, in double quotes, `"` and `\` escaped, bytes outside 0x20..0x7E as \xHH: what
// the trace shows of a text argument. (Quoted, for messages, cuts a text short.)
std::string QuotedInFull(std::string_view text);

}  // namespace airdrift::sim
