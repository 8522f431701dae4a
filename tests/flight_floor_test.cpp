// The benchmark's floor is only a floor if its stand-in makes the very host calls of the
// plug-in's flight frame: the same natives, with the same arguments, in the same order.
#include <gtest/gtest.h>

#include "bench/flight_floor_script.h"
#include "host_helpers.h"
#include "record_helpers.h"

namespace airdrift::test {
namespace {

TEST(FlightFloor, MakesThePlugInsFlightFrameCallsAndNoMore) {
  constexpr std::uint64_t kFrame = 40;  // flying, with no message left on screen
  // Pitch and yaw that differ, so that the two cannot be swapped unseen.
  constexpr sim::Orientation kTilted{5.0f, 0.0f, 30.0f};
  sim::Scenario flying = bench::PlugInFlying(100);
  flying.frames = kFrame + 2;
  flying.orientation = kTilted;
  const TracedRun plugIn = RunTraced(flying);

  sim::Scenario standIn = bench::StandInFlying();
  standIn.frames = kFrame + 2;
  standIn.orientation = kTilted;
  sim::SessionOptions options;
  options.frameHook = bench::WithStandIn();
  const TracedRun floor = RunTraced(standIn, options);

  const std::vector<std::string> calls = FrameCalls(plugIn.records, kFrame, true);
  ASSERT_GE(calls.size(), 8u);  // seven natives and the wait
  EXPECT_EQ(FrameCalls(floor.records, kFrame, true), calls);
}

}  // namespace
}  // namespace airdrift::test
