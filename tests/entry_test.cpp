// The entry point and the script's life in the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "flight_helpers.h"
#include "host/script_host.h"

namespace airdrift::test {
namespace {

std::string kOn(const char* frames) {
  return std::string(kStandardIni) + "at 1 key 117 down\nat 2 key 117 up\n" + frames;
}

class EntryTest : public ::testing::Test {
 protected:
  sim::Scenario scenario_;
  std::string trace_;
  sim::HostSession session_{scenario_, test::TraceInto(trace_)};
  sim::ScopedHost host_{session_};
};

TEST_F(EntryTest, AttachRegistersTheScriptThenTheHandlerWithTheModuleAsReceived) {
  const auto module = reinterpret_cast<ModuleHandle>(std::uintptr_t{0xFFFFFFFF80001234});
  EXPECT_EQ(DllMain(module, 1, nullptr), 1);
  EXPECT_EQ(trace_, "scriptRegister\nkeyboardHandlerRegister\n");
  EXPECT_EQ(session_.registrations().module, module);
  EXPECT_EQ(session_.registrations().script, &ScriptMain);
  EXPECT_NE(session_.registrations().handler, nullptr);
}

TEST_F(EntryTest, DetachUnregistersTheScriptFirst) {
  DllMain(nullptr, 1, nullptr);
  trace_.clear();
  EXPECT_EQ(DllMain(nullptr, 0, nullptr), 1);
  EXPECT_EQ(trace_, "scriptUnregister\nkeyboardHandlerUnregister\n");
  EXPECT_EQ(session_.registrations().balance, 0);
  EXPECT_EQ(session_.registrations().script, nullptr);
  EXPECT_EQ(session_.registrations().handler, nullptr);
}

TEST_F(EntryTest, OtherReasonsDoNothing) {
  for (HostDword reason : {2u, 3u, 4u, 0xFFFFFFFFu}) {
    EXPECT_EQ(DllMain(nullptr, reason, nullptr), 1) << reason;
  }
  EXPECT_EQ(trace_, "");
}

TEST(ScriptLife, TheHostStopsTheScriptInEitherModeAndUnloadsCleanly) {
  for (const char* frames : {"frames 3\n", "frames 20\n"}) {
    const auto run = Fly(kOn(frames));
    EXPECT_EQ(run.registrations, 0) << frames;
    EXPECT_TRUE(run.trace.ends_with("\nunload\nscriptUnregister\nkeyboardHandlerUnregister\n"))
        << run.trace.substr(run.trace.size() - std::min<std::size_t>(run.trace.size(), 200));
  }
}

TEST(ScriptLife, WithNoFramesTheScriptNeverRuns) {
  const auto run = Fly("frames 0\n");
  EXPECT_EQ(run.trace,
            "load\nscriptRegister\nkeyboardHandlerRegister\nunload\nscriptUnregister\n"
            "keyboardHandlerUnregister\n");
}

// The plug-in swallows whatever reaches its script, so the host's own trouble met while the script
// waits must not end there: the run stops with it, and the next run starts afresh.
TEST(ScriptLife, TheHostsOwnTroubleDuringTheScriptsWaitStopsTheRun) {
  sim::SessionOptions options;
  options.frameHook = [](std::uint64_t frame, const sim::GameModel&) {
    if (frame == 16) throw std::runtime_error("the host's own trouble");
    return true;
  };
  const sim::Scenario flying = sim::ParseScenario(kOn("frames 20\n"), "test", ".");
  EXPECT_THROW(RunTraced(flying, options), std::runtime_error);
  const auto next = Fly(kOn("frames 20\n"));
  EXPECT_EQ(next.registrations, 0);
  EXPECT_EQ(Speeds(next.records).size(), 6u) << "flight frames 14 to 19, from a fresh image";
}

TEST(ScriptLife, NoExceptionFromTheGameLeavesTheScript) {
  // The third native of the first flight frame throws (the ten text natives come first): the
  // script stays in the host and yields every frame from then on.
  const std::string scenario = kOn("frames 18\n");
  const InjectedNativeFailure failure(13);
  const auto run = Fly(scenario);
  for (int frame = 15; frame < 18; ++frame) {
    EXPECT_EQ(FrameCalls(run.records, frame, true), (std::vector<std::string>{"scriptWait(0)"}));
  }
  EXPECT_EQ(run.registrations, 0);
}

}  // namespace
}  // namespace airdrift::test
