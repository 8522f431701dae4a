// The entry point and the script's life in the host.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <variant>

#include "entry.h"
#include "flight_helpers.h"
#include "host/script_host.h"

using namespace airdrift::plugin;

namespace airdrift::test {
namespace {

// Flight mode on, and six flight frames.
constexpr std::uint64_t kFlightFrames = 6;
const std::string kFlying = kToggledOn + Frames(kFirstFlightFrame + kFlightFrames);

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

// The files this process has open: a run must leave as many as it found.
std::size_t OpenFiles() {
  return static_cast<std::size_t>(std::distance(
      std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator()));
}

// Abandoned where it waits, the script holds no file open (it reads the key file within a frame).
TEST(ScriptLife, TheHostStopsTheScriptInEitherModeAndUnloadsCleanly) {
  const std::size_t filesBefore = OpenFiles();
  for (const std::string& scenario : {kToggledOn + Frames(kToggleFrame + 2), kFlying}) {
    const auto run = Fly(scenario);
    EXPECT_EQ(run.registrations, 0) << scenario;
    EXPECT_EQ(OpenFiles(), filesBefore) << scenario << ": a file left open";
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

// The host's own trouble between the script's turns stops the run, with the script abandoned and
// the plug-in unloaded, and the next run starts afresh.
TEST(ScriptLife, TheHostsOwnTroubleDuringTheScriptsWaitStopsTheRun) {
  sim::SessionOptions options;
  options.atEachFrame = [](std::uint64_t frame, const sim::GameModel&) {
    if (frame == kFirstFlightFrame + 2) throw std::runtime_error("the host's own trouble");
    return false;
  };
  const sim::Scenario flying = sim::ParseScenario(kFlying, "test", ".");
  EXPECT_THROW(RunTraced(flying, options), std::runtime_error);
  const auto next = Fly(kFlying);
  EXPECT_EQ(next.registrations, 0);
  EXPECT_EQ(Speeds(next.records).size(), kFlightFrames) << "each flight frame, from a fresh image";
}

// A listener's trouble inside a call from the plug-in cannot go through the plug-in's frames: the
// run ends with it at the host's next step instead, whether it comes in a registration (during the
// load), a native call, or the last unload's registrations; and the next run starts afresh.
TEST(ScriptLife, AListenerThatThrowsEndsTheRunWithItsError) {
  const sim::Scenario flying = sim::ParseScenario(kFlying, "test", ".");
  struct Case {
    const char* when;
    std::function<bool(const sim::HostRecord&)> fails;
  };
  int natives = 0;
  int unregistrations = 0;
  const Case cases[] = {
      {"at the first registration",
       [](const sim::HostRecord& record) {
         return std::holds_alternative<sim::Registration>(record);
       }},
      {"at the 1st native",
       [&](const sim::HostRecord& record) {
         return std::holds_alternative<sim::NativeCalled>(record) && ++natives == 1;
       }},
      {"at the 30th native",
       [&](const sim::HostRecord& record) {
         return std::holds_alternative<sim::NativeCalled>(record) && ++natives == 30;
       }},
      {"at the last unregistration",
       [&](const sim::HostRecord& record) {
         const auto* registration = std::get_if<sim::Registration>(&record);
         return registration != nullptr &&
                *registration == sim::Registration::kKeyboardHandlerUnregister &&
                ++unregistrations == 1;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.when);
    natives = 0;
    unregistrations = 0;
    sim::SessionOptions options;
    options.listener = [&c](const sim::HostRecord& record) {
      if (c.fails(record)) throw std::runtime_error("the listener's trouble");
    };
    try {
      sim::RunScenario(flying, options);
      ADD_FAILURE() << "the run went on";
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "the listener's trouble");
    }
  }
  const auto next = Fly(kFlying);
  EXPECT_EQ(next.registrations, 0);
  EXPECT_EQ(Speeds(next.records).size(), kFlightFrames) << "each flight frame, from a fresh image";
}

}  // namespace
}  // namespace airdrift::test
