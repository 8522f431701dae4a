// airdrift-sim with each of its file calls failing in turn, in the test's own process: the run
// either ends as it would have with no fault, or it fails with status 2, says why, and leaves the
// user's files (the scenario, its key file, the older picture) as they were, with nothing beside
// them. Whichever call fails, it is never told as a success.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/exit_status.h"
#include "common/system_files.h"
#include "fault_file_calls.h"
#include "test_files.h"
#include "tools/airdrift-sim/sim_command.h"

namespace airdrift::test {
namespace {

using common::FileCall;

// A few frames of flight, with a key file read by the scenario, taken away and given back while
// it runs.
constexpr const char* kScenario =
    "ini-file keys.ini\n"
    "at 1 key 120 down\n"
    "at 2 key 120 up\n"
    "at 20 expect flying\n"
    "at 20 ini-none\n"
    "at 22 ini-file keys.ini\n"
    "at 30 expect flying\n"
    "frames 32\n";

using Files = std::map<std::string, std::string>;

Files Contents(const PrivateFolder& folder) {
  Files files;
  for (const std::string& name : folder.Names()) files[name] = ReadFile(folder.path() / name);
  return files;
}

// The user's folder as `files` holds it, nothing else in it.
void Restore(const PrivateFolder& folder, const Files& files) {
  for (const std::string& name : folder.Names()) {
    if (!files.contains(name)) std::filesystem::remove(folder.path() / name);
  }
  for (const auto& [name, content] : files) {
    std::ofstream(folder / name, std::ios::binary) << content;
  }
}

// Names what differs, without printing a whole picture.
::testing::AssertionResult SameFiles(const Files& actual, const Files& expected) {
  for (const auto& [name, content] : expected) {
    const auto found = actual.find(name);
    if (found == actual.end()) return ::testing::AssertionFailure() << name << " is gone";
    if (found->second != content) {
      return ::testing::AssertionFailure()
             << name << " holds " << found->second.size() << " bytes starting "
             << ::testing::PrintToString(found->second.substr(0, 40)) << ", not " << content.size()
             << " starting " << ::testing::PrintToString(content.substr(0, 40));
    }
  }
  for (const auto& [name, content] : actual) {
    if (!expected.contains(name)) return ::testing::AssertionFailure() << name << " was left";
  }
  return ::testing::AssertionSuccess();
}

// Whether no write (or change of mode) came between the call at `index`, a close, and the open
// before it.
bool NothingWrittenBefore(const std::vector<FileCall>& calls, std::size_t index) {
  for (std::size_t i = index; i-- > 0 && calls[i] != FileCall::kOpen;) {
    if (calls[i] == FileCall::kWrite || calls[i] == FileCall::kSetMode) return false;
  }
  return true;
}

// Whether the call at `index` is one that puts the run's folder away once the run is over: the
// way back to the current folder (every other chdir), and the removal of the key file just after.
// They happen as the host is torn down, where nothing can be said any more, and what a failure
// leaves behind is in the temporary folder, never among the user's files.
bool PutsTheRunsFolderAway(const std::vector<FileCall>& calls, std::size_t index) {
  const auto wayBack = [&calls](std::size_t at) {
    return calls[at] == FileCall::kChangeFolder &&
           std::count(calls.begin(), calls.begin() + static_cast<std::ptrdiff_t>(at),
                      FileCall::kChangeFolder) %
                   2 ==
               1;
  };
  return wayBack(index) || (calls[index] == FileCall::kUnlink && index > 0 && wayBack(index - 1));
}

struct Outcome {
  int status;
  std::string out;
  std::string err;
  Files files;  // the user's folder after the run
  std::vector<FileCall> calls;
};

// One run of the command, its output and messages sent to files of their own, with the file call
// numbered `failAt` failing (none: a run without faults).
Outcome RunSim(const PrivateFolder& user, const std::vector<std::string>& arguments,
               std::optional<std::size_t> failAt) {
  const PrivateFolder streams("fault-streams");
  const std::string outName = streams / "out";
  const std::string errName = streams / "err";
  const int out = ::open(outName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  const int err = ::open(errName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  Outcome outcome{};
  const std::filesystem::path current = std::filesystem::current_path();
  {
    const FaultFileCalls faults(failAt);
    outcome.status = tools::RunSimCommand(arguments, {out, err});
    outcome.calls = faults.calls();
  }
  // Where the next run starts, whichever call failed in this one.
  std::filesystem::current_path(current);
  ::close(out);
  ::close(err);
  outcome.out = ReadFile(outName);
  outcome.err = ReadFile(errName);
  outcome.files = Contents(user);
  return outcome;
}

struct Case {
  const char* name;
  bool olderPicture;
  std::function<std::vector<std::string>(const PrivateFolder&)> arguments;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class SimFileFaultTest : public ::testing::TestWithParam<Case> {};

TEST_P(SimFileFaultTest, EachCallFailingInTurnIsToldAndChangesNothing) {
  const Case& c = GetParam();
  const PrivateFolder user("fault-user");
  std::ofstream(user / "a.scenario", std::ios::binary) << kScenario;
  std::ofstream(user / "keys.ini", std::ios::binary)
      << ReadFile(kSource / "package" / "Airdrift_MK.ini");
  if (c.olderPicture) std::ofstream(user / "flight.svg", std::ios::binary) << "an older picture";
  const Files before = Contents(user);
  const std::vector<std::string> arguments = c.arguments(user);

  const Outcome clean = RunSim(user, arguments, std::nullopt);
  ASSERT_EQ(clean.status, common::kExitFine) << clean.err;
  ASSERT_FALSE(clean.calls.empty());
  const std::string reason = std::strerror(EIO);
  for (std::size_t n = 1; n <= clean.calls.size(); ++n) {
    const FileCall call = clean.calls[n - 1];
    SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(clean.calls.size()) + ": " +
                 std::string(common::FileCallName(call)));
    Restore(user, before);
    const Outcome faulty = RunSim(user, arguments, n);
    if (faulty.status == common::kExitFine) {
      // Only a call whose failure loses nothing may pass unseen: closing a file that nothing was
      // written to, or putting the run's own folder away.
      EXPECT_TRUE((call == FileCall::kClose && NothingWrittenBefore(clean.calls, n - 1)) ||
                  PutsTheRunsFolderAway(clean.calls, n - 1))
          << "a failure unseen";
      EXPECT_TRUE(SameFiles(faulty.files, clean.files));
      EXPECT_EQ(faulty.out, clean.out);
      EXPECT_EQ(faulty.err, "");
      continue;
    }
    EXPECT_EQ(faulty.status, common::kExitNotDone);
    EXPECT_TRUE(faulty.err.starts_with("airdrift-sim: ")) << faulty.err;
    EXPECT_NE(faulty.err.find(reason), std::string::npos)
        << "the failure is not named: " << faulty.err;
    EXPECT_TRUE(SameFiles(faulty.files, before)) << "the user's files changed";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, SimFileFaultTest,
    ::testing::Values(
        Case{"PictureOverAnOlderOne", true,
             [](const PrivateFolder& user) {
               return std::vector<std::string>{"--svg", user / "flight.svg", user / "a.scenario"};
             }},
        Case{"NewPicture", false,
             [](const PrivateFolder& user) {
               return std::vector<std::string>{"--svg", user / "flight.svg", user / "a.scenario"};
             }},
        Case{"Trace", false,
             [](const PrivateFolder& user) {
               return std::vector<std::string>{"--trace", user / "a.scenario"};
             }},
        Case{"TraceAndPicture", true,
             [](const PrivateFolder& user) {
               return std::vector<std::string>{"--trace", "--svg", user / "flight.svg",
                                               user / "a.scenario"};
             }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace airdrift::test
