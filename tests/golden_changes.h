// What a deliberate change did to a recorded trace, for the reviewer of scripts/update-golden: the
// frames that differ, each difference as lines removed and added, natives by name with their
// values decoded (sim/record_text.h, as a failing golden test shows them), and a run of frames
// whose differences have the same calls said once. A hex diff of thousands of lines becomes a few.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "golden_diff.h"
#include "sim/record_text.h"
#include "sim/trace.h"

namespace airdrift::test {

// A record as people read it, and what it is regardless of its values: a native's hash, "frame"
// for a frame's own line, or for any other record its line.
struct DecodedLine {
  std::string text;
  std::string call;
  bool operator==(const DecodedLine&) const = default;
};

// A trace as people read it: the lines before the first frame, and each frame's lines, its own
// line first (the script hook's steps after the last frame go with it).
struct DecodedTrace {
  std::vector<DecodedLine> beforeFrames;
  std::map<std::uint64_t, std::vector<DecodedLine>> frames;
};

namespace golden_changes {

inline std::vector<DecodedLine>& Current(DecodedTrace& trace) {
  return trace.frames.empty() ? trace.beforeFrames : trace.frames.rbegin()->second;
}

}  // namespace golden_changes

// Adds a run's record; the scenario's applied events, which the trace leaves out, are left out.
inline void AddRecord(DecodedTrace& trace, const sim::HostRecord& record) {
  std::string text = sim::DescribeRecord(record);
  if (text.empty()) return;
  const auto* native = std::get_if<sim::NativeCalled>(&record);
  DecodedLine line{text, native ? std::to_string(native->hash) : text};
  if (const auto* frame = std::get_if<sim::FrameBegun>(&record)) {
    // Frames one side has alone are then said as one run.
    line.call = "frame";
    trace.frames[frame->frame] = {std::move(line)};
  } else {
    golden_changes::Current(trace).push_back(std::move(line));
  }
}

// A recorded trace, read back through the trace's own reader (its only form is text).
inline DecodedTrace ReadDecodedTrace(const std::string& text) {
  DecodedTrace trace;
  sim::TraceLineData data;
  for (const std::string& line : Lines(text)) {
    if (const std::optional<sim::HostRecord> record = sim::ReadTraceLine(line, data)) {
      AddRecord(trace, *record);
    } else {
      const std::string shown = ReadableTraceLine(line);
      golden_changes::Current(trace).push_back({shown, shown});
    }
  }
  return trace;
}

namespace golden_changes {

// A line only one side has: '-' the recorded trace, '+' the run.
struct Change {
  char side;
  DecodedLine line;
  bool operator==(const Change&) const = default;
  bool SameCall(const Change& other) const {
    return side == other.side && line.call == other.line.call;
  }
};

// The lines only `was` has and those only `is` has, in order (the longest common subsequence
// kept). A frame holds tens of lines, so the table is small.
inline std::vector<Change> LineChanges(const std::vector<DecodedLine>& was,
                                       const std::vector<DecodedLine>& is) {
  const std::size_t n = was.size();
  const std::size_t m = is.size();
  std::vector<std::vector<std::size_t>> common(n + 1, std::vector<std::size_t>(m + 1, 0));
  for (std::size_t i = n; i-- > 0;) {
    for (std::size_t j = m; j-- > 0;) {
      common[i][j] =
          was[i] == is[j] ? common[i + 1][j + 1] + 1 : std::max(common[i + 1][j], common[i][j + 1]);
    }
  }
  std::vector<Change> changes;
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < n || j < m) {
    if (i < n && j < m && was[i] == is[j]) {
      ++i;
      ++j;
    } else if (j == m || (i < n && common[i + 1][j] >= common[i][j + 1])) {
      changes.push_back({'-', was[i++]});
    } else {
      changes.push_back({'+', is[j++]});
    }
  }
  return changes;
}

// The changes of one frame: of what happened in it when its own line is the same on both sides.
inline std::vector<Change> FrameChanges(const std::vector<DecodedLine>& was,
                                        const std::vector<DecodedLine>& is) {
  if (was.empty() || is.empty() || was.front() != is.front()) return LineChanges(was, is);
  return LineChanges({was.begin() + 1, was.end()}, {is.begin() + 1, is.end()});
}

inline bool SameCalls(const std::vector<Change>& a, const std::vector<Change>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](const Change& x, const Change& y) { return x.SameCall(y); });
}

inline std::string More(std::size_t count, const char* one, const char* many) {
  return "... and " + std::to_string(count) + " more " + (count == 1 ? one : many) + "\n";
}

}  // namespace golden_changes

// "" when the two are the same; else which frames differ and how, at most `mostGroups` runs of
// frames and `mostLines` lines a run, with a count of what is left out.
inline std::string TraceChanges(const DecodedTrace& recorded, const DecodedTrace& run,
                                std::size_t mostGroups = 6, std::size_t mostLines = 12) {
  using namespace golden_changes;
  // Frames first to last whose changes make the same calls; beforeFrames: the lines before the
  // first frame.
  struct Group {
    bool beforeFrames;
    std::uint64_t first;
    std::uint64_t last;
    std::vector<Change> changes;  // the first frame's
    bool sameValues;              // every frame's changes are the first's, values and all
  };
  std::vector<Group> groups;
  std::vector<Change> before = LineChanges(recorded.beforeFrames, run.beforeFrames);
  if (!before.empty()) groups.push_back({true, 0, 0, std::move(before), true});
  std::vector<std::uint64_t> frames;
  for (const auto& [frame, lines] : recorded.frames) frames.push_back(frame);
  for (const auto& [frame, lines] : run.frames) {
    if (!recorded.frames.contains(frame)) frames.push_back(frame);
  }
  std::sort(frames.begin(), frames.end());
  static const std::vector<DecodedLine> kNone;
  std::size_t changedFrames = 0;
  for (const std::uint64_t frame : frames) {
    const auto was = recorded.frames.find(frame);
    const auto is = run.frames.find(frame);
    std::vector<Change> changes = FrameChanges(was == recorded.frames.end() ? kNone : was->second,
                                               is == run.frames.end() ? kNone : is->second);
    if (changes.empty()) continue;
    ++changedFrames;
    Group* last = groups.empty() ? nullptr : &groups.back();
    if (last != nullptr && !last->beforeFrames && last->last + 1 == frame &&
        SameCalls(last->changes, changes)) {
      last->last = frame;
      last->sameValues = last->sameValues && last->changes == changes;
    } else {
      groups.push_back({false, frame, frame, std::move(changes), true});
    }
  }
  if (groups.empty()) return "";
  std::string text = std::to_string(changedFrames) + " of " +
                     std::to_string(std::max(recorded.frames.size(), run.frames.size())) +
                     " frames differ\n";
  for (std::size_t g = 0; g < groups.size() && g < mostGroups; ++g) {
    const Group& group = groups[g];
    if (group.beforeFrames) {
      text += "  before the first frame:\n";
    } else if (group.first == group.last) {
      text += "  frame " + std::to_string(group.first) + ":\n";
    } else {
      text += "  frames " + std::to_string(group.first) + " to " + std::to_string(group.last) +
              (group.sameValues ? ", each:\n"
                                : ", each with other values, as in frame " +
                                      std::to_string(group.first) + ":\n");
    }
    for (std::size_t i = 0; i < group.changes.size() && i < mostLines; ++i) {
      text += std::string("    ") + group.changes[i].side + " " + group.changes[i].line.text + "\n";
    }
    if (group.changes.size() > mostLines) {
      text += "    " + More(group.changes.size() - mostLines, "line", "lines");
    }
  }
  if (groups.size() > mostGroups) {
    text += "  " + More(groups.size() - mostGroups, "run of frames", "runs of frames");
  }
  return text;
}

}  // namespace airdrift::test
