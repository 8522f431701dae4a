// The readable report is written as the trace comes in, a frame at a time.
#include "tools/sim_report.h"

#include <gtest/gtest.h>

#include <sstream>

namespace airdrift::tools {
namespace {

TEST(RunDescriber, WritesEachFrameOnceTheNextBeginsAndTheSummaryAtTheEnd) {
  sim::Scenario scenario;
  // Added out of frame order: the report takes them in frame order all the same.
  scenario.events.AddSeat(1, false);
  scenario.events.AddSeat(0, false);
  std::ostringstream out;
  RunDescriber describer(scenario, out);
  for (const char* line :
       {"load", "scriptRegister", "keyboardHandlerRegister", "frame 0 tick 7", "scriptWait 0"}) {
    describer.Line(line);
  }
  EXPECT_EQ(out.str(), "");
  describer.Line("frame 1 tick 23");
  EXPECT_EQ(out.str(), "frame 0 (tick 7)\n  the character gets out\n");
  describer.Line("keyboard 117 1 0 0 0 0 0");
  describer.Line("scriptWait 200");
  describer.Line("unload");
  describer.Line("scriptUnregister");
  EXPECT_EQ(out.str().find("frame 1"), std::string::npos);
  sim::GameModel end;
  end.speed = 2.5f;
  describer.Finish(end, 2);
  EXPECT_TRUE(out.str().ends_with(
      "frame 1 (tick 23)\n  the character gets out\n  key 117 down\n  scriptWait(200)\n"
      "\nsummary: 2 frames of 16 ms, 0 flight spells, 0 messages shown\n"
      "at the end: pitch 0, roll 0, yaw 0, speed 2.5; 0 m east, 0 m north, 0 m up\n"))
      << out.str();
}

}  // namespace
}  // namespace airdrift::tools
