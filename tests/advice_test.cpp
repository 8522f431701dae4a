// Every piece of advice the checker gives, followed to the letter: applied to the file's bytes, the
// plug-in's own loader gives the key the code the line meant, and a fresh check finds no problem
// that was not there before. Run over the recorded key files and over generated ones, as a
// compiler's fix-it hints are tested by applying them and compiling again.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "key_binding_helpers.h"
#include "test_files.h"
#include "tools/airdrift-ini/advice.h"

namespace airdrift::tools {
namespace {

using test::KeyNamed;
using test::ReadFile;

bool Has(const KeyFileReport& report, const ProblemId& id) { return report.problems.contains(id); }

// Follows every piece of advice on `bytes` and checks the result; returns how many there were.
std::size_t FollowEveryAdvice(const std::string& bytes) {
  const KeyFileReport before = CheckKeyFile(bytes);
  const auto advice = ProvedAdvice(bytes, before);
  std::size_t followed = 0;
  for (std::size_t i = 0; i < advice.size(); ++i) {
    if (!advice[i]) continue;
    ++followed;
    const Finding& finding = before.findings[i];
    const std::string edited = Apply(bytes, *advice[i]);
    SCOPED_TRACE("advice on line " + std::to_string(finding.line) + " of:\n" + bytes +
                 "\nedited:\n" + edited);
    plugin::KeyBindings loaded;
    plugin::ParseKeyBindings(edited, loaded);
    const KeyFileReport after = CheckKeyFile(edited);
    if (finding.kind == FindingKind::kNotSet) {
      // A line set again is mended by keeping what the plug-in loads now.
      const std::int64_t meant =
          finding.cause == Cause::kSetAgain ? finding.laterCode : finding.code.value_or(-1);
      EXPECT_EQ(plugin::Field(loaded, finding.key), meant);
    }
    // Mended, unless another line just like it is left (two dead lines of one setting).
    if (finding.cause != Cause::kSetAgain) {
      EXPECT_FALSE(Has(after, IdOf(finding)));
    }
    for (const ProblemId& id : after.problems) {
      EXPECT_TRUE(Has(before, id)) << "a new problem of kind " << static_cast<int>(id.kind);
    }
  }
  return followed;
}

TEST(AdviceTest, EveryAdviceOnTheRecordedFilesHoldsWhenFollowed) {
  std::size_t followed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(AIRDRIFT_SOURCE_DIR) / "tests/reports")) {
    if (entry.path().extension() != ".ini") continue;
    SCOPED_TRACE(entry.path().filename().string());
    followed += FollowEveryAdvice(ReadFile(entry.path()));
  }
  EXPECT_GT(followed, 0u);
}

// Files put together from lines of every kind the rules speak of, in every order a seed gives.
TEST(AdviceTest, EveryAdviceOnGeneratedFilesHoldsWhenFollowed) {
  const std::vector<std::string> lines = {"bEnableDisable: 120",
                                          "bForward: 105",
                                          "bForward = 87",
                                          "bYawLeft: 100",
                                          "bForward: 65",
                                          "bBackward: 1O5",
                                          "bHandBrake: 32 was bForward",
                                          "; bPitchBack: 98",
                                          "bYew\xE2\x80\x8BRight: 102",
                                          "bPitchForward: 0x68",
                                          "bForward: 120",
                                          "bBackward: 8 7",
                                          "bHandBrake",
                                          "bYewLeft: 100",
                                          "Notes: none",
                                          "bPitchBack\r: 98",
                                          "bForward: 87\rbBackward: 83",
                                          "\x1A",
                                          "bForward: 87 bBackward: 83",
                                          "bBackward: W",
                                          "bEnableDisable: 144",
                                          "bYewRight: 12"};
  std::mt19937 random(2026);
  std::size_t followed = 0;
  for (int file = 0; file < 300; ++file) {
    std::string bytes = random() % 4 == 0 ? "\xEF\xBB\xBF" : "";
    const std::string end = random() % 2 == 0 ? "\r\n" : "\n";
    const std::size_t count = 1 + random() % 8;
    for (std::size_t i = 0; i < count; ++i) bytes += lines[random() % lines.size()] + end;
    followed += FollowEveryAdvice(bytes);
  }
  EXPECT_GT(followed, 100u);
}

// Advice that would change a key nobody asked to change, or give a code no key sends or another
// key holds, is not given: the finding states the facts alone.
TEST(AdviceTest, NoAdviceWhereNoneHolds) {
  const struct {
    std::string file;
    FindingKind kind;
  } cases[] = {
      // The shipped toggle code is bForward's here.
      {"bForward: 120\nbBackward: 99\n", FindingKind::kNoToggle},
      // No key sends 7, nor 10.
      {"bEnableDisable: 120\nbForward = 7\n", FindingKind::kNotSet},
      {"bEnableDisable: 120\nbForward: 1O\n", FindingKind::kNotSet},
      // Which number is meant is not known.
      {"bEnableDisable: 120\nbForward: 8 7\n", FindingKind::kNotSet},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const KeyFileReport report = CheckKeyFile(c.file);
    const auto advice = ProvedAdvice(c.file, report);
    bool found = false;
    for (std::size_t i = 0; i < report.findings.size(); ++i) {
      if (report.findings[i].kind != c.kind) continue;
      found = true;
      EXPECT_FALSE(advice[i].has_value());
    }
    EXPECT_TRUE(found);
  }
}

// The advice chosen is the one that keeps what the player sees: a line set again goes, which
// keeps what the game does now; a name cut by a lone CR is not "mended" by line ends that would
// unset it.
TEST(AdviceTest, ChosenAdviceKeepsWhatThePlayerSees) {
  const std::string three = "bEnableDisable: 120\nbForward: 65\nbForward: 66\nbForward: 67\n";
  const KeyFileReport report = CheckKeyFile(three);
  const auto advice = ProvedAdvice(three, report);
  ASSERT_FALSE(report.findings.empty());
  ASSERT_TRUE(advice[0].has_value());
  EXPECT_EQ(*advice[0], (Advice{{EditKind::kDelete, 2, {}}}));

  const std::string cut = "bEnableDisable: 120\nbForward\r: 87\n";
  const KeyFileReport cutReport = CheckKeyFile(cut);
  for (const auto& piece : ProvedAdvice(cut, cutReport)) {
    if (piece) {
      EXPECT_EQ(std::count(piece->begin(), piece->end(), Edit{EditKind::kLineEnds, 0, {}}), 0);
    }
  }

  // The line that wins reads as another code for the key: keeping what it loads is no mending.
  const std::string misread =
      "bEnableDisable: 120\nbForward: 105\nbHandBrake: 101 (was bForward: 105)\n";
  const KeyFileReport misreadReport = CheckKeyFile(misread);
  const auto misreadAdvice = ProvedAdvice(misread, misreadReport);
  ASSERT_EQ(misreadReport.findings.front().line, 2u);
  EXPECT_FALSE(misreadAdvice.front().has_value());

  const std::string mark =
      "\xEF\xBB\xBF"
      "bForward 87\nbEnableDisable: 120\n";
  const KeyFileReport markReport = CheckKeyFile(mark);
  const auto markAdvice = ProvedAdvice(mark, markReport);
  ASSERT_TRUE(markAdvice[0].has_value());
  EXPECT_EQ(*markAdvice[0], (Advice{{EditKind::kRewrite, 1, "bForward: 87"}}));
}

}  // namespace
}  // namespace airdrift::tools
