// A run's steps in order, with a loader that only notes what it is asked to do and a script that
// notes its turns: when the plug-in is loaded and unloaded, when the script is started afresh on a
// stack of its own, and when it is resumed in its wait.
#include "sim/host_session.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/scenario_reader.h"

namespace airdrift::sim {
namespace {

std::vector<std::string> calls;
std::uint64_t frameNow = 0;
std::uint32_t waitMs = 0;
HostSession* session = nullptr;

// Takes each turn by waiting `waitMs` at once.
void Script() {
  calls.push_back("start in frame " + std::to_string(frameNow));
  for (;;) {
    session->ScriptWait(waitMs);
    calls.push_back("turn in frame " + std::to_string(frameNow));
  }
}
void Handler(std::uint32_t, std::uint16_t, std::uint8_t, std::int32_t, std::int32_t, std::int32_t,
             std::int32_t) {}

// Registers as DllMain would.
class NotingLoader : public PluginLoader {
 public:
  explicit NotingLoader(HostSession& session) : session_(session) {}

  void Load() override {
    calls.push_back("load");
    session_.ScriptRegister(kSimulatedModule, Script);
    session_.KeyboardHandlerRegister(Handler);
  }
  void Unload() override {
    calls.push_back("unload");
    session_.ScriptUnregister(Script);
    session_.KeyboardHandlerUnregister(Handler);
  }

 private:
  HostSession& session_;
};

struct RunCase {
  const char* name;
  const char* scenario;
  std::uint32_t waitMs;
  std::uint64_t stopAt;  // atEachFrame ends the run as this frame begins
  std::vector<std::string> calls;
  std::uint64_t framesRun;
};

class HostSessionRunTest : public ::testing::TestWithParam<RunCase> {};

TEST_P(HostSessionRunTest, TakesTheStepsInOrder) {
  const RunCase& c = GetParam();
  const Scenario scenario = ParseScenario(c.scenario, "test", ".");
  calls.clear();
  waitMs = c.waitMs;
  SessionOptions options;
  options.atEachFrame = [&](std::uint64_t frame, const GameModel&) {
    frameNow = frame;
    return frame == c.stopAt;
  };
  HostSession run(scenario, std::move(options));
  session = &run;
  NotingLoader loader(run);
  run.Run(loader);
  EXPECT_EQ(calls, c.calls);
  EXPECT_EQ(run.framesRun(), c.framesRun);
  EXPECT_EQ(run.registrations().balance, 0);
}

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Cases, HostSessionRunTest,
    ::testing::Values(
        RunCase{"EveryFrame",
                "frames 3\n",
                0,
                UINT64_MAX,
                {"load", "start in frame 0", "turn in frame 1", "turn in frame 2", "unload"},
                3},
        // 16 ms frames: a 40 ms wait in frame 0 is over in frame 3.
        RunCase{"AfterAWait",
                "frame-ms 16\nframes 5\n",
                40,
                UINT64_MAX,
                {"load", "start in frame 0", "turn in frame 3", "unload"},
                5},
        RunCase{"ScriptHookSteps",
                "frames 5\nat 1 script-restart\nat 2 unload\nat 3 load\nscript-start 0\n",
                1000,
                UINT64_MAX,
                {"load", "start in frame 0", "start in frame 1", "unload", "load",
                 "start in frame 3", "unload"},
                5},
        RunCase{"LaterScriptStart",
                "frames 4\nscript-start 2\n",
                0,
                UINT64_MAX,
                {"load", "start in frame 2", "turn in frame 3", "unload"},
                4},
        RunCase{"StopAtFrameEndsTheRunBeforeTheTurn",
                "frames 10\n",
                0,
                2,
                {"load", "start in frame 0", "turn in frame 1", "unload"},
                2},
        RunCase{"UnloadedAtTheEnd",
                "frames 3\nat 1 unload\n",
                0,
                UINT64_MAX,
                {"load", "start in frame 0", "unload"},
                3}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace airdrift::sim
