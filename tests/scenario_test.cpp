// Scenario files: every shipped scenario gives its recorded trace, and malformed files are
// rejected with the line at fault.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "golden_diff.h"
#include "host_helpers.h"
#include "sim/key_file_folder.h"
#include "sim/scenario_reader.h"
#include "test_files.h"

using namespace airdrift::plugin;

namespace airdrift::sim {
namespace {

using test::kSource;
using test::ReadFile;

class GoldenTraceTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTraceTest, GivesTheRecordedTrace) {
  const auto scenario = ReadScenarioFile(kSource / "scenarios" / (GetParam() + ".scenario"));
  const std::string expected = ReadFile(test::GoldenTrace(GetParam()));
  ASSERT_FALSE(expected.empty()) << "no recorded trace " << test::GoldenTrace(GetParam()) << "; "
                                 << test::kUpdateGolden;
  const std::string difference =
      test::GoldenDifference(GetParam(), test::RunTraced(scenario).trace);
  EXPECT_TRUE(difference.empty()) << difference;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GoldenTraceTest, ::testing::ValuesIn(test::ScenarioNames()),
                         [](const auto& caseInfo) { return test::TestName(caseInfo.param); });

TEST(ScenarioReader, ReadsEveryCommand) {
  const Scenario scenario = ParseScenario(
      "# comment\n\n  start-tick 0xFFFFFF00\nframe-ms 33\nplayer 7\nvehicle 0x80000000\n"
      "orientation 1.5 -2 3e1\nseat out\nini <<EOF\na\\r\\n\\t\\\\\\x1A\\xff\nEOF\n"
      "at 0 key 117 down\nat 0 keyboard 4294967295 65535 255 -1 -2147483648 2147483647 0\n"
      "at 1 seat in\nat 1 orientation 0 0 90\nat 2 in-vehicle-answers 0 1 0x10\n"
      "at 2 ini-none\nat 3 ini <<X\nbForward: 87\nX\nscript-start 2\nat 3 unload\nat 3 load\n"
      "at 3 script-restart\nframes 4\n",
      "s", ".");
  EXPECT_EQ(scenario.startTick, 0xFFFFFF00u);
  EXPECT_EQ(scenario.frameMs, 33u);
  EXPECT_EQ(scenario.player, 7u);
  EXPECT_EQ(scenario.vehicle, 0x80000000u);
  EXPECT_EQ(scenario.orientation.yaw, 30.0f);
  EXPECT_FALSE(scenario.seated);
  EXPECT_EQ(*scenario.ini, std::string("a\r\n\t\\\x1A\xff\n"));
  ASSERT_EQ(scenario.events.size(), 10u);
  EXPECT_EQ(scenario.events[1].keyboard.fifthValue, -2147483647 - 1);
  EXPECT_EQ(scenario.events[1].keyboard.secondValue, 65535);
  EXPECT_EQ(scenario.events[4].answers, (std::vector<std::uint32_t>{0, 1, 16}));
  EXPECT_EQ(scenario.events[5].kind, EventKind::kIniNone);
  EXPECT_EQ(scenario.events[6].bytes, "bForward: 87\n");
  EXPECT_EQ(scenario.scriptStart, 2u);
  EXPECT_EQ(scenario.events[7].kind, EventKind::kUnload);
  EXPECT_EQ(scenario.events[8].kind, EventKind::kLoad);
  EXPECT_EQ(scenario.events[9].kind, EventKind::kScriptRestart);
  EXPECT_EQ(scenario.frames, 4u);
}

struct Malformed {
  const char* text;
  std::size_t line;
  const char* message;
};

class MalformedScenarioTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedScenarioTest, IsRejectedWithItsLine) {
  try {
    ParseScenario(GetParam().text, "bad.scenario", ".");
    FAIL() << "accepted";
  } catch (const ScenarioError& error) {
    EXPECT_EQ(error.line(), GetParam().line);
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
        << error.what();
    EXPECT_TRUE(std::string(error.what())
                    .starts_with("bad.scenario:" + std::to_string(GetParam().line) + ": "));
  }
}

void PrintTo(const Malformed& m, std::ostream* out) { *out << m.message; }

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScenarioTest,
    ::testing::Values(
        Malformed{"", 0, "no 'frames N' line"}, Malformed{"frames 2\nframes 3\n", 2, "given twice"},
        Malformed{"frames x\n", 1, "must be a decimal or 0x hexadecimal number"},
        Malformed{"frames -1\n", 1, "frames is out of range (0..18446744073709551615)"},
        Malformed{"frames 18446744073709551616\n", 1, "out of range (0..18446744073709551615)"},
        Malformed{"frames 0x\n", 1, "must be a decimal"},
        Malformed{"\xEF\xBB\xBF"
                  "frames 1\n",
                  1, "byte-order mark"},
        Malformed{"frame-ms 0\nframes 1\n", 1, "at least 1"},
        Malformed{"start-tick 4294967296\nframes 1\n", 1,
                  "start tick is out of range (0..4294967295)"},
        Malformed{"fly away\nframes 1\n", 1, "unknown command 'fly'"},
        Malformed{"frames 1\n\nat 0 key 87 sideways\n", 3, "at F key CODE down"},
        Malformed{"frames 1\nat 0 jump\n", 2, "unknown event 'jump'"},
        Malformed{"frames 2\nat 2 key 87 down\n", 2, "past the last frame"},
        Malformed{"frames 1\nat 0 keyboard 1 65536 0 0 0 0 0\n", 2, "secondValue is out of range"},
        Malformed{"frames 1\nat 0 keyboard 1 1 0 0 2147483648 0 0\n", 2,
                  "fifthValue is out of range"},
        Malformed{"frames 1\nat 0 keyboard 1 1 0 0 0 -2147483649 0\n", 2,
                  "sixthValue is out of range (-2147483648..2147483647)"},
        Malformed{"orientation 1 2\nframes 1\n", 1, "orientation P R Y"},
        Malformed{"orientation 1 nan 3\nframes 1\n", 1, "roll must be a decimal number"},
        Malformed{"orientation 1e39 0 0\nframes 1\n", 1,
                  "pitch is out of range: a 32-bit float goes up"},
        Malformed{"orientation 0 0 -1e-50\nframes 1\n", 1,
                  "yaw is out of range: a 32-bit float holds"},
        Malformed{"seat maybe\nframes 1\n", 1, "'in' or 'out'"},
        Malformed{"frames 1\nini <<END\nbForward: 1\n", 2, "is not closed"},
        Malformed{"frames 1\nini <<END\n\\q\nEND\n", 3, "unknown escape"},
        Malformed{"frames 1\nini <<END\n\\x4\nEND\n", 3, "two hexadecimal digits"},
        Malformed{"frames 1\nini-file does/not/exist.ini\n", 2,
                  "cannot read 'does/not/exist.ini': No such file or directory"},
        Malformed{"frames 1\nat 0 ini-file .\n", 2, "cannot read '.': is a folder, not a file"},
        Malformed{"frames 1\nat 0 in-vehicle-answers\n", 2, "in-vehicle-answers V"},
        Malformed{"script-start 5\nframes 5\n", 1, "past the last frame"},
        Malformed{"frames 5\nat 1 unload now\n", 2, "'unload' takes nothing more"},
        Malformed{"frames 5\nat 2 load\n", 2, "'load' while the plug-in is loaded"},
        Malformed{"frames 5\nat 1 unload\nat 3 unload\n", 3, "'unload' while the plug-in is not"},
        // Frame order first: the restart at frame 3 comes after the unload at frame 1.
        Malformed{"frames 5\nat 3 script-restart\nat 1 unload\n", 2,
                  "'script-restart' while the plug-in is not loaded"},
        // File order within a frame.
        Malformed{"frames 5\nat 2 load\nat 2 unload\n", 2, "'load' while"}));

// One large key file named on many lines would otherwise be held once per line: the reads add up
// to 16 MiB at most.
TEST(ScenarioReader, KeyFilesReadAddUpTo16MiBAtMost) {
  const KeyFileFolder files;
  const std::filesystem::path& folder = files.path();
  constexpr std::size_t kHalf = 8u << 20;
  std::ofstream(folder / "half.ini", std::ios::binary) << std::string(kHalf, ' ');
  std::ofstream(folder / "more.ini", std::ios::binary) << std::string(kHalf + 1, ' ');
  EXPECT_NO_THROW(
      ParseScenario("ini-file half.ini\nat 0 ini-file half.ini\nframes 1\n", "s", folder));
  try {
    ParseScenario("frames 1\nini-file half.ini\nat 0 ini-file more.ini\nat 0 ini-none\n", "s",
                  folder);
    ADD_FAILURE() << "accepted";
  } catch (const ScenarioError& error) {
    EXPECT_EQ(error.line(), 3u);
    EXPECT_NE(std::string(error.what()).find("add up to more than 16 MiB"), std::string::npos)
        << error.what();
  }
}

TEST(ScenarioReader, TakesTheHookEventsInFrameOrderThenFileOrder) {
  for (const char* text :
       {"frames 5\nat 4 load\nat 2 unload\n", "frames 5\nat 2 unload\nat 2 load\n",
        "frames 5\nat 3 load\nat 1 unload\nat 3 script-restart\n"}) {
    EXPECT_NO_THROW(ParseScenario(text, "s", ".")) << text;
  }
}

}  // namespace
}  // namespace airdrift::sim
