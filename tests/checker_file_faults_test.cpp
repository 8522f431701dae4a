// airdrift-ini's read of a key file with each of its file calls failing in turn, in the test's own
// process: the key file's own open, stat or read failing is told as a file that cannot be opened
// or read, in the system's words, never as a file read whole; a later call failing (looking at the
// folder, reading a copy beside it) leaves the file read whole and adds nothing untrue. No call
// changes the user's files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "common/exit_status.h"
#include "common/system_files.h"
#include "fault_file_calls.h"
#include "test_files.h"
#include "tools/airdrift-ini/check_outcome.h"
#include "tools/airdrift-ini/place_texts.h"

namespace airdrift::test {
namespace {

using common::FileCall;
using tools::SourceState;

using Files = std::map<std::string, std::string>;

Files Contents(const PrivateFolder& folder) {
  Files files;
  for (const std::string& name : folder.Names()) files[name] = ReadFile(folder.path() / name);
  return files;
}

// The words as one line: the console's wrapping may break a reason anywhere between words.
std::string OneLine(const std::string& text) {
  std::string line;
  for (const char c : text) {
    const char next = c == '\n' ? ' ' : c;
    if (next == ' ' && (line.empty() || line.back() == ' ')) continue;
    line += next;
  }
  return line;
}

// The numbers (from 1) of the key file's own calls that must not fail unseen: its open, its stat
// and its reads, up to the one that finds its end. (The folder given is opened before it, only to
// see that it is one; the key file is closed after its folder and copies are looked at.)
std::vector<std::size_t> KeyFileReadCalls(const std::vector<FileCall>& calls) {
  const auto read = std::find(calls.begin(), calls.end(), FileCall::kRead);
  auto from = read;
  while (from != calls.begin() && *from != FileCall::kOpen) --from;
  auto to = read;
  while (to != calls.end() && *to == FileCall::kRead) ++to;
  std::vector<std::size_t> numbers;
  for (auto at = from; at != to; ++at)
    numbers.push_back(static_cast<std::size_t>(at - calls.begin()) + 1);
  return numbers;
}

// What the checker is given, in the user's folder: the folder itself ("") or a file in it.
class CheckerFileFaultTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CheckerFileFaultTest, EachCallFailingInTurnIsToldAndNeverReadAsWhole) {
  const PrivateFolder user("checker-fault");
  const std::string keys = ReadFile(kSource / "package" / "Airdrift_MK.ini");
  // The key file and two copies that set keys: the checker reads them too, and names those it is
  // not checking.
  // Each copy holds an edit of its own, so that whether it was saved later is the one question.
  for (const char* name : {"Airdrift_MK.ini", "Airdrift_MK - Copy.ini", "Airdrift_MK (2).ini"}) {
    std::ofstream(user / name, std::ios::binary) << keys << "\r\n" << name << "\r\n";
  }
  // The bytes of the file checked: the given copy, or the key file in the given folder.
  const std::filesystem::path checked =
      std::string(GetParam()).empty() ? user.path() / "Airdrift_MK.ini" : user.path() / GetParam();
  const std::string checkedBytes = ReadFile(checked);
  const std::filesystem::path given = user.path() / GetParam();
  const Files before = Contents(user);

  std::vector<FileCall> calls;
  tools::Outcome clean;
  std::size_t unreadTold = 0;  // faulty runs that said a copy could not be read
  {
    const FaultFileCalls faults;
    clean = tools::CheckGiven(given);
    calls = faults.calls();
  }
  ASSERT_EQ(clean.source.state, SourceState::kRead);
  ASSERT_EQ(clean.source.bytes, checkedBytes);
  ASSERT_FALSE(clean.source.findings.empty()) << "no copy is named";
  const std::vector<std::size_t> mustFail = KeyFileReadCalls(calls);
  ASSERT_EQ(mustFail.size(), 4u)
      << "the key file is not opened, looked at and read through the seam";
  // The copy is opened and read through the seam too, after the key file.
  ASSERT_NE(std::find(calls.begin() + static_cast<std::ptrdiff_t>(mustFail.back()), calls.end(),
                      FileCall::kRead),
            calls.end());

  const std::string reason = std::strerror(EIO);
  for (std::size_t n = 1; n <= calls.size(); ++n) {
    SCOPED_TRACE("call " + std::to_string(n) + " of " + std::to_string(calls.size()) + ": " +
                 std::string(common::FileCallName(calls[n - 1])));
    tools::Outcome faulty;
    {
      const FaultFileCalls faults(n);
      faulty = tools::CheckGiven(given);
    }
    EXPECT_EQ(Contents(user), before) << "the user's files changed";
    const tools::KeyFileSource& source = faulty.source;
    if (std::find(mustFail.begin(), mustFail.end(), n) != mustFail.end()) {
      // The key file's own open, stat or read: no bytes are checked, and the system's words say
      // why.
      EXPECT_TRUE(source.state == SourceState::kCannotOpen ||
                  source.state == SourceState::kReadFailed)
          << "state " << static_cast<int>(source.state);
      EXPECT_FALSE(faulty.report.has_value()) << "bytes read in part were checked as whole";
      EXPECT_EQ(tools::StatusOf(faulty), common::kExitNotDone);
      EXPECT_NE(OneLine(tools::SourceText(source)).find(reason), std::string::npos)
          << "the failure is not named: " << tools::SourceText(source);
      continue;
    }
    // Any other call may fail unseen, for it loses nothing: a close (no file is written), the
    // folder's open or stat (the folder is then asked whether it is one), or a call about the
    // folder and the copies beside the key file. The file is read whole all the same, and what is
    // said of its folder and copies is true, if less.
    EXPECT_EQ(source.state, SourceState::kRead);
    EXPECT_EQ(source.bytes, checkedBytes);
    ASSERT_TRUE(faulty.report.has_value());
    EXPECT_EQ(faulty.report->findings, clean.report->findings);
    // A copy that could not be read is said to be so: that is true too, and keeps the verdict
    // from calling the file fine.
    bool toldUnread = false;
    for (const tools::PlaceFinding& finding : source.findings) {
      if (std::holds_alternative<tools::place::NotLookedAt>(finding.facts)) {
        toldUnread = true;
        continue;
      }
      EXPECT_NE(std::find(clean.source.findings.begin(), clean.source.findings.end(), finding),
                clean.source.findings.end())
          << "untrue: " << tools::PlaceFindingText(finding);
    }
    if (toldUnread) {
      EXPECT_EQ(tools::StatusOf(faulty), common::kExitFindings);
      ++unreadTold;
    }
  }
  // Failing a copy's open or read is told of, never passed over as if no copy were there.
  EXPECT_GT(unreadTold, 0u);
}

INSTANTIATE_TEST_SUITE_P(Given, CheckerFileFaultTest,
                         ::testing::Values("", "Airdrift_MK - Copy.ini"), [](const auto& info) {
                           return std::string(info.index == 0 ? "TheFolder" : "ACopy");
                         });

}  // namespace
}  // namespace airdrift::test
