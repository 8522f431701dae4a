// The run loop's steps in order, with a runner that only notes what it is asked to do: when the
// plug-in is loaded and unloaded, when the script gets its turns and when a turn is abandoned.
#include "sim/run_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/scenario_reader.h"
#include "sim/session_table.h"

namespace airdrift::sim {
namespace {

// Checks the order of steps RunHost takes, using a PluginRunner that only records each call as a
// line of text. The frame hook passes each frame's number to the runner before that frame's turn,
// so each turn is labelled with the frame it fell in, and the hook ends the run when frame stopAt
// begins. Each case parses a scenario, runs it, and compares the recorded calls, the frames run
// and the final registration balance with what the case expects.
void Script() {}
// Does nothing; it exists only to be registered on load and unregistered on unload.
void Handler(std::uint32_t, std::uint16_t, std::uint8_t, std::int32_t, std::int32_t, std::int32_t,
             std::int32_t) {}

// Registers as DllMain would, and takes each turn by waiting `waitMs` at once.
class NotingRunner : public PluginRunner {
 public:
  // Holds the session by reference, so the session must outlive the runner; both live in the test
  // body.
  NotingRunner(HostSession& session, std::uint32_t waitMs) : session_(session), waitMs_(waitMs) {}

  // Registers both the script and the handler, so Unload must unregister the same pair for the
  // balance to end at zero.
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
  // With a wait of 0 the script is due again in the next frame, which gives one turn per frame in
  // the EveryFrame case.
  void ResumeScript() override {
    calls.push_back("turn in frame " + std::to_string(frame_));
    session_.ScriptWait(waitMs_);
  }
  void AbandonScript() override { calls.push_back("abandon"); }

  // Called from the frame hook before the frame's turn, so ResumeScript records the current frame.
  void SeeFrame(std::uint64_t frame) { frame_ = frame; }
  std::vector<std::string> calls;

 private:
  HostSession& session_;
  std::uint32_t waitMs_;
  std::uint64_t frame_ = 0;
};

struct LoopCase {
  const char* name;
  const char* scenario;
  std::uint32_t waitMs;
  std::uint64_t stopAt;  // the frame hook ends the run as this frame begins
  std::vector<std::string> calls;
  // Equals stopAt when the hook ends the run: with stopAt 2, frames 0 and 1 run, so 2.
  std::uint64_t framesRun;
};

class RunLoopTest : public ::testing::TestWithParam<LoopCase> {};

TEST_P(RunLoopTest, TakesTheStepsInOrder) {
  const LoopCase& c = GetParam();
  const Scenario scenario = ParseScenario(c.scenario, "test", ".");
  // The hook must be in the options before the session is built, but the runner needs the session,
  // so the hook reaches the runner through this pointer, which is set before RunHost calls the
  // hook.
  NotingRunner* runner = nullptr;
  SessionOptions options;
  options.frameHook = [&](std::uint64_t frame, const GameModel&) {
    runner->SeeFrame(frame);
    // Returns false only at stopAt; UINT64_MAX is never reached, so those cases run every frame of
    // the scenario.
    return frame != c.stopAt;
  };
  HostSession session(scenario, std::move(options));
  NotingRunner noting(session, c.waitMs);
  runner = &noting;
  RunHost(session, noting);
  EXPECT_EQ(noting.calls, c.calls);
  EXPECT_EQ(session.framesRun(), c.framesRun);
  EXPECT_EQ(session.registrations().balance, 0);
}

// Makes gtest print a failing case by its name instead of its raw bytes.
void PrintTo(const LoopCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Cases, RunLoopTest,
    ::testing::Values(LoopCase{"EveryFrame",
                               "frames 3\n",
                               0,
                               UINT64_MAX,
                               {"load", "turn in frame 0", "turn in frame 1", "turn in frame 2",
                                "abandon", "unload"},
                               3},
                      // 16 ms frames: a 40 ms wait in frame 0 is over in frame 3.
                      LoopCase{"AfterAWait",
                               "frame-ms 16\nframes 5\n",
                               40,
                               UINT64_MAX,
                               {"load", "turn in frame 0", "turn in frame 3", "abandon", "unload"},
                               5},
                      LoopCase{
                          "ScriptHookSteps",
                          "frames 5\nat 1 script-restart\nat 2 unload\nat 3 load\nscript-start 0\n",
                          1000,
                          UINT64_MAX,
                          {"load", "turn in frame 0", "abandon", "turn in frame 1", "abandon",
                           "unload", "load", "turn in frame 3", "abandon", "unload"},
                          5},
                      LoopCase{"LaterScriptStart",
                               "frames 4\nscript-start 2\n",
                               0,
                               UINT64_MAX,
                               {"load", "turn in frame 2", "turn in frame 3", "abandon", "unload"},
                               4},
                      LoopCase{"FrameHookEndsTheRunBeforeTheTurn",
                               "frames 10\n",
                               0,
                               2,
                               {"load", "turn in frame 0", "turn in frame 1", "abandon", "unload"},
                               2},
                      LoopCase{"UnloadedAtTheEnd",
                               "frames 3\nat 1 unload\n",
                               0,
                               UINT64_MAX,
                               {"load", "turn in frame 0", "abandon", "unload"},
                               3}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace airdrift::sim
