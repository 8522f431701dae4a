// The two command-line tools as a player or modder runs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include "test_files.h"

namespace {

using airdrift::test::kSource;
using airdrift::test::ReadFile;
using airdrift::test::RunCommand;

std::filesystem::path Temporary(const std::string& name, const std::string& content) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("airdrift-tools-test-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

TEST(AirdriftSim, TracePrintsTheExactTraceAndNothingElse) {
  const auto run = RunCommand(std::string(AIRDRIFT_SIM) + " --trace " +
                              (kSource / "scenarios" / "hand-brake.scenario").string());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, ReadFile(kSource / "tests" / "golden" / "hand-brake.trace"));
}

TEST(AirdriftSim, ReadableOutputShowsEventsMessagesAndDecodedNatives) {
  const auto run = RunCommand(std::string(AIRDRIFT_SIM) + " " +
                              (kSource / "scenarios" / "hand-brake.scenario").string());
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.out.find("frame 14 (tick 100224)\n  on screen: \"Airdrift_MK(Enable)\"\n"
                         "  SetVehicleOrientation(vehicle 2, pitch 10, roll 0, yaw 20, 0, 1); "
                         "SetVehicleForwardSpeed(vehicle 2, speed 1)\n"),
            std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("summary: 22 frames of 16 ms, 1 flight spell, 1 message shown\n"
                         "at the end: pitch 3, roll 0, yaw 23, speed 2;"),
            std::string::npos)
      << run.out;
}

TEST(AirdriftSim, DrawsTheFlight) {
  const auto svg = Temporary("flight.svg", "");
  const auto run = RunCommand(std::string(AIRDRIFT_SIM) + " --svg " + svg.string() + " " +
                              (kSource / "scenarios" / "demo.scenario").string());
  EXPECT_EQ(run.status, 0);
  const std::string picture = ReadFile(svg);
  EXPECT_TRUE(picture.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""));
  EXPECT_NE(picture.find("<polyline"), std::string::npos);
  std::filesystem::remove(svg);
}

TEST(AirdriftSim, RejectsAMalformedScenarioBeforeRunning) {
  const auto path = Temporary("bad.scenario", "frames 10\n\nat 3 key 87 sideways\n");
  const auto run = RunCommand(std::string(AIRDRIFT_SIM) + " " + path.string() + " 2>&1");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "airdrift-sim: " + path.string() +
                         ":3: expected 'at F key CODE down' or 'at F key CODE up'\n");
  std::filesystem::remove(path);
}

// A run that must stop before it starts: the scenario's text (written to a file that stands for
// SCENARIO in the arguments; nullptr writes none), the arguments, and a phrase of the message.
struct BadRun {
  const char* scenario;
  const char* arguments;
  const char* phrase;
};

void PrintTo(const BadRun& run, std::ostream* out) { *out << run.arguments << ": " << run.phrase; }

class AirdriftSimRefusesTest : public ::testing::TestWithParam<BadRun> {};

TEST_P(AirdriftSimRefusesTest, WithStatusTwoAndAMessageNamingTheFile) {
  const auto scenario =
      Temporary("refused.scenario", GetParam().scenario ? GetParam().scenario : "");
  if (GetParam().scenario == nullptr) std::filesystem::remove(scenario);
  std::string arguments = GetParam().arguments;
  const std::size_t at = arguments.find("SCENARIO");
  if (at != std::string::npos) arguments.replace(at, 8, scenario.string());
  const auto run = RunCommand("cd " + kSource.string() + " && " + AIRDRIFT_SIM + " " + arguments +
                              " 2>&1 >/dev/null");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.out.starts_with("airdrift-sim: ")) << run.out;
  EXPECT_NE(run.out.find(GetParam().phrase), std::string::npos) << run.out;
  std::filesystem::remove(scenario);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AirdriftSimRefusesTest,
    ::testing::Values(BadRun{nullptr, "scenarios", "scenarios: is a folder, not a file"},
                      BadRun{nullptr, "SCENARIO", "refused.scenario: No such file or directory"},
                      BadRun{"frames 1\nini-file /\n", "SCENARIO",
                             "refused.scenario:2: cannot read '/': is a folder"},
                      BadRun{"\xEF\xBB\xBF# hello\nframes 1\n", "SCENARIO",
                             "refused.scenario:1: the file starts with a UTF-8 byte-order mark"},
                      BadRun{
                          "frames 4294967296000000000000\n", "SCENARIO",
                          "refused.scenario:1: frames is out of range (0..18446744073709551615)"},
                      BadRun{"frames 1\n", "SCENARIO --svg", "--svg needs a file name"},
                      BadRun{"frames 1\n", "--svg --trace SCENARIO", "--svg needs a file name"},
                      BadRun{"frames 1\n", "--svg scenarios SCENARIO",
                             "cannot write scenarios: Is a directory"}));

TEST(AirdriftIni, ExplainsAFileAndSaysWhetherItIsFine) {
  const auto path = Temporary("Airdrift_MK.ini", "bEnableDisable: 117\nbForward: 87\n");
  const auto run = RunCommand(std::string(AIRDRIFT_INI) + " " + path.string());
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.out.starts_with("bEnableDisable 117  # F6\nbForward 87  # W\nbBackward unset\n"));
  std::filesystem::remove(path);
}

TEST(AirdriftIni, ReadsTheFileInTheCurrentFolderByDefault) {
  const auto folder = Temporary("folder", "").string() + "-dir";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/Airdrift_MK.ini") << "bEnableDisable: 117\nbForward: 87\nbBackward: 83\n"
                                                "bYewLeft: 65\nbYewRight: 68\nbPitchForward: 73\n"
                                                "bPitchBack: 75\nbHandBrake: 32\n";
  const auto run = RunCommand("cd " + folder + " && " + AIRDRIFT_INI);
  EXPECT_EQ(run.status, 0) << run.out;
  std::filesystem::remove_all(folder);
}

TEST(AirdriftIni, AFileThatCannotBeReadIsStatusTwo) {
  EXPECT_EQ(RunCommand(std::string(AIRDRIFT_INI) + " /no/such/file 2>/dev/null").status, 2);
  EXPECT_EQ(RunCommand(std::string(AIRDRIFT_INI) + " " + kSource.string() + " 2>/dev/null").status,
            2);
}

}  // namespace
