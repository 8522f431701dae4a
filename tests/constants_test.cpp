// The one place that states what the timing constants are: what a player meets (the message's
// time on screen, the switch's wait, how long a key counts as held) and the simulated host's frame
// clock. Every other test, the benchmark and the scenarios' comments work their frames and ticks
// out from the constants (frame_timing.h), so that a deliberate change fails here, and otherwise
// only where a shipped scenario's outcome is compared (its recorded trace, the replay tool's
// report of it).
#include <gtest/gtest.h>

#include "frame_timing.h"
#include "input/key_state.h"

using namespace airdrift::plugin;

namespace airdrift::test {
namespace {

TEST(Constants, HaveTheirStatedValues) {
  struct Constant {
    const char* name;
    std::uint32_t value;
    std::uint32_t stated;
  };
  const Constant constants[] = {
      {"kMessageLiveMs", kMessageLiveMs, 2500},  // the message's time on screen
      {"kSwitchWaitMs", kSwitchWaitMs, 200},     // from the toggle seen to the switch
      {"kKeyHoldMs", kKeyHoldMs, 5000},          // how long a press counts with no release
      {"kFrameWaitMs", kFrameWaitMs, 0},         // each script frame's wait: to the next frame
      {"kDefaultFrameMs", kDefaultFrameMs, 16},  // the simulated host's frame time
      {"kDefaultStartTick", kDefaultStartTick, 100000},  // the tick of its frame 0
  };
  for (const Constant& constant : constants) {
    EXPECT_EQ(constant.value, constant.stated) << constant.name;
  }
}

}  // namespace
}  // namespace airdrift::test
