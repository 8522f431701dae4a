// airdrift-ini's check of a key file's content: its table is the plug-in's record, byte for byte,
// for any file, and each rule holds on small files, whatever a line's length.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "key_binding_helpers.h"
#include "test_files.h"
#include "tools/airdrift-ini/key_file_check.h"
#include "tools/airdrift-ini/virtual_keys.h"

namespace airdrift::tools {
namespace {

using test::KeyNamed;
using test::ReadFile;

// The shipped codes, one line each: a file that must pass.
std::string Shipped(const std::string& lineEnd = "\r\n") {
  std::string lines;
  for (const plugin::KeyEntry& entry : plugin::kKeys) {
    lines += std::string(entry.name) + ": " + std::to_string(entry.shippedCode) + lineEnd;
  }
  return lines;
}

std::vector<FindingKind> ProblemKinds(const KeyFileReport& report) {
  std::vector<FindingKind> kinds;
  for (const Finding& finding : report.findings) {
    if (IsProblem(finding.kind)) kinds.push_back(finding.kind);
  }
  return kinds;
}

// The first finding of that kind, as a copy: the report may be a temporary.
std::optional<Finding> Find(const KeyFileReport& report, FindingKind kind) {
  for (const Finding& finding : report.findings) {
    if (finding.kind == kind) return finding;
  }
  return std::nullopt;
}

TEST(KeyFileCheckTest, TableIsThePluginsRecordForEveryFixture) {
  std::vector<std::string> files = {Shipped(),
                                    "",
                                    "\xFF\xFE"
                                    "b\0F\0",
                                    "bForward: 87\rbBackward: 83",
                                    "\xEF\xBB\xBF"
                                    "bForward 87\n",
                                    "bForward: 87\x1A"
                                    "bBackward: 83"};
  for (const char* folder : {"tests/reports", "fuzz/corpus"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(AIRDRIFT_SOURCE_DIR) / folder)) {
      if (entry.path().extension() == ".ini") files.push_back(ReadFile(entry.path()));
    }
  }
  for (const std::string& bytes : files) {
    plugin::KeyBindings loaded;
    plugin::ParseKeyBindings(bytes, loaded);
    const KeyFileReport report = CheckKeyFile(bytes);
    for (const plugin::Key key : kEveryKey) {
      const std::int32_t expected = report.codes[key].value_or(plugin::kUnboundKey);
      EXPECT_EQ(expected, plugin::Field(loaded, key));
    }
  }
}

TEST(KeyFileCheckTest, TheShippedSettingsPassWithLFOrCRLF) {
  for (const char* end : {"\n", "\r\n"}) {
    EXPECT_TRUE(CheckKeyFile(Shipped(end)).problems.empty());
  }
}

// A line that reads as a setting but does not set it is a problem, whatever made it miss; the
// cause says what.
TEST(KeyFileCheckTest, ALineThatReadsAsASettingMustSetIt) {
  const struct {
    std::string line;
    Cause cause;
  } cases[] = {
      {"bYawLeft = 100", Cause::kMisspelt},
      {"bForwad=87", Cause::kMisspelt},
      {"bHandBreak: 101", Cause::kMisspelt},
      {"Keys.bForward=87", Cause::kNoColon},
      {"bForward = 87", Cause::kNoColon},
      {"bYew\u200BLeft: 100", Cause::kNameDiffers},
      {"bHand\u00A0Brake: 101", Cause::kNameDiffers},
      {"bF\u043Erward: 87", Cause::kNameDiffers},
      {"bF\u00F6rward: 87", Cause::kNameDiffers},
      {"bforward: 87", Cause::kNameDiffers},
      {"bForward:\u00A087", Cause::kValueUnread},
      {"bForward\uFF1A 87", Cause::kNoColon},
      {"bForward: 8O", Cause::kNumberCut},
      {"bForward: 1O5", Cause::kNumberCut},
      {"bForward: 0x57", Cause::kNumberCut},
      {"bForward: 8 7", Cause::kNumberCut},
      {"bForward: 9,5", Cause::kNumberCut},
      {"bForward: 90\xC3\xA9", Cause::kNumberCut},
      {"bForward: 8\x1A"
       "7",
       Cause::kNumberCut},
      {"\x1A"
       "bForward: 87",
       Cause::kAfterEnd},
      {"bForward, 87", Cause::kNoColon},
      {"bBackward = 84 bForward", Cause::kNoColon},
      {"bHandBrake: 32 was bForward", Cause::kOtherKeyFirst},
      {"bForward: 87 bBackward: 83", Cause::kOtherKeyFirst},
      {"bForward: W", Cause::kValueUnread},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const KeyFileReport report = CheckKeyFile("bEnableDisable: 120\r\n" + c.line + "\r\n");
    const std::optional<Finding> finding = Find(report, FindingKind::kNotSet);
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(finding->line, 2u);
    EXPECT_EQ(finding->cause, c.cause);
  }
}

// A line that sets the key it shows is no problem, whatever follows its number.
TEST(KeyFileCheckTest, ALineThatSetsWhatItShowsIsNoProblem) {
  for (const char* line :
       {"bForward: 87; W key", "bForward: 87(W)", "bForward: 87//W", "bForward: 87.0",
        "bForward: 87 # W key", "87 bForward", "[bForward]: 87", "bForward (W): 87",
        "\"bForward\": 87", "bForward: 9\r0 = none", "My change: bForward is now W"}) {
    SCOPED_TRACE(line);
    const KeyFileReport report = CheckKeyFile(std::string("bEnableDisable: 120\n") + line + "\n");
    EXPECT_TRUE(ProblemKinds(report).empty());
  }
}

// No finding depends on a line's length: a line with a short or a long remark in it is told the
// same.
TEST(KeyFileCheckTest, FindingsDoNotDependOnALinesLength) {
  const std::string remark(300, 'x');
  const auto kinds = [](const std::string& line) {
    std::vector<std::pair<FindingKind, Cause>> found;
    for (const Finding& f : CheckKeyFile("bEnableDisable: 120\n" + line + "\n").findings) {
      found.emplace_back(f.kind, f.cause);
    }
    return found;
  };
  for (const auto& [shortLine, longLine] : std::vector<std::pair<std::string, std::string>>{
           {"bForward: 8O", "bForward: 8O " + remark},
           {"bForward, x: 8O", "bForward, " + remark + ": 8O"},
           {"x bForward: 87", remark + " bForward: 87"},
       }) {
    SCOPED_TRACE(shortLine);
    EXPECT_FALSE(kinds(shortLine).empty());
    EXPECT_EQ(kinds(shortLine), kinds(longLine));
  }
  // A remark that names a key after a long text, on CR line ends: the line ends are told.
  const KeyFileReport joined =
      CheckKeyFile("bEnableDisable: 120\r" + remark + " bForward\rbForward: 87\r");
  const std::optional<Finding> finding = Find(joined, FindingKind::kNotSet);
  ASSERT_TRUE(finding.has_value());
  EXPECT_EQ(finding->cause, Cause::kJoinedLines);
}

TEST(KeyFileCheckTest, TheLineThatDecidesAKeyMustReadAsItsSetting) {
  for (const char* line : {"; bForward: 87", "bForwardSpeedMax: 50", "Speed: 5 (bForwardSpeed)"}) {
    SCOPED_TRACE(line);
    const KeyFileReport report = CheckKeyFile(std::string("bEnableDisable: 120\n") + line + "\n");
    const std::optional<Finding> finding = Find(report, FindingKind::kSetByAccident);
    ASSERT_TRUE(finding.has_value());
    EXPECT_EQ(finding->key, KeyNamed("bForward"));
    EXPECT_EQ(finding->line, 2u);
  }
  // Undone by a later line, it decides nothing.
  EXPECT_TRUE(CheckKeyFile("bEnableDisable: 120\n; bForward: 87\nbForward: 65\n").problems.empty());
}

TEST(KeyFileCheckTest, AKeySetAgainLeavesTheEarlierLinesWithoutEffect) {
  const KeyFileReport report =
      CheckKeyFile("bEnableDisable: 120\nbForward: 65\nbForward: 66\nbForward: 67\n");
  std::vector<std::uint64_t> lines;
  for (const Finding& finding : report.findings) {
    if (finding.kind == FindingKind::kNotSet) {
      EXPECT_EQ(finding.cause, Cause::kSetAgain);
      EXPECT_EQ(finding.laterLine, 4u);
      lines.push_back(finding.line);
    }
  }
  EXPECT_EQ(lines, (std::vector<std::uint64_t>{2, 3}));
  // The same code twice is no problem.
  EXPECT_TRUE(CheckKeyFile("bEnableDisable: 120\nbForward: 65\nbForward: 65\n").problems.empty());
}

// Keys must be reached on the keyboard under the Num Lock state the file needs.
TEST(KeyFileCheckTest, KeysMustBeReachedUnderOneNumLockState) {
  const struct {
    std::string file;
    FindingKind kind;
  } cases[] = {
      {"bEnableDisable: 144\nbForward: 104\n", FindingKind::kNumLockToggled},
      {"bEnableDisable: 120\nbForward: 104\nbBackward: 12\n", FindingKind::kNumLockBoth},
      {"bEnableDisable: 120\nbForward: 7\n", FindingKind::kNoKeySends},
      {"bEnableDisable: 120\nbForward: 300\n", FindingKind::kNoKeySends},
      {"bEnableDisable: 120\nbForward: 1\n", FindingKind::kMouseButton},
      {"bEnableDisable: 120\nbForward: 120\n", FindingKind::kSharedCode},
      {"bForward: 87\n", FindingKind::kNoToggle},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const KeyFileReport report = CheckKeyFile(c.file);
    const auto kinds = ProblemKinds(report);
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), c.kind), kinds.end());
  }
  // Keys on one code that all act, and pad keys alone, are only notes.
  EXPECT_TRUE(CheckKeyFile("bEnableDisable: 120\nbForward: 87\nbYewLeft: 87\n").problems.empty());
  EXPECT_TRUE(CheckKeyFile("bEnableDisable: 120\nbForward: 104\n").problems.empty());
}

TEST(KeyFileCheckTest, ACostlyReadIsAProblemWhereverTheBytesHide) {
  // Blank lines before a 0x1A are read on every frame all the same.
  const std::string hidden = Shipped() + std::string(117 * 1024, '\n') + "\x1A" + "rest";
  const std::optional<Finding> finding = Find(CheckKeyFile(hidden), FindingKind::kLargeRead);
  ASSERT_TRUE(finding.has_value());
  EXPECT_GE(finding->number, 117u * 1024);
  // After the 0x1A, nothing is read.
  EXPECT_TRUE(CheckKeyFile(Shipped() + "\x1A" + std::string(117 * 1024, ' ')).problems.empty());
}

TEST(KeyFileCheckTest, ASettingAfterTheEndOfFileByteIsNotLoaded) {
  const std::optional<Finding> finding =
      Find(CheckKeyFile("bEnableDisable: 120\n\x1A\nbForward: 87\n"), FindingKind::kNotSet);
  ASSERT_TRUE(finding.has_value());
  EXPECT_EQ(finding->cause, Cause::kAfterEnd);
}

TEST(KeyFileCheckTest, TextSavedWideIsNamed) {
  std::string wide = "\xFF\xFE";
  for (const char c : Shipped()) wide += std::string{c, '\0'};
  const std::optional<Finding> finding = Find(CheckKeyFile(wide), FindingKind::kWideText);
  ASSERT_TRUE(finding.has_value());
  EXPECT_EQ(finding->number, 2u);
}

// Every code a key may have: the verdict follows the code's row, so the table line and the verdict
// cannot disagree about a code.
TEST(KeyFileCheckTest, EveryCodeIsJudgedByItsRow) {
  for (std::int64_t code = -1; code <= 256; ++code) {
    SCOPED_TRACE(code);
    const KeyFileReport report =
        CheckKeyFile("bEnableDisable: 120\nbForward: " + std::to_string(code) + "\n");
    const KeyReach reach = KeyReachOf(code);
    const bool reached = reach != KeyReach::kNoKey && reach != KeyReach::kMouse;
    // On the toggle's own code, the toggle hides the key.
    EXPECT_EQ(report.problems.empty(), reached && code != 120);
  }
}

// Where the read limit cut the file, the line it cut is not judged, nor is a key called missing.
TEST(KeyFileCheckTest, TheLineTheReadLimitCutsIsNotJudged) {
  const KeyFileReport report = CheckKeyFile("bForward: 87\nbBackward: 8", true);
  for (const Finding& finding : report.findings) {
    EXPECT_NE(finding.kind, FindingKind::kNotSet);
    EXPECT_NE(finding.kind, FindingKind::kNoToggle);
  }
  const std::optional<Finding> stopped = Find(report, FindingKind::kReadStopped);
  ASSERT_TRUE(stopped.has_value());
  EXPECT_EQ(stopped->line, 2u);
}

// Findings that repeat on every line are shown a few times and counted; memory stays bounded.
TEST(KeyFileCheckTest, RepeatedFindingsAreCounted) {
  std::string file = "bEnableDisable: 120\n";
  for (int i = 0; i < 1000; ++i) file += "bForwad: 87\n";
  const KeyFileReport report = CheckKeyFile(file);
  const std::size_t kind = ClassOf(report.findings.front());
  EXPECT_EQ(report.moreOfClass[kind], 1000 - kShownPerKind);
  EXPECT_EQ(report.lastOfClass[kind], 1001u);
}

}  // namespace
}  // namespace airdrift::tools
