// The host's records as a test keeps them, and questions about them: the calls of a frame by name,
// the speeds and orientations sent as floats, the text drawn in each frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/host_record.h"
#include "sim/natives.h"
#include "sim/record_text.h"

namespace airdrift::test {

// One record, copied out of the call (a native's cells and texts live only during it).
struct Seen {
  std::string line;  // as sim::DescribeRecord tells it
  bool frame = false;
  bool lifecycle = false;
  bool native = false;
  std::uint64_t frameNumber = 0;  // a frame's
  std::uint64_t hash = 0;         // a native's
  std::vector<std::uint64_t> arguments;
  std::string text;  // a text native's text

  // A native that draws the message, not one that asks about or flies the vehicle.
  bool Draws() const {
    const sim::NativeInfo* info = native ? sim::FindNative(hash) : nullptr;
    return info != nullptr && info->role == sim::NativeRole::kDraw;
  }
};

inline void Keep(std::vector<Seen>& seen, const sim::HostRecord& record) {
  if (std::holds_alternative<sim::EventApplied>(record)) return;
  Seen kept;
  kept.line = sim::DescribeRecord(record);
  if (const auto* frame = std::get_if<sim::FrameBegun>(&record)) {
    kept.frame = true;
    kept.frameNumber = frame->frame;
  }
  kept.lifecycle = std::holds_alternative<sim::Lifecycle>(record);
  if (const auto* call = std::get_if<sim::NativeCalled>(&record)) {
    kept.native = true;
    kept.hash = call->hash;
    kept.arguments.assign(call->arguments.begin(), call->arguments.end());
    if (call->hash == sim::kAddTextHash && call->arguments.size() == 1 &&
        call->arguments[sim::kAddedTextArgument] != 0) {
      kept.text = sim::TextArgument(call->arguments[sim::kAddedTextArgument]);
    }
  }
  seen.push_back(std::move(kept));
}

// The records of frame `frame`, from its beginning up to the next frame or the script hook's next
// step (the unload after the last frame, say).
inline std::vector<Seen> FrameRecords(const std::vector<Seen>& seen, std::uint64_t frame) {
  std::vector<Seen> found;
  bool inside = false;
  for (const Seen& record : seen) {
    if (record.frame || record.lifecycle) {
      if (inside) break;
      inside = record.frame && record.frameNumber == frame;
      continue;
    }
    if (inside) found.push_back(record);
  }
  return found;
}

// The lines of those records; without the natives that draw the message, unless `drawing`.
inline std::vector<std::string> FrameCalls(const std::vector<Seen>& seen, std::uint64_t frame,
                                           bool drawing = false) {
  std::vector<std::string> lines;
  for (const Seen& record : FrameRecords(seen, frame)) {
    if (drawing || !record.Draws()) lines.push_back(record.line);
  }
  return lines;
}

// How many records read `line`.
inline std::size_t CountOf(const std::vector<Seen>& seen, const std::string& line) {
  std::size_t count = 0;
  for (const Seen& record : seen) count += record.line == line ? 1 : 0;
  return count;
}

// The speeds sent, one a flight frame in a vehicle.
inline std::vector<float> Speeds(const std::vector<Seen>& seen) {
  std::vector<float> speeds;
  for (const Seen& record : seen) {
    if (record.hash == sim::kSetVehicleForwardSpeedHash) {
      speeds.push_back(sim::FloatArgument(record.arguments.at(sim::kSpeedArgument)));
    }
  }
  return speeds;
}

struct Written {
  float pitch, roll, yaw;
};

// The orientations written, one a flight frame in a vehicle.
inline std::vector<Written> Orientations(const std::vector<Seen>& seen) {
  std::vector<Written> written;
  for (const Seen& record : seen) {
    if (record.hash == sim::kSetVehicleOrientationHash) {
      written.push_back({sim::FloatArgument(record.arguments.at(sim::kPitchArgument)),
                         sim::FloatArgument(record.arguments.at(sim::kRollArgument)),
                         sim::FloatArgument(record.arguments.at(sim::kYawArgument))});
    }
  }
  return written;
}

// The text drawn in each frame ("" where none), from frame 0 on.
inline std::vector<std::string> DrawnPerFrame(const std::vector<Seen>& seen) {
  std::vector<std::string> drawn;
  for (const Seen& record : seen) {
    if (record.frame) drawn.emplace_back();
    if (record.hash == sim::kAddTextHash) drawn.back() = record.text;
  }
  return drawn;
}

}  // namespace airdrift::test
