// The two command-line tools as a player or modder runs them.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstring>
#include <map>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "frame_timing.h"
#include "golden_diff.h"
#include "key_binding_helpers.h"
#include "sim/scenario_reader.h"
#include "test_files.h"

namespace {

using airdrift::test::kSource;
using airdrift::test::PrivateFolder;
using airdrift::test::ReadFile;
using airdrift::test::RunCommand;
using airdrift::test::TemporaryPath;
using airdrift::test::Unwrapped;

std::filesystem::path Temporary(const std::string& name, const std::string& content) {
  const auto path = TemporaryPath(name);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// Whether the tool printed scenario `name`'s recorded trace; where not, the difference decoded as
// a failing golden test shows it.
::testing::AssertionResult IsRecordedTrace(const std::string& out, const std::string& name) {
  const std::string difference = airdrift::test::GoldenDifference(name, out);
  if (difference.empty()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << difference;
}

// Whether `text` holds `piece`. Where not, says so in a few lines, not with the whole output (a
// picture is tens of kilobytes): the piece, and the text around the longest start of it that is
// there, which is most often where the difference lies.
::testing::AssertionResult Holds(const std::string& text, const std::string& piece) {
  if (text.find(piece) != std::string::npos) return ::testing::AssertionSuccess();
  auto failure = ::testing::AssertionFailure() << "missing from the " << text.size() << " bytes:\n"
                                               << piece;
  for (std::size_t length = piece.size(); length-- > 0;) {
    const std::size_t at = text.find(piece.substr(0, length));
    if (length == 0 || at == std::string::npos) continue;
    constexpr std::size_t kAround = 40;
    const std::size_t from = at > kAround ? at - kAround : 0;
    return failure << "\nits first " << length << " bytes are there, in:\n"
                   << text.substr(from, at - from + length + kAround);
  }
  return failure << "\nnot even its first byte is there";
}

// The frames a shipped scenario runs, as its own `frames` line says.
std::uint64_t FramesOf(const std::string& scenario) {
  return airdrift::sim::ReadScenarioFile(kSource / "scenarios" / (scenario + ".scenario")).frames;
}

TEST(AirdriftSim, TracePrintsTheExactTraceAndNothingElse) {
  const auto run = RunCommand(std::string(AIRDRIFT_SIM) + " --trace " +
                              (kSource / "scenarios" / "hand-brake.scenario").string());
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(IsRecordedTrace(run.out, "hand-brake"));
}

TEST(AirdriftSim, ReadableOutputShowsEventsMessagesAndDecodedNatives) {
  const auto run = RunCommand(std::string(AIRDRIFT_SIM) + " " +
                              (kSource / "scenarios" / "hand-brake.scenario").string());
  EXPECT_EQ(run.status, 0);
  // The scenario presses the toggle in frame 1.
  constexpr std::uint64_t kFirstFlightFrame = airdrift::test::SwitchFrame(1);
  EXPECT_TRUE(Holds(run.out, "frame " + std::to_string(kFirstFlightFrame) + " (tick " +
                                 std::to_string(airdrift::test::TickOfFrame(kFirstFlightFrame)) +
                                 ")\n  on screen: \"Airdrift_MK(Enable)\"\n"
                                 "  SetVehicleOrientation(vehicle 2, pitch 10, roll 0, yaw 20, 0, "
                                 "1); SetVehicleForwardSpeed(vehicle 2, speed 1)\n"));
  EXPECT_TRUE(Holds(run.out, "summary: " + std::to_string(FramesOf("hand-brake")) + " frames of " +
                                 std::to_string(airdrift::test::kDefaultFrameMs) +
                                 " ms, 1 flight spell, 1 message shown\n"
                                 "at the end: pitch 3, roll 0, yaw 23, speed 2;"));
}

using Names = std::vector<std::string>;

TEST(AirdriftSim, DrawsTheFlightInPlaceOfAnOlderPicture) {
  const PrivateFolder folder("draws");
  std::ofstream(folder / "flight.svg") << "an older picture";
  const auto run = RunCommand(std::string(AIRDRIFT_SIM) + " --svg " + (folder / "flight.svg") +
                              " " + (kSource / "scenarios" / "demo.scenario").string());
  EXPECT_EQ(run.status, 0);
  const std::string picture = ReadFile(folder / "flight.svg");
  EXPECT_TRUE(picture.starts_with("<svg xmlns=\"http://www.w3.org/2000/svg\""))
      << picture.substr(0, 80);
  EXPECT_TRUE(Holds(picture, "<polyline"));
  // The same count of frames as the scenario's and the report's, though the path holds one point
  // more (the state after the last frame).
  EXPECT_TRUE(Holds(picture, "; " + std::to_string(FramesOf("demo")) + " frames of " +
                                 std::to_string(airdrift::test::kDefaultFrameMs) + " ms<"));
  EXPECT_EQ(folder.Names(), Names{"flight.svg"});  // nothing left beside it
}

// As the shell's `>` does: the file a link leads to is drawn, and made if it is not there.
TEST(AirdriftSim, DrawsWhereALinkLeadsLeavingTheLink) {
  const PrivateFolder folder("draws-link");
  std::ofstream(folder / "flight.svg") << "an older picture";
  std::filesystem::create_directory(folder / "links");
  for (const std::string name : {"flight.svg", "new.svg"}) {
    SCOPED_TRACE(name);
    std::filesystem::create_symlink("../" + name, folder / ("links/" + name));
    const auto run =
        RunCommand(std::string(AIRDRIFT_SIM) + " --svg " + (folder / ("links/" + name)) + " " +
                   (kSource / "scenarios" / "hand-brake.scenario").string());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder / ("links/" + name)));
    EXPECT_TRUE(ReadFile(folder / name).starts_with("<svg "));
  }
  EXPECT_EQ(folder.Names(), (Names{"flight.svg", "links", "new.svg"}));
}

TEST(AirdriftSim, DrawsIntoWhatIsNotAFileInPlace) {
  const auto run = RunCommand(std::string(AIRDRIFT_SIM) + " --trace --svg /dev/stdout " +
                              (kSource / "scenarios" / "hand-brake.scenario").string());
  EXPECT_EQ(run.status, 0);
  // The trace, then the picture.
  const std::size_t picture = run.out.find("<svg ");
  ASSERT_NE(picture, std::string::npos) << "no picture";
  EXPECT_TRUE(IsRecordedTrace(run.out.substr(0, picture), "hand-brake"));
}

// A picture drawn to the file that the tool's own output or error is sent to follows what was
// written there, as a terminal would show both; it never replaces the file.
TEST(AirdriftSim, DrawsToItsOwnRedirectedOutputAfterWhatIsThere) {
  const PrivateFolder folder("own-output");
  const std::string demo = (kSource / "scenarios" / "demo.scenario").string();
  const std::string report = RunCommand(std::string(AIRDRIFT_SIM) + " " + demo).out;
  ASSERT_EQ(RunCommand(std::string(AIRDRIFT_SIM) + " --svg " + (folder / "alone.svg") + " " + demo +
                       " >/dev/null")
                .status,
            0);
  const std::string picture = ReadFile(folder / "alone.svg");
  const std::string log = folder / "log.txt";
  const std::string earlier = "an earlier run's log\n";
  struct Case {
    std::string svg;
    std::string redirections;
    std::string expected;  // in the log afterwards
  };
  const Case cases[] = {{"/dev/stdout", ">>" + log, earlier + report + picture},
                        {"/dev/stdout", ">" + log, report + picture},
                        {log, ">>" + log, earlier + report + picture},
                        {"/dev/stderr", ">/dev/null 2>>" + log, earlier + picture},
                        {"/dev/stdout", ">>" + log + " 2>&1", earlier + report + picture}};
  for (const auto& [svg, redirections, expected] : cases) {
    SCOPED_TRACE(svg + " " + redirections);
    std::ofstream(log, std::ios::binary) << earlier;
    const auto run =
        RunCommand(std::string(AIRDRIFT_SIM) + " --svg " + svg + " " + demo + " " + redirections);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(ReadFile(log) == expected) << ReadFile(log).substr(0, 200);
    EXPECT_EQ(folder.Names(), (Names{"alone.svg", "log.txt"}));
  }
}

TEST(AirdriftSim, ARunThatStopsKeepsTheOlderPictureAndSaysWhy) {
  const PrivateFolder folder("stopped");
  std::ofstream(folder / "stopped.svg") << "an older picture";
  const auto run = RunCommand("TMPDIR=/no/such/folder " + std::string(AIRDRIFT_SIM) + " --svg " +
                              (folder / "stopped.svg") + " " +
                              (kSource / "scenarios" / "demo.scenario").string() + " 2>&1");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("airdrift-sim: the run stopped: the temporary folder /no/such/folder "
                         "(from TMPDIR) cannot be used"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(ReadFile(folder / "stopped.svg"), "an older picture");
  EXPECT_EQ(folder.Names(), Names{"stopped.svg"});
}

// A scenario that flies for `frames` frames, with a key file in the run's folder.
std::string Flight(const std::string& frames) {
  return "ini <<END\nbEnableDisable: 120\nbForward: 87\nEND\n"
         "at 0 key 120 down\nat 20 key 87 down\nframes " +
         frames + "\n";
}
// One that runs until it is stopped.
const std::string kEndlessFlight = Flight("2000000000");

// Where one run of airdrift-sim keeps what it makes: its temporary folder (TMPDIR), its picture
// (over an older one) and the messages it leaves.
struct RunPlaces {
  PrivateFolder temporary{"places-tmp"};
  PrivateFolder pictures{"places-svg"};
  std::string scenario;

  explicit RunPlaces(const std::string& text = kEndlessFlight)
      : scenario(Temporary("places.scenario", text).string()) {
    std::ofstream(pictures / "flight.svg") << "an older picture";
  }
  ~RunPlaces() { std::filesystem::remove(scenario); }
  // The tool's command line, with these places.
  std::string Command(const std::string& options) const {
    return "env TMPDIR=" + temporary.path().string() + " " + AIRDRIFT_SIM + " " + options +
           " --svg " + (pictures / "flight.svg") + " " + scenario;
  }
  // Nothing left: no run folder, and the older picture as it was, alone.
  void ExpectClean() const {
    EXPECT_EQ(temporary.Names(), Names{});
    EXPECT_EQ(pictures.Names(), Names{"flight.svg"});
    EXPECT_EQ(ReadFile(pictures.path() / "flight.svg"), "an older picture");
  }
};

// One frame of as many key file edits as the largest scenario (16 MiB) holds: tens of seconds of
// them on a fast machine, after a frame 0 that makes the run's folder.
std::string CrowdedFrame() {
  std::string text = "ini <<END\nbEnableDisable: 120\nEND\nframes 2\n";
  const std::string edit = "at 1 ini <<E\nE\n";
  while (text.size() + edit.size() <= (16u << 20)) text += edit;
  return text;
}

// How a stop signal is sent: once, or twice at once (as timeout(1) does, to the tool and to its
// process group); while the tool flies from frame to frame, or amid one frame's events.
struct StopCase {
  int signal;
  int times;
  bool amidEvents = false;
};
void PrintTo(const StopCase& c, std::ostream* out) {
  *out << strsignal(c.signal) << " x" << c.times << (c.amidEvents ? " amid events" : "");
}

class AirdriftSimStoppedBy : public ::testing::TestWithParam<StopCase> {};

TEST_P(AirdriftSimStoppedBy, CleansUpAndEndsByTheSignal) {
  const int signal = GetParam().signal;
  const RunPlaces places(GetParam().amidEvents ? CrowdedFrame() : kEndlessFlight);
  const std::string command = "exec " + places.Command("--trace") + " >/dev/null";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    std::signal(signal, SIG_DFL);  // not ignored, whatever this test was started from
    execl("/bin/sh", "sh", "-c", command.c_str(), nullptr);
    _exit(127);
  }
  // Stopped once it is flying: its run folder has been made (after 16 MiB are read, which a
  // sanitizer makes slow).
  using std::chrono::steady_clock;
  const auto flying = steady_clock::now() + std::chrono::seconds(30);
  while (places.temporary.Names().empty() && steady_clock::now() < flying) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(places.temporary.Names().size(), 1u);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  // Twice at once, as timeout(1) does (stop_signals_test holds the rule itself, deterministically).
  for (int i = 0; i < GetParam().times; ++i) kill(pid, signal);
  const auto deadline = steady_clock::now() + std::chrono::seconds(20);
  int status = 0;
  while (waitpid(pid, &status, WNOHANG) == 0 && steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (waitpid(pid, &status, WNOHANG) == 0) {
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    FAIL() << "still running after the signal";
  }
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
  places.ExpectClean();
}

INSTANTIATE_TEST_SUITE_P(Signals, AirdriftSimStoppedBy,
                         ::testing::Values(StopCase{SIGINT, 1}, StopCase{SIGTERM, 1},
                                           StopCase{SIGHUP, 1}, StopCase{SIGINT, 2},
                                           StopCase{SIGTERM, 2}, StopCase{SIGTERM, 1, true}),
                         [](const auto& c) {
                           return std::string(strsignal(c.param.signal)) +
                                  (c.param.times == 1 ? "" : "Twice") +
                                  (c.param.amidEvents ? "AmidAFramesEvents" : "");
                         });

TEST(AirdriftSim, AReaderThatGoesAwayEndsItQuietlyBySigpipe) {
  const RunPlaces places(Flight("1000000"));  // long enough to outlast the reader
  const PrivateFolder status("pipe-status");
  const auto run = RunCommand("{ " + places.Command("--trace") + " 2>" + (status / "err") +
                              "; echo $? >" + (status / "status") + "; } | head -c1");
  EXPECT_EQ(run.out, "l");  // the trace's first byte
  EXPECT_EQ(ReadFile(status.path() / "status"), std::to_string(128 + SIGPIPE) + "\n");
  EXPECT_EQ(ReadFile(status.path() / "err"), "");
  places.ExpectClean();
}

TEST(AirdriftSim, OutputThatCannotBeWrittenIsStatusTwo) {
  const std::string demo = ReadFile(kSource / "scenarios" / "demo.scenario");
  // Found when the output is written at the end, or while the run goes on.
  const std::pair<std::string, const char*> cases[] = {
      {demo, "--trace"}, {demo, ""}, {Flight("1000000"), "--trace"}};
  for (const auto& [scenario, options] : cases) {
    SCOPED_TRACE(options + (" " + scenario.substr(scenario.rfind("frames"))));
    const RunPlaces places(scenario);
    const auto run = RunCommand(places.Command(options) + " 2>&1 >/dev/full");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "airdrift-sim: cannot write the output: No space left on device\n");
    places.ExpectClean();
  }
}

// With standard input closed too, the picture's file would otherwise take the output's number.
TEST(AirdriftSim, AClosedOutputIsStatusTwo) {
  const RunPlaces places(ReadFile(kSource / "scenarios" / "demo.scenario"));
  for (const char* closed : {" >&-", " <&- >&-"}) {
    SCOPED_TRACE(closed);
    const auto run = RunCommand(places.Command("--trace") + " 2>&1" + closed);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "airdrift-sim: cannot write the output: Bad file descriptor\n");
    places.ExpectClean();
  }
}

TEST(AirdriftSim, RunsFromACurrentFolderThatWasDeleted) {
  const PrivateFolder folder("deleted-cwd");
  const std::string gone = folder / "gone";
  const auto run = RunCommand("mkdir " + gone + " && cd " + gone + " && rmdir " + gone + " && " +
                              AIRDRIFT_SIM + " --trace --svg " + (folder / "flight.svg") + " " +
                              (kSource / "scenarios" / "file-edits.scenario").string());
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(IsRecordedTrace(run.out, "file-edits"));
  EXPECT_TRUE(ReadFile(folder / "flight.svg").starts_with("<svg "));
}

TEST(AirdriftSim, RefusesToDrawOverAFileItReads) {
  const PrivateFolder folder("own-files");
  const std::string scenario = "ini-file keys.ini\nat 1 ini-file keys.ini\nframes 3\n";
  const std::string keys = "bEnableDisable: 120\n";
  std::ofstream(folder / "a.scenario") << scenario;
  std::ofstream(folder / "keys.ini") << keys;
  std::filesystem::create_hard_link(folder / "a.scenario", folder / "hard.link");
  std::filesystem::create_symlink(folder / "keys.ini", folder / "soft.link");
  const std::string ownName = " is the scenario itself; give the picture a name of its own\n";
  const std::string keyFile =
      " is the key file this line reads; give the picture a name of its own\n";
  // The picture's name, and what the message says after "airdrift-sim: "
  const std::pair<std::string, std::string> cases[] = {
      {folder / "a.scenario", "--svg " + (folder / "a.scenario") + ownName},
      {folder / "hard.link", "--svg " + (folder / "hard.link") + ownName},
      {folder / "keys.ini", folder / "a.scenario:1: --svg " + (folder / "keys.ini") + keyFile},
      {folder / "./keys.ini", folder / "a.scenario:1: --svg " + (folder / "./keys.ini") + keyFile},
      {folder / "soft.link", folder / "a.scenario:1: --svg " + (folder / "soft.link") + keyFile}};
  for (const auto& [svg, message] : cases) {
    SCOPED_TRACE(svg);
    const auto run = RunCommand(std::string(AIRDRIFT_SIM) + " --svg " + svg + " " +
                                (folder / "a.scenario") + " 2>&1");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "airdrift-sim: " + message);
    EXPECT_EQ(ReadFile(folder / "a.scenario"), scenario);
    EXPECT_EQ(ReadFile(folder / "keys.ini"), keys);
  }
}

// What a picture's name and its folder may be: a name as long as the folder takes, one that
// starts with '-' (after --svg, a name is a name), the older picture's permissions, the current
// folder as the temporary folder.
TEST(AirdriftSim, DrawsToAnyNameKeepingThePermissions) {
  const PrivateFolder folder("any-name");
  const std::string longName = std::string(NAME_MAX - 4, 'p') + ".svg";
  for (const std::string& name : {longName, std::string("-f.svg")}) {
    SCOPED_TRACE(name);
    std::ofstream(folder / name) << "an older picture";
    std::filesystem::permissions(folder / name, std::filesystem::perms(0640));
    const auto run =
        RunCommand("cd " + folder.path().string() + " && TMPDIR=. " + AIRDRIFT_SIM + " --svg " +
                   name + " " + (kSource / "scenarios" / "num-lock-off.scenario").string());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(ReadFile(folder / name).starts_with("<svg "));
    EXPECT_EQ(std::filesystem::status(folder / name).permissions(), std::filesystem::perms(0640));
  }
  EXPECT_EQ(folder.Names(), (Names{"-f.svg", longName}));
}

// What the system refuses the shell's `>` it refuses the picture, before anything runs (nothing
// is printed), naming why, and the older picture stays as it was. Root may write any file: as
// root, the tool runs as the unprivileged user "nobody", and another user's picture is root's.
TEST(AirdriftSim, RefusesAProtectedPictureBeforeTheRun) {
  const bool root = ::geteuid() == 0;
  if (root && RunCommand("setpriv --version >/dev/null 2>&1").status != 0) {
    GTEST_SKIP() << "root may write any file, and setpriv is not there to be another user";
  }
  const std::string runner =
      root ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : std::string();
  const uid_t runnerId = root ? 65534 : ::geteuid();
  const PrivateFolder folder("protected");
  using std::filesystem::perms;
  std::filesystem::permissions(folder.path(), perms(0755));
  std::ofstream(folder / "a.scenario") << "frames 1\n";
  // Each folder: its mode, whether the runner owns it and its picture (absent: no picture), what
  // the message says after the name given, and a link given in place of the picture (if any).
  struct Case {
    std::string folder;
    perms folderMode;
    perms pictureMode;
    bool runnersOwn;
    std::string why;
    std::string link = "";
  };
  const std::string denied = " (" + std::string(std::strerror(EACCES)) + ")";
  std::vector<Case> cases = {
      {"own", perms(0755), perms(0444), true,
       "the file is write-protected" + denied +
           "; make it writable or give the picture another name"},
      {"read-only", perms(0555), perms::unknown, true,
       "the folder read-only is write-protected, so no file can be made in it" + denied},
      {"linked", perms(0555), perms::unknown, true,
       "it leads to linked/pic.svg, and the folder linked is write-protected, so no file can be "
       "made in it" +
           denied,
       "link.svg"},
      {"closed", perms(0600), perms::unknown, true,
       "the folder closed may not be entered" + denied}};
  if (root) {  // only root can make another user's file
    cases.push_back({"shared", perms(01777), perms(0644), false,
                     "it is another user's file, which you may not write" + denied +
                         "; give the picture another name"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string picture = folder / (c.folder + "/pic.svg");
    std::filesystem::create_directory(folder / c.folder);
    if (c.pictureMode != perms::unknown) {
      std::ofstream(picture) << "an older picture";
      std::filesystem::permissions(picture, c.pictureMode);
    }
    for (const std::string& own : {picture, folder / c.folder}) {
      if (c.runnersOwn && std::filesystem::exists(own)) {
        ASSERT_EQ(::chown(own.c_str(), runnerId, -1), 0);
      }
    }
    std::filesystem::permissions(folder / c.folder, c.folderMode);
    const std::string name = c.link.empty() ? c.folder + "/pic.svg" : c.link;
    if (!c.link.empty()) std::filesystem::create_symlink(c.folder + "/pic.svg", folder / c.link);
    const auto run = RunCommand("cd " + folder.path().string() + " && " + runner + AIRDRIFT_SIM +
                                " --trace --svg " + name + " a.scenario 2>&1");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "airdrift-sim: cannot write " + name + ": " + c.why + "\n");
    EXPECT_EQ(ReadFile(picture), c.pictureMode == perms::unknown ? "" : "an older picture");
    std::filesystem::permissions(folder / c.folder, perms(0755));
  }
}

// The shell's `>` waits for a pipe's reader; stopped meanwhile, the tool ends by the signal and
// says nothing.
TEST(AirdriftSim, AStopWhileItWaitsForAPipesReaderEndsItQuietly) {
  const PrivateFolder folder("pipe");
  ASSERT_EQ(::mkfifo((folder / "flight.svg").c_str(), 0600), 0);
  const auto run =
      RunCommand("timeout --preserve-status -s TERM 1 " + std::string(AIRDRIFT_SIM) + " --svg " +
                 (folder / "flight.svg") + " " +
                 (kSource / "scenarios" / "demo.scenario").string() + " 2>&1; echo status $?");
  EXPECT_EQ(run.out, "status " + std::to_string(128 + SIGTERM) + "\n");
}

TEST(AirdriftSim, EscapesThePathOfATemporaryFolderItCannotUse) {
  const PrivateFolder folder("tmp-escaped");
  std::filesystem::create_directory_symlink("/proc", folder / "\x1B[2J");  // takes no folder
  const auto run =
      RunCommand("TMPDIR='" + (folder / "\x1B[2J") + "' " + AIRDRIFT_SIM + " " +
                 (kSource / "scenarios" / "num-lock-off.scenario").string() + " 2>&1 >/dev/null");
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(run.out.starts_with(
      "airdrift-sim: the run stopped: cannot make the run's folder in " + (folder / "\\x1B[2J: ")))
      << run.out;
}

// A relative TMPDIR still leads to the same folder once the run has made its own folder current.
TEST(AirdriftSim, TakesARelativeTemporaryFolder) {
  const PrivateFolder folder("relative-tmp");
  std::filesystem::create_directory(folder / "tmp");
  for (const std::string tmpdir : {"tmp", "."}) {
    SCOPED_TRACE(tmpdir);
    const auto run =
        RunCommand("cd " + folder.path().string() + " && TMPDIR=" + tmpdir + " " + AIRDRIFT_SIM +
                   " --trace " + (kSource / "scenarios" / "num-lock-off.scenario").string());
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(IsRecordedTrace(run.out, "num-lock-off"));
    EXPECT_EQ(folder.Names(), Names{"tmp"});
  }
}

TEST(AirdriftSim, RejectsAMalformedScenarioBeforeRunning) {
  const auto path = Temporary("bad.scenario", "frames 10\n\nat 3 key 87 sideways\n");
  const auto run = RunCommand(std::string(AIRDRIFT_SIM) + " " + path.string() + " 2>&1");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out,
            "airdrift-sim: " + path.string() + ":3: a key goes 'down' or 'up', not 'sideways'\n");
  std::filesystem::remove(path);
}

// Sanitizers reserve far more address space than any limit below would leave them.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define AIRDRIFT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define AIRDRIFT_SANITIZED 1
#endif
#endif

TEST(AirdriftSim, AScenarioTooLargeForTheMemoryAtHandEndsWithAMessageNotAnAbort) {
#ifdef AIRDRIFT_SANITIZED
  GTEST_SKIP() << "an address-space limit does not suit a sanitizer";
#endif
  // 40 MB of address space: enough for a shipped scenario, too little for 15 MiB of scenario text.
  const std::string limited = "ulimit -v 40000; " + std::string(AIRDRIFT_SIM) + " ";
  EXPECT_EQ(RunCommand(limited + (kSource / "scenarios" / "hand-brake.scenario").string()).status,
            0);
  std::string text = "frames 1\n";
  while (text.size() < (15u << 20)) text += "at 0 seat in\n";
  const auto path = Temporary("large.scenario", text);
  const auto run = RunCommand(limited + path.string() + " 2>&1 >/dev/null");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "airdrift-sim: there is not enough memory for this scenario\n");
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
    ::testing::Values(
        BadRun{nullptr, "scenarios", "scenarios: is a folder, not a file"},
        BadRun{nullptr, "SCENARIO", "refused.scenario: No such file or directory"},
        BadRun{nullptr, "'gone\x1B[31m.scenario'",
               "gone\\x1B[31m.scenario: No such file or directory"},
        BadRun{"frames 1\n", "SCENARIO '\x1B[2J'", "unexpected argument '\\x1B[2J'"},
        BadRun{nullptr, "-- --trace", "--trace: No such file or directory"},
        BadRun{"frames 1\n", "-- SCENARIO --trace", "unexpected argument '--trace'"},
        BadRun{"frames 1\n", "--svg '/nowhere/\x1B[2J.svg' SCENARIO",
               "cannot write /nowhere/\\x1B[2J.svg: the folder /nowhere is not there"},
        BadRun{"frames 1\nini-file /\n", "SCENARIO",
               "refused.scenario:2: cannot read '/': is a folder"},
        BadRun{"\xEF\xBB\xBF# hello\nframes 1\n", "SCENARIO",
               "refused.scenario:1: the file starts with a UTF-8 byte-order mark"},
        BadRun{"frames 4294967296000000000000\n", "SCENARIO",
               "refused.scenario:1: frames is out of range (0..18446744073709551615)"},
        BadRun{"frames 1\n", "SCENARIO --svg", "--svg needs a file name"},
        BadRun{"frames 1\n", "--svg '' SCENARIO", "--svg needs a file name"},
        BadRun{"frames 1\n", "--svg scenarios SCENARIO",
               "--svg scenarios names a folder; give the picture a file name, such as "
               "scenarios/flight.svg"},
        BadRun{"frames 1\n", "--svg nowhere/ SCENARIO",
               "--svg nowhere/ names a folder; give the picture a file name, such as "
               "nowhere/flight.svg"},
        BadRun{"frames 1\n", "--svg /nowhere/a.svg --svg /nowhere/b.svg SCENARIO",
               "--svg is given twice (/nowhere/a.svg, /nowhere/b.svg)"},
        BadRun{"frames 1\nini-file a\x1B.ini\n", "SCENARIO",
               ":2: cannot read 'a\\x1B.ini' (tried /"}));

const std::string kShippedIni = ReadFile(kSource / "package" / "Airdrift_MK.ini");

// A game folder as a player sets it up: the files to make in it, relative to it.
struct FolderCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string argument;  // relative to the folder; empty: run with no argument
  int status;
  std::vector<std::string> must;
  std::vector<std::string> mustNot;
};

const FolderCase kFolderCases[] = {
    {"ShippedFileBesideThePlugin",
     {{"Airdrift_MK.ini", kShippedIni}, {"Airdrift_MK.asi", ""}, {"ScriptHookV.dll", ""}},
     "",
     0,
     {"Checking FOLDER/Airdrift_MK.ini\n",
      "works as written. This file is fine."},
     {"note: Airdrift_MK.asi", "note: ScriptHookV.dll"}},
    {"OnlyATxtFile",
     {{"Airdrift_MK.ini.txt", kShippedIni}},
     "",
     2,
     {"Looking in FOLDER\n\n",
      "there is no Airdrift_MK.ini in this folder, but Airdrift_MK.ini.txt (Explorer, hiding file "
      "endings, shows it as \"Airdrift_MK.ini\") sets keys",
      "rename it to exactly Airdrift_MK.ini", "Verdict: no key file was checked"},
     {}},
    {"OnlyAnIniNamedTxt",
     {{"Airdrift_MK.txt", kShippedIni}},
     "",
     2,
     {"but Airdrift_MK.txt (Explorer, hiding file endings"},
     {}},
    {"OtherLetterCase",
     {{"airdrift_mk.INI", kShippedIni}},
     "",
     2,
     {"but airdrift_mk.INI sets keys. The plug-in reads only Airdrift_MK.ini: rename it to exactly "
      "Airdrift_MK.ini"},
     {}},
    {"FileInScripts",
     {{"scripts/Airdrift_MK.ini", kShippedIni}, {"scripts/Airdrift_MK.asi", ""}},
     "",
     2,
     {"but scripts/Airdrift_MK.ini sets keys", "move it up into FOLDERNAME."},
     {}},
    {"CheckedInsideScripts",
     {{"scripts/Airdrift_MK.ini", kShippedIni}, {"scripts/Airdrift_MK.asi", ""}},
     "scripts",
     1,
     {"this file is in the scripts folder, where the plug-in does not look",
      "Move this file up into FOLDERNAME", "Verdict: 2 problems found"},
     {"note: ScriptHookV.dll"}},
    // Copying a fresh key file into the main folder would undo the player's keys there.
    {"NothingAtAll", {}, "", 2, {"Run this check in the"}, {"Copy the"}},
    {"NothingInTheMainFolder",
     {{"ScriptHookV.dll", ""}, {"Airdrift_MK.asi", ""}},
     "",
     2,
     {"Copy the Airdrift_MK.ini that came with the plug-in into this folder"},
     {}},
    {"CheckerInScripts",
     {{"Airdrift_MK.ini", kShippedIni}, {"scripts/airdrift-ini.exe", ""}},
     "scripts",
     2,
     {"this is a scripts folder: the plug-in reads the Airdrift_MK.ini in the game's main folder "
      "above it: FOLDER/Airdrift_MK.ini",
      "Check that one"},
     {"Copy the", "Move it", "move it"}},
    {"FolderGivenByName",
     {{"Airdrift_MK.ini", kShippedIni}},
     ".",
     0,
     {"Checking FOLDER/Airdrift_MK.ini\n",
      "note: neither Airdrift_MK.asi nor ScriptHookV.dll is in this folder"},
     {}},
    {"FolderGivenByAWayRound",
     {{"Airdrift_MK.ini", kShippedIni}, {"scripts/x", ""}},
     "scripts/../",
     0,
     {"Checking FOLDER/Airdrift_MK.ini\n"},
     {}},
    {"FileGivenByAWayRound",
     {{"Airdrift_MK.ini", kShippedIni}, {"scripts/x", ""}},
     "./scripts/../Airdrift_MK.ini",
     0,
     {"Checking FOLDER/Airdrift_MK.ini\n"},
     {}},
    {"TxtFileGivenByName",
     {{"Airdrift_MK.ini.txt", kShippedIni}},
     "Airdrift_MK.ini.txt",
     1,
     {"this file is named Airdrift_MK.ini.txt (Explorer, hiding file endings",
      "rename this file to exactly that", "Verdict: 1 problem found"},
     {}},
    {"OtherNameGivenByName",
     {{"keys.ini", kShippedIni}},
     "keys.ini",
     0,
     {"note: the plug-in reads only a file named Airdrift_MK.ini; this check reads keys.ini"},
     {}},
    {"AFolderNamedLikeTheFile",
     {{"Airdrift_MK.ini/x", ""}},
     "",
     2,
     {"a folder named Airdrift_MK.ini, not a file", "Rename the folder"},
     {}},
    // A name's control bytes are shown escaped: raw, they would drive the terminal.
    {"ControlBytesInTheName",
     {{"keys\x1B[31m\n.ini", kShippedIni}},
     "keys*.ini",
     0,
     {"Checking FOLDER/keys\\x1B[31m\\x0A.ini\n", "this check reads keys\\x1B[31m\\x0A.ini"},
     {"\x1B"}},
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.name; }

class AirdriftIniFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(AirdriftIniFolder, FindsTheFileOrSaysWhatToRenameOrMove) {
  const auto folder = TemporaryPath(std::string("ini-") + GetParam().name);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  for (const auto& [name, content] : GetParam().files) {
    std::filesystem::create_directories((folder / name).parent_path());
    std::ofstream(folder / name, std::ios::binary) << content;
  }
  auto run =
      RunCommand("cd " + folder.string() + " && " + AIRDRIFT_INI + " " + GetParam().argument);
  run.out = Unwrapped(run.out);
  EXPECT_EQ(run.status, GetParam().status) << run.out;
  for (std::string phrase : GetParam().must) {
    if (const auto at = phrase.find("FOLDERNAME"); at != std::string::npos) {
      phrase.replace(at, 10, folder.filename().string());
    } else if (const auto at = phrase.find("FOLDER"); at != std::string::npos) {
      phrase.replace(at, 6, folder.string());
    }
    EXPECT_NE(run.out.find(phrase), std::string::npos) << "missing: " << phrase << "\n" << run.out;
  }
  for (const std::string& phrase : GetParam().mustNot) {
    EXPECT_EQ(run.out.find(phrase), std::string::npos) << "unwanted: " << phrase << "\n" << run.out;
  }
  std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Folders, AirdriftIniFolder, ::testing::ValuesIn(kFolderCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(AirdriftIni, TheShippedFileAsPackagedIsFine) {
  const auto run = RunCommand(std::string(AIRDRIFT_INI) + " " +
                              (kSource / "package" / "Airdrift_MK.ini").string());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(run.out.starts_with("Checking\n  " +
                                  (kSource / "package" / "Airdrift_MK.ini").string() +
                                  "\n\nbEnableDisable  120 (F9)\n"))
      << run.out;
  EXPECT_TRUE(Unwrapped(run.out).ends_with("This file is fine.\n")) << run.out;
}

// The guide's table of controls must say what the shipped file sets, and fit a plain editor.
TEST(PlayersGuide, ListsTheShippedKeysInLinesNotepadShows) {
  const std::string guide = ReadFile(kSource / "package" / "Airdrift_MK-README.txt");
  std::istringstream lines(guide);
  std::string line;
  std::map<std::string, std::string> listed;  // setting -> code, from the controls table
  while (std::getline(lines, line)) {
    EXPECT_TRUE(line.ends_with('\r')) << "not CR LF, which older Notepads need: " << line;
    EXPECT_LE(line.size(), 101u) << line;  // 100 characters and the CR
    std::istringstream words(line);
    std::string setting, key, code;
    if (words >> setting && setting.starts_with('b') && words >> key) {
      if (key == "Num") words >> key;
      if (words >> code) listed[setting] = code;
    }
  }
  std::istringstream shipped(kShippedIni);
  std::size_t settings = 0;
  while (std::getline(shipped, line)) {
    const auto colon = line.find(": ");
    if (colon == std::string::npos || !line.starts_with('b')) continue;
    ++settings;
    EXPECT_EQ(listed[line.substr(0, colon)], std::to_string(std::stoi(line.substr(colon + 2))))
        << "the guide's controls table should list the shipped line " << line;
  }
  EXPECT_EQ(settings, airdrift::plugin::kKeyCount)
      << "package/Airdrift_MK.ini should have a line for each row of the key table";
}

// The shipped file is written by hand, notes and all: its settings must be the table's, one line
// each, written plainly.
TEST(ShippedKeyFile, SetsEachKeyOnceToItsCodeInTheKeyTable) {
  std::vector<std::string> lines;
  std::istringstream file(kShippedIni);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  std::map<std::size_t, int> settingLines;  // key -> lines that set it
  for (const auto& parsed : airdrift::test::ParsedLines(kShippedIni)) {
    if (!parsed.key) continue;
    const auto key = static_cast<std::size_t>(*parsed.key);
    const auto& entry = airdrift::plugin::kKeys[key];
    ++settingLines[key];
    EXPECT_EQ(lines[parsed.number - 1],
              std::string(entry.name) + ": " + std::to_string(entry.shippedCode) + "\r");
  }
  EXPECT_EQ(settingLines.size(), airdrift::plugin::kKeyCount) << "a key without its line";
  for (const auto& [key, count] : settingLines) EXPECT_EQ(count, 1) << key;
}

// Endless input, or input that never comes, is named for what it is at once, unread.
TEST(AirdriftIni, ADeviceOrAPipeIsNamedAtOnce) {
  const PrivateFolder folder("ini-pipe");
  ASSERT_EQ(::mkfifo((folder / "Airdrift_MK.ini").c_str(), 0600), 0);
  for (const auto& [given, what] : {std::pair{std::string("/dev/zero"), "a device"},
                                    std::pair{folder.path().string(), "a named pipe (FIFO)"}}) {
    const auto run = RunCommand(std::string(AIRDRIFT_INI) + " " + given);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("airdrift-ini: this is " + std::string(what) + ", not a file"),
              std::string::npos)
        << run.out;
  }
}

TEST(AirdriftIni, AFileThatCannotBeReadIsStatusTwo) {
  const auto run = RunCommand(std::string(AIRDRIFT_INI) + " /no/such/Airdrift_MK.ini");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find("cannot read the file"), std::string::npos) << run.out;
}

// "--" ends the options wherever it stands, as for any careful tool: what follows is a name, even
// "-h".
TEST(AirdriftIni, TakesArgumentsAsACarefulToolDoes) {
  const PrivateFolder folder("ini-arguments");
  std::ofstream(folder / "-h", std::ios::binary) << kShippedIni;
  std::ofstream(folder / "keys.ini", std::ios::binary) << kShippedIni;
  const std::string inFolder = "cd " + folder.path().string() + " && " + AIRDRIFT_INI;
  for (const auto& [given, checked] :
       {std::pair{"-- -h", "-h"}, std::pair{"keys.ini --", "keys.ini"}, std::pair{"-- --", "--"}}) {
    if (std::string(checked) == "--") std::ofstream(folder / "--", std::ios::binary) << kShippedIni;
    const auto named = RunCommand(inFolder + " " + given);
    EXPECT_EQ(named.status, 0) << given << "\n" << named.out;
    EXPECT_NE(named.out.find("Checking\n  " + (folder / checked)), std::string::npos) << named.out;
  }
  const auto help = RunCommand(inFolder + " -h");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("usage: airdrift-ini")) << help.out;
  const auto two = RunCommand(inFolder + " a b 2>&1");
  EXPECT_EQ(two.status, 2);
  EXPECT_TRUE(two.out.starts_with("airdrift-ini: give one file or folder, not 2\n")) << two.out;
}

// The command lines a Windows player types: an empty name is a usage error; the quote that the
// command prompt keeps after a closing backslash ("Game\\" arrives as Game") is taken off; a name
// with spaces typed without quotes gets the command to type instead.
TEST(AirdriftIni, TakesTheCommandLinesAPlayerTypes) {
  const PrivateFolder folder("ini-command-lines");
  std::filesystem::create_directories(folder.path() / "My Game");
  std::ofstream(folder / "My Game/Airdrift_MK.ini", std::ios::binary) << kShippedIni;
  const std::string inFolder = "cd " + folder.path().string() + " && " + AIRDRIFT_INI;
  const std::string checked = "Checking\n  " + (folder / "My Game/Airdrift_MK.ini") + "\n";
  const struct {
    std::string arguments;
    int status;
    std::string starts;
  } cases[] = {
      {"''", 2,
       "airdrift-ini: the name given is empty: give a file or folder, or nothing for\n"
       "  Airdrift_MK.ini in the current folder\nusage: "},
      {"'My Game\"'", 0, checked},
      {"'My Game/Airdrift_MK.ini\"'", 0, checked},
      {"My Game/", 2,
       "airdrift-ini: give one file or folder, not 2; a name with spaces needs quotes:\n\n"
       "    airdrift-ini \"My Game\"\n\nusage: "},
      {"My Gam", 2, "airdrift-ini: give one file or folder, not 2\nusage: "},
  };
  for (const auto& [arguments, status, starts] : cases) {
    const auto run = RunCommand(inFolder + " " + arguments + " 2>&1");
    EXPECT_EQ(run.status, status) << arguments << "\n" << run.out;
    EXPECT_TRUE(run.out.starts_with(starts)) << arguments << "\n" << run.out;
  }
}

// An option it does not have is refused, with the usage and the way to name a file that starts
// with "-", never taken for a file's name; wherever it stands before "--".
TEST(AirdriftIni, RefusesAnOptionItDoesNotHave) {
  const PrivateFolder folder("ini-options");
  std::ofstream(folder / "Airdrift_MK.ini", std::ios::binary) << kShippedIni;
  const std::string inFolder = "cd " + folder.path().string() + " && " + AIRDRIFT_INI;
  for (const std::string given : {"-help", "--version", "-x", "-", "Airdrift_MK.ini -x"}) {
    const auto run = RunCommand(inFolder + " " + given + " 2>&1");
    EXPECT_EQ(run.status, 2) << given << "\n" << run.out;
    const std::string option = given.substr(given.rfind(' ') + 1);
    EXPECT_TRUE(
        Unwrapped(run.out).starts_with("airdrift-ini: there is no option " + option +
                                       " (to check a file whose name starts with -, put -- before "
                                       "it)\nusage: airdrift-ini"))
        << given << "\n"
        << run.out;
    EXPECT_EQ(run.out.find("Checking"), std::string::npos) << given << "\n" << run.out;
  }
}

// A key file that cannot be opened is told of by the system's reason, and nothing else: not as
// missing, and with no advice to rename it to its own name.
struct UnopenableCase {
  const char* name;
  std::string link;      // where Airdrift_MK.ini leads, relative to the folder
  std::string argument;  // empty: the folder, as the current one
  std::string reason;
};

void PrintTo(const UnopenableCase& c, std::ostream* out) { *out << c.name; }

class AirdriftIniUnopenable : public ::testing::TestWithParam<UnopenableCase> {};

TEST_P(AirdriftIniUnopenable, SaysTheSystemsReason) {
  const PrivateFolder folder(std::string("ini-") + GetParam().name);
  std::filesystem::create_symlink(GetParam().link, folder.path() / "Airdrift_MK.ini");
  if (GetParam().link == "loop")
    std::filesystem::create_symlink("Airdrift_MK.ini", folder / "loop");
  auto run = RunCommand("cd " + folder.path().string() + " && " + AIRDRIFT_INI + " " +
                        GetParam().argument);
  run.out = Unwrapped(run.out);
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_TRUE(run.out.starts_with("Checking " + (folder / "Airdrift_MK.ini") +
                                  "\n\nairdrift-ini: cannot read the file: " + GetParam().reason +
                                  ".\n\nVerdict: no key file was checked.\n"))
      << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Links, AirdriftIniUnopenable,
    ::testing::Values(UnopenableCase{"BrokenLinkInTheFolder", "gone.ini", "",
                                     "it is a link to gone.ini, which does not exist"},
                      UnopenableCase{"BrokenLinkGivenByName", "gone.ini", "Airdrift_MK.ini",
                                     "it is a link to gone.ini, which does not exist"},
                      UnopenableCase{"LinkLoop", "loop", "", std::strerror(ELOOP)}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// The system refuses a file that may not be read, and one in a folder that may be listed but not
// entered. Root may do both: as root, the check runs as the unprivileged user "nobody".
TEST(AirdriftIni, SaysPermissionIsDenied) {
  const bool root = ::geteuid() == 0;
  if (root && RunCommand("setpriv --version >/dev/null 2>&1").status != 0) {
    GTEST_SKIP() << "root may read any file, and setpriv is not there to be another user";
  }
  const std::string checker = std::string(root ? "setpriv --reuid=65534 --regid=65534 "
                                                 "--clear-groups "
                                               : "") +
                              AIRDRIFT_INI;
  const PrivateFolder folder("ini-permission");
  std::filesystem::create_directories(folder.path() / "locked");
  std::ofstream(folder / "Airdrift_MK.ini", std::ios::binary) << kShippedIni;
  std::ofstream(folder / "locked/Airdrift_MK.ini", std::ios::binary) << kShippedIni;
  using std::filesystem::perms;
  std::filesystem::permissions(folder.path(),
                               perms::owner_all | perms::others_read | perms::others_exec);
  std::filesystem::permissions(folder / "Airdrift_MK.ini", perms::none);
  std::filesystem::permissions(folder / "locked", perms::owner_all | perms::others_read);
  for (const std::string& given : {folder.path().string(), folder / "locked"}) {
    auto run = RunCommand(checker + " " + given);
    run.out = Unwrapped(run.out);
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_NE(run.out.find("cannot read the file: " + std::string(std::strerror(EACCES)) + "."),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("rename"), std::string::npos) << run.out;
  }
  std::filesystem::permissions(folder / "locked", perms::owner_all);
}

// The checker's words, held whole: its report on each key file in tests/reports/ is the recorded
// NAME.txt, less the first two lines (the full path checked, and a blank).
TEST(AirdriftIni, ReportsAsRecorded) {
  const std::filesystem::path reports = kSource / "tests" / "reports";
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(reports)) {
    if (entry.path().extension() != ".ini") continue;
    ++files;
    const std::string name = entry.path().filename().string();
    const auto run = RunCommand("cd " + reports.string() + " && " + AIRDRIFT_INI + " " + name);
    EXPECT_LE(run.status, 1) << name << "\n" << run.out;
    const std::filesystem::path recorded =
        entry.path().parent_path() / (entry.path().stem().string() + ".txt");
    const std::size_t afterPath = run.out.find("\n\n");
    ASSERT_NE(afterPath, std::string::npos) << run.out;
    EXPECT_EQ(run.out.substr(afterPath + 2), ReadFile(recorded))
        << "the report on " << name << " differs from " << recorded.string()
        << "; after a deliberate change, record the reports afresh with scripts/update-golden and "
           "review the diff";
  }
  EXPECT_GT(files, 0u) << "no key files in " << reports.string();
}

// Its words on folders and command lines, held whole: the answers to the command lines of each
// NAME.commands in tests/reports/ are the recorded NAME.txt.
TEST(AirdriftIni, AnswersCommandLinesAsRecorded) {
  const std::filesystem::path reports = kSource / "tests" / "reports";
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(reports)) {
    if (entry.path().extension() != ".commands") continue;
    ++files;
    const auto run = RunCommand((kSource / "scripts" / "report-commands").string() + " " +
                                AIRDRIFT_INI + " '" + entry.path().string() + "'");
    const std::filesystem::path recorded =
        entry.path().parent_path() / (entry.path().stem().string() + ".txt");
    EXPECT_EQ(run.out, ReadFile(recorded))
        << "the answers to " << entry.path().filename().string() << " differ from "
        << recorded.string()
        << "; after a deliberate change, record them afresh with scripts/update-golden and "
           "review the diff";
  }
  EXPECT_GT(files, 0u) << "no command lines in " << reports.string();
}

// A report that never reached its reader is no check: status 2, and the reason where it can go.
TEST(AirdriftIni, AReportThatCannotBeWrittenIsStatusTwo) {
  const std::string file = (kSource / "package" / "Airdrift_MK.ini").string();
  const auto run = RunCommand(std::string(AIRDRIFT_INI) + " " + file + " 2>&1 >/dev/full");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "airdrift-ini: the report could not be written: No space left on device.\n");
}

}  // namespace
