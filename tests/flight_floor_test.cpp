// The benchmark's floor is only a floor if its stand-in makes the very host calls of the
// plug-in's flight frame: the same natives, with the same arguments, in the same order. And its
// scenes are what it says only where PlugInFlyingFrames puts them.
#include <gtest/gtest.h>

#include "bench/flight_floor_script.h"
#include "host_helpers.h"
#include "record_helpers.h"

namespace airdrift::test {
namespace {

TEST(FlightFloor, MakesThePlugInsFlightFrameCallsAndNoMore) {
  constexpr std::uint32_t kFrameMs = 100;
  // Flying, with no message left on screen.
  const std::uint64_t frame = bench::PlugInFlyingFrames(kFrameMs).messageGone;
  // Pitch and yaw that differ, so that the two cannot be swapped unseen.
  constexpr sim::Orientation kTilted{5.0f, 0.0f, 30.0f};
  sim::Scenario flying = bench::PlugInFlying(kFrameMs);
  flying.frames = frame + 2;
  flying.orientation = kTilted;
  const TracedRun plugIn = RunTraced(flying);

  sim::Scenario standIn = bench::StandInFlying(kFrameMs);
  standIn.frames = frame + 2;
  standIn.orientation = kTilted;
  sim::SessionOptions options;
  options.atEachFrame = bench::WithStandIn();
  const TracedRun floor = RunTraced(standIn, options);

  const std::vector<std::string> calls = FrameCalls(plugIn.records, frame, true);
  ASSERT_GE(calls.size(), 8u);  // seven natives and the wait
  EXPECT_EQ(FrameCalls(floor.records, frame, true), calls);
}

// The benchmark measures flight frames with and without the message by these frames.
TEST(FlightFloor, PlugInFlyingFramesAreWhereTheRunSwitchesAndTheMessageEnds) {
  for (const std::uint32_t frameMs : {1u, 100u}) {
    SCOPED_TRACE("frames of " + std::to_string(frameMs) + " ms");
    const bench::FlyingFrames frames = bench::PlugInFlyingFrames(frameMs);
    sim::Scenario flying = bench::PlugInFlying(frameMs);
    flying.frames = frames.messageGone + 1;
    const TracedRun run = RunTraced(flying);
    const std::vector<float> speeds = Speeds(run.records);
    EXPECT_EQ(speeds.size(), flying.frames - frames.firstFlight) << "a speed each flight frame";
    const std::vector<std::string> drawn = DrawnPerFrame(run.records);
    EXPECT_EQ(drawn[frames.firstFlight - 1], "");
    EXPECT_EQ(drawn[frames.firstFlight], "Airdrift_MK(Enable)");
    EXPECT_EQ(drawn[frames.messageGone - 1], "Airdrift_MK(Enable)");
    EXPECT_EQ(drawn[frames.messageGone], "");
  }
}

}  // namespace
}  // namespace airdrift::test
