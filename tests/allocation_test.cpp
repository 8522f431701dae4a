// Once the plug-in runs, its frames allocate nothing: idle, flying, with a message on screen,
// switching, and whatever the key binding file holds. The host records no trace here, so every
// allocation counted on the frame path would be the plug-in's.
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "allocation_counter.h"
#include "frame_timing.h"
#include "input/key_state.h"
#include "sim/key_file_folder.h"
#include "sim/linux/linux_host.h"

namespace airdrift::sim {
namespace {

constexpr const char* kIni =
    "bEnableDisable: 117\r\nbForward: 87\r\nbBackward: 83\r\nbYewLeft: 65\r\nbYewRight: 68\r\n"
    "bPitchForward: 73\r\nbPitchBack: 75\r\nbHandBrake: 32\r\n";

struct AllocationCase {
  const char* name;
  Scenario scenario;
  std::uint64_t from;  // allocations are counted from this frame...
  std::uint64_t to;    // ...to this one
};

void PrintTo(const AllocationCase& c, std::ostream* out) { *out << c.name; }

Scenario WithIni(std::optional<std::string> ini, std::uint64_t frames,
                 std::uint32_t frameMs = test::kDefaultFrameMs) {
  Scenario scenario;
  scenario.ini = std::move(ini);
  scenario.frames = frames;
  scenario.frameMs = frameMs;
  return scenario;
}

// The toggle pressed in frame 1 and let go in frame 2, and keys held now and then.
Scenario Flying(std::uint32_t frameMs, std::uint64_t frames) {
  Scenario scenario = WithIni(kIni, frames, frameMs);
  scenario.events.AddKeyDown(1, 117);
  scenario.events.AddKeyUp(2, 117);
  for (std::uint64_t frame = 20; frame < frames; frame += 50) {
    for (std::uint32_t key : {87u, 65u, 75u}) scenario.events.AddKeyDown(frame, key);
  }
  return scenario;
}

// Flying in frames of 1 ms, counted from ten frames into flight mode until the message is gone.
AllocationCase FlyingWithAMessageOnScreen() {
  const std::uint64_t on = test::SwitchFrame(1, 1);
  const std::uint64_t gone = test::MessageGoneFrame(on, 1);
  return {"FlyingWithAMessageOnScreen", Flying(1, gone), on + 10, gone - 1};
}

// The toggle held from frame 1, counted from the frame after the second switch, by when each
// message has been shown once, while the toggle is still held.
AllocationCase SwitchingBackAndForth() {
  const std::uint64_t off = test::SwitchFrame(test::SwitchFrame(1));
  const std::uint64_t holdOver = test::FrameAfter(1, plugin::kKeyHoldMs);
  Scenario scenario = WithIni(kIni, holdOver);
  scenario.events.AddKeyDown(1, 117);
  return {"SwitchingBackAndForth", scenario, off + 1, holdOver - 1};
}

Scenario HugeLine() {
  std::string ini(10 << 20, 'x');
  ini += "\nbEnableDisable: 117\n";
  Scenario scenario = WithIni(ini, 12);
  scenario.events.AddKeyDown(5, 87);
  return scenario;
}

class AllocationTest : public ::testing::TestWithParam<AllocationCase> {};

TEST_P(AllocationTest, FramesAllocateNothing) {
  const AllocationCase& c = GetParam();
  std::uint64_t atStart = 0;
  std::uint64_t atEnd = 0;
  SessionOptions options;  // no trace
  options.atEachFrame = [&](std::uint64_t frame, const GameModel&) {
    if (frame == c.from) atStart = test::AllocationsOnThisThread();
    if (frame == c.to) atEnd = test::AllocationsOnThisThread();
    return false;
  };
  const RunResult run = RunScenario(c.scenario, options);
  ASSERT_GT(run.framesRun, c.to);
  EXPECT_EQ(atEnd - atStart, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, AllocationTest,
    ::testing::Values(AllocationCase{"Idle", WithIni(kIni, 400), 10, 399},
                      AllocationCase{"FlyingWithKeysHeld", Flying(test::kDefaultFrameMs, 400),
                                     test::SwitchFrame(1) + 16, 399},
                      FlyingWithAMessageOnScreen(), SwitchingBackAndForth(),
                      AllocationCase{"NoFile", WithIni(std::nullopt, 200), 10, 199},
                      AllocationCase{"EmptyFile", WithIni("", 200), 10, 199},
                      AllocationCase{"TenMegabyteLine", HugeLine(), 2, 11}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// A run stopped because memory ran out still leaves no temporary folder behind, whether the key
// file is there, gone, or a folder of that name.
TEST(KeyFileFolder, IsRemovedWhenMemoryHasRunOut) {
  enum class KeyFile { kWritten, kNone, kFolder };
  for (KeyFile keyFile : {KeyFile::kWritten, KeyFile::kNone, KeyFile::kFolder}) {
    SCOPED_TRACE(static_cast<int>(keyFile));
    std::filesystem::path folder;
    {
      KeyFileFolder files;
      if (keyFile == KeyFile::kWritten) files.Write(kIni);
      if (keyFile == KeyFile::kFolder) std::filesystem::create_directory(files.File());
      folder = files.path();
      test::FailAllocationsOnThisThread(true);
    }
    test::FailAllocationsOnThisThread(false);
    EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
  }
}

// A key file that cannot be written whole ends the run rather than handing the plug-in a short
// one.
TEST(KeyFileFolder, AWriteThatFailsIsAnError) {
  KeyFileFolder files;
  std::filesystem::remove(files.path());
  EXPECT_THROW(files.Write(kIni), std::runtime_error);
}

}  // namespace
}  // namespace airdrift::sim
