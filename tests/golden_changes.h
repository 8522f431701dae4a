// What a deliberate change did to a recorded trace, for the reviewer of scripts/update-golden: the
// frames that differ, each difference as lines removed and added, natives by name with their
// values decoded (sim/record_text.h, as a failing golden test shows them), and a run of frames
// whose differences have the same calls said once. Frames are matched by what happened in them, so
// a change of timing reads as the frames that moved and by how many, not as every later frame
// changed. A hex diff of thousands of lines becomes a few.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sequence_alignment.h"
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
// kept).
inline std::vector<Change> LineChanges(const std::vector<DecodedLine>& was,
                                       const std::vector<DecodedLine>& is) {
  std::vector<Change> changes;
  for (const Step& step : Align(was, is)) {
    if (step.was && !step.is) changes.push_back({'-', was[*step.was]});
    if (step.is && !step.was) changes.push_back({'+', is[*step.is]});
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

// One side's frames in order: their numbers, their lines, and what happened in each (its lines
// after its own) as a number that two frames share when the same happened in both.
struct FrameList {
  std::vector<std::uint64_t> numbers;
  std::vector<const std::vector<DecodedLine>*> lines;
  std::vector<std::size_t> happened;
};

inline FrameList ListFrames(const DecodedTrace& trace, std::map<std::string, std::size_t>& kinds) {
  FrameList list;
  for (const auto& [frame, lines] : trace.frames) {
    std::string key;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      key += lines[i].text + '\x1F' + lines[i].call + '\x1E';
    }
    list.numbers.push_back(frame);
    list.lines.push_back(&lines);
    list.happened.push_back(kinds.emplace(std::move(key), kinds.size()).first->second);
  }
  return list;
}

// The fewest frames in a row, the same on both sides at other numbers, said as a shift: fewer are
// more likely frames that happen to be alike (two idle frames, say) than a change of timing.
inline constexpr std::size_t kFewestShifted = 3;

// The frames' steps, with the matches at other numbers that are too few in a row to be a shift
// made into frames each side has alone.
inline std::vector<Step> FrameSteps(const FrameList& was, const FrameList& is) {
  std::vector<Step> steps = Align(was.happened, is.happened);
  const auto shiftedBy = [&](const Step& step) -> std::optional<std::int64_t> {
    if (!step.was || !step.is || was.numbers[*step.was] == is.numbers[*step.is]) return {};
    return static_cast<std::int64_t>(is.numbers[*step.is] - was.numbers[*step.was]);
  };
  std::vector<Step> kept;
  for (std::size_t from = 0; from < steps.size();) {
    std::size_t to = from + 1;
    const std::optional<std::int64_t> by = shiftedBy(steps[from]);
    while (by && to < steps.size() && shiftedBy(steps[to]) == by) ++to;
    for (std::size_t k = from; k < to; ++k) {
      if (by && to - from < kFewestShifted) {
        kept.push_back({steps[k].was, std::nullopt});
        kept.push_back({std::nullopt, steps[k].is});
      } else {
        kept.push_back(steps[k]);
      }
    }
    from = to;
  }
  return kept;
}

// A frame compared with its match on the other side, or one that a side has alone. `shifted`: the
// same happened in both, at other numbers.
struct FramePair {
  std::optional<std::uint64_t> was;
  std::optional<std::uint64_t> is;
  bool shifted = false;
  std::vector<Change> changes;
};

// The frames of the two sides paired: those where the same happened are matched in order, however
// far apart their numbers (a change of timing shifts the frames after it), and those between two
// matches are paired in turn. Frames paired at the same number and alike are left out.
inline std::vector<FramePair> PairFrames(const DecodedTrace& recorded, const DecodedTrace& run) {
  std::map<std::string, std::size_t> kinds;
  const FrameList was = ListFrames(recorded, kinds);
  const FrameList is = ListFrames(run, kinds);
  static const std::vector<DecodedLine> kNone;
  std::vector<FramePair> pairs;
  const auto compare = [&](std::optional<std::size_t> w, std::optional<std::size_t> i) {
    FramePair pair;
    if (w) pair.was = was.numbers[*w];
    if (i) pair.is = is.numbers[*i];
    const std::vector<DecodedLine>& wasLines = w ? *was.lines[*w] : kNone;
    const std::vector<DecodedLine>& isLines = i ? *is.lines[*i] : kNone;
    if (w && i && pair.was != pair.is) {
      // The frame's own line says its number: the pair's label says both instead.
      pair.shifted = was.happened[*w] == is.happened[*i];
      pair.changes =
          LineChanges({wasLines.begin() + 1, wasLines.end()}, {isLines.begin() + 1, isLines.end()});
    } else {
      pair.changes = FrameChanges(wasLines, isLines);
    }
    if (pair.shifted || !pair.changes.empty()) pairs.push_back(std::move(pair));
  };
  std::vector<std::size_t> wasAlone;
  std::vector<std::size_t> isAlone;
  const auto pairAlone = [&] {
    for (std::size_t k = 0; k < std::max(wasAlone.size(), isAlone.size()); ++k) {
      compare(k < wasAlone.size() ? std::optional(wasAlone[k]) : std::nullopt,
              k < isAlone.size() ? std::optional(isAlone[k]) : std::nullopt);
    }
    wasAlone.clear();
    isAlone.clear();
  };
  for (const Step& step : FrameSteps(was, is)) {
    if (step.was && step.is) {
      pairAlone();
      compare(step.was, step.is);
    } else if (step.was) {
      wasAlone.push_back(*step.was);
    } else {
      isAlone.push_back(*step.is);
    }
  }
  pairAlone();
  return pairs;
}

// Whether frame `next` follows frame `last` on a side: both absent, or one more.
inline bool Follows(std::optional<std::uint64_t> last, std::optional<std::uint64_t> next) {
  return last.has_value() == next.has_value() && (!last || *last + 1 == *next);
}

inline std::string Numbers(std::uint64_t first, std::uint64_t last) {
  return first == last ? std::to_string(first)
                       : std::to_string(first) + " to " + std::to_string(last);
}

inline std::string Frames(std::uint64_t first, std::uint64_t last) {
  return (first == last ? "frame " : "frames ") + Numbers(first, last);
}

}  // namespace golden_changes

// "" when the two are the same; else which frames differ and how, at most `mostGroups` runs of
// frames and `mostLines` lines a run, with a count of what is left out. Frames where the same
// happened are matched across a shift in time, which is said once with its size, so that a change
// of timing shows as what it is, not as every later frame changed.
inline std::string TraceChanges(const DecodedTrace& recorded, const DecodedTrace& run,
                                std::size_t mostGroups = 6, std::size_t mostLines = 12) {
  using namespace golden_changes;
  // Pairs in a row that follow each other on both sides, alike in kind: shifted by the same, or
  // with changes that make the same calls. beforeFrames: the lines before the first frame.
  struct Group {
    bool beforeFrames;
    FramePair first;
    FramePair last;
    bool sameValues;  // every pair's changes are the first's, values and all
  };
  std::vector<Group> groups;
  std::vector<Change> before = LineChanges(recorded.beforeFrames, run.beforeFrames);
  if (!before.empty()) groups.push_back({true, {{}, {}, false, std::move(before)}, {}, true});
  std::size_t changedFrames = 0;
  std::size_t shiftedFrames = 0;
  for (FramePair& pair : PairFrames(recorded, run)) {
    ++(pair.shifted ? shiftedFrames : changedFrames);
    Group* last = groups.empty() ? nullptr : &groups.back();
    if (last != nullptr && !last->beforeFrames && last->first.shifted == pair.shifted &&
        Follows(last->last.was, pair.was) && Follows(last->last.is, pair.is) &&
        SameCalls(last->first.changes, pair.changes)) {
      last->sameValues = last->sameValues && last->first.changes == pair.changes;
      last->last = std::move(pair);
    } else {
      FramePair copy = pair;
      groups.push_back({false, std::move(pair), std::move(copy), true});
    }
  }
  if (groups.empty()) return "";
  std::string text =
      std::to_string(changedFrames) + " of " +
      std::to_string(std::max(recorded.frames.size(), run.frames.size())) + " frames differ" +
      (shiftedFrames == 0
           ? ""
           : ", and " + std::to_string(shiftedFrames) + " more are the same at other frames") +
      "\n";
  for (std::size_t g = 0; g < groups.size() && g < mostGroups; ++g) {
    const Group& group = groups[g];
    const FramePair& first = group.first;
    if (group.beforeFrames) {
      text += "  before the first frame:\n";
    } else if (first.shifted) {
      const std::int64_t by = static_cast<std::int64_t>(*first.is - *first.was);
      const std::uint64_t size = by < 0 ? static_cast<std::uint64_t>(-by) : by;
      text += "  " + Frames(*first.was, *group.last.was) + ", the same, are this run's " +
              Numbers(*first.is, *group.last.is) + ": " + std::to_string(size) +
              (size == 1 ? " frame " : " frames ") + (by > 0 ? "later" : "earlier") + "\n";
      continue;
    } else {
      // A frame is named by its recorded number, and by the run's where that differs or the
      // recorded trace has none.
      text += "  ";
      if (first.was) text += Frames(*first.was, *group.last.was);
      if (first.was && first.is && first.was != first.is) text += ", ";
      if (first.is && first.was != first.is) {
        text += "this run's " + (first.was ? Numbers(*first.is, *group.last.is)
                                           : Frames(*first.is, *group.last.is));
      }
      const bool many = first.was != group.last.was || first.is != group.last.is;
      text += !many              ? ":\n"
              : group.sameValues ? ", each:\n"
                                 : ", each with other values, as in frame " +
                                       std::to_string(first.was ? *first.was : *first.is) + ":\n";
    }
    for (std::size_t i = 0; i < first.changes.size() && i < mostLines; ++i) {
      text += std::string("    ") + first.changes[i].side + " " + first.changes[i].line.text + "\n";
    }
    if (first.changes.size() > mostLines) {
      text += "    " + More(first.changes.size() - mostLines, "line", "lines");
    }
  }
  if (groups.size() > mostGroups) {
    text += "  " + More(groups.size() - mostGroups, "run of frames", "runs of frames");
  }
  return text;
}

}  // namespace airdrift::test
