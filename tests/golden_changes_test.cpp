// What scripts/update-golden shows of a changed trace: the frames that differ, decoded, a run of
// frames with the same change said once, and no change where the two sides are the same.
#include "golden_changes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>

#include "flight_helpers.h"

namespace airdrift::test {
namespace {

// A trace of `frames` frames from tick 0 in frames of 10 ms, each frame's lines from `body`.
template <typename Body>
std::string Trace(std::uint64_t frames, Body body) {
  std::string trace = "load\nscriptRegister\n";
  for (std::uint64_t frame = 0; frame < frames; ++frame) {
    trace += "frame " + std::to_string(frame) + " tick " + std::to_string(frame * 10) + "\n";
    trace += body(frame);
  }
  return trace + "unload\n";
}

constexpr const char* kEnableText = "native 0x6C188BE134E074AA \"Airdrift_MK(Enable)\"\n";

// A speed of `speed` for vehicle 2, as the trace writes it.
std::string SpeedLine(std::uint32_t speed) {
  char cell[19];
  std::snprintf(cell, sizeof cell, "0x%016llX",
                static_cast<unsigned long long>(std::bit_cast<std::uint32_t>(float(speed))));
  return std::string("native 0xAB54A438726D25D5 0x0000000000000002 ") + cell + "\n";
}

TEST(GoldenChanges, SaysARunOfFramesWithTheSameCallsOnceDecoded) {
  // The switch's wait from 200 to 300 ms; the message drawn in frames 2 to 5, then to 8; the
  // speed from frame 9 on one step lower.
  const std::string recorded = Trace(12, [](std::uint64_t frame) {
    return std::string(frame == 1 ? "scriptWait 200\n" : "") +
           (frame >= 2 && frame <= 5 ? kEnableText : "") +
           (frame >= 9 ? SpeedLine(static_cast<std::uint32_t>(frame)) : "") + "scriptWait 0\n";
  });
  const std::string now = Trace(12, [](std::uint64_t frame) {
    return std::string(frame == 1 ? "scriptWait 300\n" : "") +
           (frame >= 2 && frame <= 8 ? kEnableText : "") +
           (frame >= 9 ? SpeedLine(static_cast<std::uint32_t>(frame - 1)) : "") + "scriptWait 0\n";
  });
  EXPECT_EQ(TraceChanges(ReadDecodedTrace(recorded), ReadDecodedTrace(now)),
            "7 of 12 frames differ\n"
            "  frame 1:\n"
            "    - scriptWait(200)\n"
            "    + scriptWait(300)\n"
            "  frames 6 to 8, each:\n"
            "    + AddTextCharacters(text \"Airdrift_MK(Enable)\")\n"
            "  frames 9 to 11, each with other values, as in frame 9:\n"
            "    - SetVehicleForwardSpeed(vehicle 2, speed 9)\n"
            "    + SetVehicleForwardSpeed(vehicle 2, speed 8)\n");
}

TEST(GoldenChanges, ShowsLinesBeforeTheFirstFrameFramesOnOneSideAndCutsALongList) {
  const std::string recorded =
      "load\nscriptRegister\nframe 0 tick 0\nscriptWait 0\nframe 1 tick 10\nscriptWait 0\n"
      "unload\n";
  const std::string now =
      "load\nframe 0 tick 0\nscriptWait 0\nframe 1 tick 10\nscriptWait 1\nscriptWait 2\n"
      "scriptWait 3\nframe 2 tick 20\nscriptWait 0\nframe 3 tick 30\nscriptWait 5\nunload\n";
  EXPECT_EQ(TraceChanges(ReadDecodedTrace(recorded), ReadDecodedTrace(now), 3, 1),
            "3 of 4 frames differ\n"
            "  before the first frame:\n"
            "    - scriptRegister\n"
            "  frame 1:\n"
            "    - scriptWait(0)\n"
            "    ... and 4 more lines\n"
            "  this run's frame 2:\n"
            "    + frame 2 (tick 20)\n"
            "    ... and 1 more line\n"
            "  ... and 1 more run of frames\n");
}

// A run made longer: the frames only one side has, each with its own tick, are one run of frames
// (the unload after the last frame goes with it).
TEST(GoldenChanges, SaysFramesOneSideHasAloneAsOneRun) {
  const auto idle = [](std::uint64_t) { return std::string("scriptWait 0\n"); };
  EXPECT_EQ(TraceChanges(ReadDecodedTrace(Trace(2, idle)), ReadDecodedTrace(Trace(6, idle))),
            "5 of 6 frames differ\n"
            "  frame 1:\n"
            "    - unload\n"
            "  this run's frames 2 to 4, each with other values, as in frame 2:\n"
            "    + frame 2 (tick 20)\n"
            "    + scriptWait(0)\n"
            "  this run's frame 5:\n"
            "    + frame 5 (tick 50)\n"
            "    + scriptWait(0)\n"
            "    + unload\n");
}

// A longer switch wait: flight starts two frames later, and all that follows comes two frames
// later too. The frames that only moved are said once, with how far, not as frames that differ.
TEST(GoldenChanges, SaysFramesThatOnlyMovedAsAShiftAndHowFar) {
  const auto flight = [](std::uint32_t wait, std::uint64_t starts) {
    return Trace(20, [=](std::uint64_t frame) {
      return (frame == 1 ? "scriptWait " + std::to_string(wait) + "\n" : std::string()) +
             (frame >= starts ? SpeedLine(static_cast<std::uint32_t>(frame - starts)) : "") +
             "scriptWait 0\n";
    });
  };
  EXPECT_EQ(TraceChanges(ReadDecodedTrace(flight(200, 3)), ReadDecodedTrace(flight(300, 5))),
            "6 of 20 frames differ, and 14 more are the same at other frames\n"
            "  frame 1:\n"
            "    - scriptWait(200)\n"
            "    + scriptWait(300)\n"
            "  this run's frames 3 to 4, each with other values, as in frame 3:\n"
            "    + frame 3 (tick 30)\n"
            "    + scriptWait(0)\n"
            "  frames 3 to 16, the same, are this run's 5 to 18: 2 frames later\n"
            "  frame 17, this run's 19:\n"
            "    + unload\n"
            "  frame 18:\n"
            "    - frame 18 (tick 180)\n"
            "    - SetVehicleForwardSpeed(vehicle 2, speed 15)\n"
            "    - scriptWait(0)\n"
            "  frame 19:\n"
            "    - frame 19 (tick 190)\n"
            "    - SetVehicleForwardSpeed(vehicle 2, speed 16)\n"
            "    - scriptWait(0)\n"
            "    - unload\n");
  // The other way, a shorter wait.
  EXPECT_EQ(TraceChanges(ReadDecodedTrace(flight(300, 5)), ReadDecodedTrace(flight(200, 3))),
            "6 of 20 frames differ, and 15 more are the same at other frames\n"
            "  frame 1:\n"
            "    - scriptWait(300)\n"
            "    + scriptWait(200)\n"
            "  frames 2 to 3, each with other values, as in frame 2:\n"
            "    - frame 2 (tick 20)\n"
            "    - scriptWait(0)\n"
            "  frames 4 to 18, the same, are this run's 2 to 16: 2 frames earlier\n"
            "  frame 19, this run's 17:\n"
            "    - unload\n"
            "  this run's frame 18:\n"
            "    + frame 18 (tick 180)\n"
            "    + SetVehicleForwardSpeed(vehicle 2, speed 15)\n"
            "    + scriptWait(0)\n"
            "  this run's frame 19:\n"
            "    + frame 19 (tick 190)\n"
            "    + SetVehicleForwardSpeed(vehicle 2, speed 16)\n"
            "    + scriptWait(0)\n"
            "    + unload\n");
}

// Frames too many to match in bounded memory (a shift in thousands of frames) are compared frame by
// frame, as numbered.
TEST(GoldenChanges, ComparesFramesByNumberPastTheMatchingsBound) {
  constexpr std::uint64_t kFrames = 3000;
  static_assert(kFrames * kFrames > kMostCells);
  const auto speeds = [](std::uint64_t from) {
    return Trace(kFrames, [=](std::uint64_t frame) {
      return SpeedLine(static_cast<std::uint32_t>(frame + from)) + "scriptWait 0\n";
    });
  };
  const std::string changes =
      TraceChanges(ReadDecodedTrace(speeds(1)), ReadDecodedTrace(speeds(0)));
  EXPECT_TRUE(
      changes.starts_with("3000 of 3000 frames differ\n"
                          "  frames 0 to 2999, each with other values, as in frame 0:\n"))
      << changes;
}

// The run's side is its records, the recorded side read back from text: for the same run they
// must decode alike, or every update would claim changes that are not there.
TEST(GoldenChanges, ARunAndItsOwnTraceDecodeAlike) {
  DecodedTrace records;
  sim::SessionOptions options;
  std::string trace;
  const auto tracing = sim::TraceInto(trace);
  options.listener = [&](const sim::HostRecord& record) {
    AddRecord(records, record);
    tracing(record);
  };
  sim::RunScenario(sim::ParseScenario(kToggledOn + "at 20 key 87 down\nframes 30\n", "test", "."),
                   options);
  ASSERT_EQ(records.frames.size(), 30u);
  EXPECT_EQ(TraceChanges(ReadDecodedTrace(trace), records), "");
  EXPECT_EQ(records.frames.at(kFirstFlightFrame).front().text,
            "frame " + std::to_string(kFirstFlightFrame) + " (tick " +
                std::to_string(TickOfFrame(kFirstFlightFrame)) + ")");
}

}  // namespace
}  // namespace airdrift::test
