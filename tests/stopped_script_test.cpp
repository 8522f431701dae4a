// A stopped script is abandoned where it waits, as the script hook abandons it: on Linux too, none
// of its destructors run. (windows_test.cpp runs the same probe through the Windows test host.)
#include <gtest/gtest.h>

#include "host_helpers.h"
#include "sim/scenario_reader.h"
#include "stopped_script_probe.h"

namespace airdrift::test {
namespace {

TEST(StoppedScript, NoneOfItsDestructorsRunWhicheverWayItIsStopped) {
  const sim::Scenario scenario = sim::ParseScenario(kStopEveryWayScenario, "test", ".");
  std::string trace;
  const sim::RunResult run = sim::RunScenario(scenario, TraceInto(trace), AIRDRIFT_PROBE_SO);
  EXPECT_EQ(trace, kStopEveryWayTrace);
  EXPECT_EQ(run.registrations, 0);
}

}  // namespace
}  // namespace airdrift::test
