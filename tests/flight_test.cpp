// Flight mode through the simulated host: the transitions and the control law.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "flight/flight_controller.h"
#include "flight/key_roles.h"
#include "flight_helpers.h"
#include "input/key_table.h"

using namespace airdrift::plugin;

namespace airdrift::test {
namespace {

// The calls of one flight frame with no key held, at the vehicle's default orientation. The player
// is asked for twice, the orientation read is written back with the roll at 0, the speed is
// written as 1, and the frame ends with a wait of 0.
const std::vector<std::string> kInVehicleFrame = {
    "QueryPlayerCharacter()",
    "IsCharacterInVehicle(character 1, 0)",
    "QueryPlayerCharacter()",
    "QueryCharacterVehicle(character 1)",
    "QueryVehicleOrientation(vehicle 2, 0)",
    "SetVehicleOrientation(vehicle 2, pitch 0, roll 0, yaw 0, 0, 1)",
    "SetVehicleForwardSpeed(vehicle 2, speed 1)",
    "scriptWait(0)"};

// The calls of a frame in which the game says the character is not in a vehicle. Both questions
// are asked twice, no vehicle native is called, and the frame ends with a wait of 0.
const std::vector<std::string> kAskedTwiceFrame = {
    "QueryPlayerCharacter()", "IsCharacterInVehicle(character 1, 0)", "QueryPlayerCharacter()",
    "IsCharacterInVehicle(character 1, 0)", "scriptWait(0)"};

TEST(FlightMode, OffWithoutTheToggleOnlyWaitsEachFrame) {
  // "frames 3" runs frames 0 to 2. The key pressed in frame 1 reaches the keyboard handler, yet
  // each frame still records only a wait of 0.
  const auto run = Fly(std::string(kStandardIni) + "at 1 key 87 down\nframes 3\n");
  // Builds each frame's own trace line with TickOfFrame, so the expected text follows the
  // simulated host's default frame time.
  auto frame = [](std::uint64_t f) {
    return "frame " + std::to_string(f) + " tick " + std::to_string(TickOfFrame(f)) + "\n";
  };
  // The whole trace is compared: register on load, one wait per frame, and unregister on unload.
  EXPECT_EQ(run.trace, "load\nscriptRegister\nkeyboardHandlerRegister\n" + frame(0) +
                           "scriptWait 0\n" + frame(1) + "keyboard 87 1 0 0 0 0 0\nscriptWait 0\n" +
                           frame(2) +
                           "scriptWait 0\nunload\nscriptUnregister\nkeyboardHandlerUnregister\n");
}

TEST(FlightMode, TheToggleWaitsThenFliesAtSpeedOne) {
  // Frames(kFirstFlightFrame + 2) ends after kFirstFlightFrame + 1, so exactly two flight frames
  // run and two speeds are written.
  const auto run = Fly(kToggledOn + Frames(kFirstFlightFrame + 2));
  // In the toggle frame only the key press and the switch's wait are recorded; nothing of the
  // vehicle is touched.
  EXPECT_EQ(FrameCalls(run.records, kToggleFrame),
            (std::vector<std::string>{"key 117 down", SwitchWaitCall()}));
  // Until the first flight frame the script is still in the switch's wait, so these frames record
  // no call.
  for (std::uint64_t frame = kToggleFrame + 2; frame < kFirstFlightFrame; ++frame) {
    EXPECT_EQ(FrameCalls(run.records, frame), std::vector<std::string>{}) << "frame " << frame;
  }
  EXPECT_EQ(FrameCalls(run.records, kFirstFlightFrame), kInVehicleFrame);
  EXPECT_EQ(DrawnPerFrame(run.records)[kFirstFlightFrame], "Airdrift_MK(Enable)")
      << "the new message is drawn at once in the first flight frame";
  // The drawing check: the first native that does not draw marks where the vehicle work starts,
  // and no draw may come after it. If there were no such native, find_if would return end and
  // none_of over the empty range would pass; the check against kInVehicleFrame above rules that
  // out.
  const auto first = FrameRecords(run.records, kFirstFlightFrame);
  const auto firstVehicleNative = std::find_if(first.begin(), first.end(), [](const Seen& record) {
    return record.native && !record.Draws();
  });
  EXPECT_TRUE(std::none_of(firstVehicleNative, first.end(), [](const Seen& record) {
    return record.Draws();
  })) << "the message is drawn before the vehicle is flown";
  // One speed of 1 for each of the two flight frames.
  EXPECT_EQ(Speeds(run.records), (std::vector<float>{1.0f, 1.0f}));
}

// Flight mode on, and the toggle pressed again in kToggleOff, let go in the next frame: the flight
// loop returns in kSwitchedOff.
constexpr std::uint64_t kToggleOff = kFirstFlightFrame + 6;
// The frame in which the flight loop returns, once the switch's wait started in kToggleOff is
// over.
constexpr std::uint64_t kSwitchedOff = SwitchFrame(kToggleOff);
const std::string kOnAndOff =
    kToggledOn + At(kToggleOff, "key 117 down") + At(kToggleOff + 1, "key 117 up");

TEST(FlightMode, TheToggleAgainWaitsShowsDisableAndEndsTheFrameInTheIdleLoop) {
  const auto run = Fly(kOnAndOff + Frames(kSwitchedOff + 3));
  // The toggle wins in its frame: the press and the wait are recorded, and no flight calls.
  EXPECT_EQ(FrameCalls(run.records, kToggleOff),
            (std::vector<std::string>{"key 117 down", SwitchWaitCall()}));
  // After the wait, the flight loop returns and the idle loop waits at once.
  EXPECT_EQ(FrameCalls(run.records, kSwitchedOff, true),
            (std::vector<std::string>{"scriptWait(0)"}));
  // The idle loop draws its message only from its first full frame, the one after the return.
  EXPECT_EQ(DrawnPerFrame(run.records)[kSwitchedOff + 1], "Airdrift_MK(Disable)");
  EXPECT_EQ(FrameCalls(run.records, kSwitchedOff + 1), (std::vector<std::string>{"scriptWait(0)"}));
  // Speeds come from kFirstFlightFrame up to kToggleOff - 1, which is 6 frames since kToggleOff is
  // kFirstFlightFrame + 6. The toggle frame itself writes none.
  EXPECT_EQ(Speeds(run.records).size(), kToggleOff - kFirstFlightFrame)
      << "a speed in each flight frame before the toggle's";
}

TEST(FlightMode, OneNoFromTheGameIsAskedAgain) {
  // The game answers the in-vehicle question twice in that frame. Flight mode goes on, but that
  // frame leaves the vehicle alone.
  const auto run = Fly(kToggledOn + At(kFirstFlightFrame + 1, "in-vehicle-answers 0 7") +
                       Frames(kFirstFlightFrame + 3));
  EXPECT_EQ(FrameCalls(run.records, kFirstFlightFrame + 1), kAskedTwiceFrame)
      << "the vehicle is left untouched";
  // Frames kFirstFlightFrame and kFirstFlightFrame + 2 write speeds, while the middle frame does
  // not.
  EXPECT_EQ(Speeds(run.records).size(), 2u) << "flight goes on in the frames either side";
}

TEST(FlightMode, LeavingTheVehicleEndsFlightAtOnce) {
  constexpr std::uint64_t kOut = kFirstFlightFrame + 2;
  // The character leaves in kOut and gets back in two frames later; the run continues to
  // kFirstFlightFrame + 7 to show that flight does not return.
  const auto run = Fly(kToggledOn + At(kOut, "seat out") + At(kOut + 2, "seat in") +
                       Frames(kFirstFlightFrame + 8));
  EXPECT_EQ(FrameCalls(run.records, kOut), kAskedTwiceFrame);
  // Disable appears in the frame after kOut, drawn by the idle loop that took over.
  EXPECT_EQ(DrawnPerFrame(run.records)[kOut + 1], "Airdrift_MK(Disable)");
  // Only kFirstFlightFrame and kFirstFlightFrame + 1 flew.
  EXPECT_EQ(Speeds(run.records).size(), 2u) << "getting back in does not resume flight";
}

TEST(FlightMode, ToggleOnFootEnablesThenDisablesWithoutWaiting) {
  // Both messages are shown in the first flight frame, and the second stays for its time.
  constexpr std::uint64_t kGone = MessageGoneFrame(kFirstFlightFrame);
  // "seat out" without "at" puts the character on foot from the start, so the first flight frame
  // already finds no vehicle.
  const auto run = Fly(kToggledOn + "seat out\n" + Frames(kGone + 1));
  const auto drawn = DrawnPerFrame(run.records);
  EXPECT_EQ(drawn[kFirstFlightFrame], "Airdrift_MK(Enable)");
  EXPECT_EQ(drawn[kFirstFlightFrame + 1], "Airdrift_MK(Disable)");
  // The Disable message lasts through the frame before kGone and is gone in kGone.
  EXPECT_EQ(drawn[kGone - 1], "Airdrift_MK(Disable)");
  EXPECT_EQ(drawn[kGone], "");
  EXPECT_TRUE(Speeds(run.records).empty());
  // Only the switch into flight waited; leaving because the character is on foot ends flight
  // without a second wait.
  EXPECT_EQ(CountOf(run.records, SwitchWaitCall()), 1u);
}

TEST(FlightMode, AHeldToggleSwitchesAfterEveryWait) {
  // Each switch waits first. The flight loop draws its message in its first frame; the idle loop,
  // entered after the wait, in the frame after it.
  constexpr std::uint64_t kOn1 = kFirstFlightFrame;
  // The flight loop returns in SwitchFrame(kOn1), where the idle loop only waits 0, so the idle
  // loop draws and sees the held toggle one frame later.
  constexpr std::uint64_t kOff1 = SwitchFrame(kOn1) + 1;
  constexpr std::uint64_t kOn2 = SwitchFrame(kOff1);
  constexpr std::uint64_t kOff2 = SwitchFrame(kOn2) + 1;
  const auto run =
      Fly(std::string(kStandardIni) + At(kToggleFrame, "key 117 down") + Frames(kOff2 + 5));
  // Five waits are counted: the one into kOn1, the one out of it, the one in kOff1, the one out of
  // kOn2, and the one begun in kOff2, whose end lies past the last frame run.
  EXPECT_EQ(CountOf(run.records, SwitchWaitCall()), 5u);
  const auto drawn = DrawnPerFrame(run.records);
  EXPECT_EQ(drawn[kOn1], "Airdrift_MK(Enable)");
  EXPECT_EQ(drawn[kOff1], "Airdrift_MK(Disable)");
  EXPECT_EQ(drawn[kOn2], "Airdrift_MK(Enable)");
  EXPECT_EQ(drawn[kOff2], "Airdrift_MK(Disable)");
  // The held toggle is seen first in each flight frame, so no speed is ever written.
  EXPECT_EQ(Speeds(run.records).size(), 0u) << "the toggle wins over flying in every flight frame";
}

TEST(FlightMode, NothingIsDrawnDuringTheSwitchWait) {
  const auto run = Fly(kOnAndOff + Frames(kSwitchedOff + 3));
  const auto drawn = DrawnPerFrame(run.records);
  EXPECT_EQ(drawn[kToggleOff - 1], "Airdrift_MK(Enable)");
  // From the frame after the toggle's through the return frame, nothing is drawn, because the idle
  // loop in the return frame only waits 0.
  for (std::uint64_t frame = kToggleOff + 1; frame <= kSwitchedOff; ++frame) {
    EXPECT_EQ(drawn[frame], "") << "frame " << frame;
  }
  EXPECT_EQ(drawn[kToggleOff], "Airdrift_MK(Enable)") << "drawn before the toggle is seen";
}

TEST(FlightMode, WithoutAFileNothingEverActs) {
  // Without an ini file, not even the toggle code 117 or the edge codes 0 and 255 wake the
  // plug-in.
  const auto run = Fly("at 1 key 117 down\nat 1 key 0 down\nat 1 key 255 down\nframes 30\n");
  EXPECT_EQ(CountOf(run.records, SwitchWaitCall()), 0u);
  // Not one native is called in 30 frames.
  EXPECT_EQ(std::count_if(run.records.begin(), run.records.end(),
                          [](const Seen& record) { return record.native; }),
            0);
}

TEST(FlightMode, UnsuppliedKeysStayUnboundInEachNewFlightLoop) {
  // The idle loop has seen a file binding W; the flight loop starts without one.
  const auto run =
      Fly("ini <<END\nbEnableDisable: 117\nbForward: 87\nEND\n"
          "at 1 ini <<END\nbEnableDisable: 117\nEND\n"
          "at 1 key 117 down\nat 2 key 117 up\nat 2 key 87 down\n" +
          Frames(kFirstFlightFrame + 2));
  // Key 87 is held into flight, but the flight loop reads only the second file, so the speed stays
  // at 1 in both flight frames.
  EXPECT_EQ(Speeds(run.records), (std::vector<float>{1.0f, 1.0f}));
}

TEST(FlightMode, ToggleCodeOutOfReachNeverSwitches) {
  // Both a scenario key event and a direct keyboard handler call with code 255 are tried.
  const auto run =
      Fly("ini <<END\nbEnableDisable: 255\nEND\nat 1 key 255 down\nat 2 keyboard 255 1 0 0 0 0 0\n"
          "frames 20\n");
  EXPECT_EQ(CountOf(run.records, SwitchWaitCall()), 0u);
}

// A scenario event some frames into flight mode: 0 is the first flight frame.
struct FlightEvent {
  // Frames after the first flight frame at which the event is placed; 0 is the first flight frame
  // itself.
  std::uint64_t intoFlight;
  // A scenario event line, placed at that frame through At.
  std::string what;
};

// The control law: speed and orientation written in each flight frame for keys held in it.
struct ControlCase {
  // The test's name, used both in PrintTo and in the generated test names.
  const char* name;
  std::vector<FlightEvent> events;
  // Scenario text placed before the events. It is empty for the default orientation, which the
  // cases show as 0, 0, 0.
  std::string start;  // the vehicle's orientation
  // The expected speed of each flight frame, in order.
  std::vector<float> speeds;
  // The expected orientation of each flight frame, in order.
  std::vector<Written> orientations;
};

class ControlLawTest : public ::testing::TestWithParam<ControlCase> {};

// Both speed keys and all four turn keys, held from the second flight frame on.
const std::vector<FlightEvent> kAllKeysInTheSecondFrame = {{1, "key 87 down"}, {1, "key 83 down"},
                                                           {1, "key 65 down"}, {1, "key 68 down"},
                                                           {1, "key 73 down"}, {1, "key 75 down"}};

// Gives a single-precision value by its exact bit pattern, so a case can name a float without any
// rounding from a decimal literal.
float Float(std::uint32_t bits) { return std::bit_cast<float>(bits); }

TEST_P(ControlLawTest, WritesTheExpectedSpeedAndOrientation) {
  const ControlCase& c = GetParam();
  std::string events;
  for (const FlightEvent& event : c.events) {
    events += At(kFirstFlightFrame + event.intoFlight, event.what);
  }
  // Frames(kFirstFlightFrame + 4) runs four flight frames, matching the four entries in most
  // cases; a case whose toggle ends flight expects fewer.
  const auto run = Fly(kToggledOn + c.start + events + Frames(kFirstFlightFrame + 4));
  EXPECT_EQ(Speeds(run.records), c.speeds);
  const auto written = Orientations(run.records);
  // ASSERT, not EXPECT, so the loop below never indexes past the shorter vector.
  ASSERT_EQ(written.size(), c.orientations.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(written[i].pitch, c.orientations[i].pitch) << "flight frame " << i;
    // The roll is compared by its bits so that -0.0 fails; pitch and yaw use float equality, under
    // which -0.0 equals +0.0.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(written[i].roll),
              std::bit_cast<std::uint32_t>(c.orientations[i].roll))
        << "flight frame " << i;
    EXPECT_EQ(written[i].yaw, c.orientations[i].yaw) << "flight frame " << i;
  }
}

// Lets gtest show a case by its name in failure messages instead of as raw bytes.
void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

// Worked from the cases: the speed starts at 1 in each flight frame, and key 87 adds 2 to it (1,
// 3, 5) while key 83 takes off 2, with no bound. The speed is kept after release. Key 65 adds 3 to
// the yaw, 68 takes 3 off it, 75 adds 3 to the pitch, and 73 takes 3 off it. Each change adds to
// the orientation the game reports in that frame (5 + 3 = 8, 100 + 3 = 103), and the roll the game
// reports is dropped. Key 32 sets the speed and pitch to 0 but lets the yaw turn, and forward then
// climbs from 0 to 2. The toggle in a frame prevents any write in it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlLawTest,
    ::testing::Values(
        ControlCase{"NoKeys",
                    {},
                    "orientation 10 20 30\n",
                    {1, 1, 1, 1},
                    {{10, 0, 30}, {10, 0, 30}, {10, 0, 30}, {10, 0, 30}}},
        ControlCase{"Forward",
                    {{1, "key 87 down"}, {3, "key 87 up"}},
                    "",
                    {1, 3, 5, 5},
                    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        ControlCase{"BackwardWithoutBound",
                    {{0, "key 83 down"}},
                    "",
                    {-1, -3, -5, -7},
                    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        // Above 2^24 floats are 2 apart, so each sum rounds: the pitch gets -3 then +3, the yaw +3
        // then -3, each in single precision. Another order, or double precision, gives others.
        ControlCase{"OppositeKeysRoundInTheirOrder",
                    kAllKeysInTheSecondFrame,
                    "orientation 16777218 0 16777218\n",
                    {1, 1, 1, 1},
                    {{Float(0x4B800001), 0, Float(0x4B800001)},
                     {Float(0x4B800001), 0, Float(0x4B800000)},
                     {Float(0x4B800001), 0, Float(0x4B800000)},
                     {Float(0x4B800001), 0, Float(0x4B800000)}}},
        ControlCase{"OppositeKeysRoundInTheirOrderBelowZero",
                    kAllKeysInTheSecondFrame,
                    "orientation -16777218 0 -16777218\n",
                    {1, 1, 1, 1},
                    {{Float(0xCB800001), 0, Float(0xCB800001)},
                     {Float(0xCB800000), 0, Float(0xCB800001)},
                     {Float(0xCB800000), 0, Float(0xCB800001)},
                     {Float(0xCB800000), 0, Float(0xCB800001)}}},
        ControlCase{"TurnsAddToWhatTheGameReports",
                    {{1, "key 65 down"}, {2, "orientation 5 9 100"}, {2, "key 75 down"}},
                    "",
                    {1, 1, 1, 1},
                    {{0, 0, 0}, {0, 0, 3}, {8, 0, 103}, {11, 0, 106}}},
        ControlCase{"RightAndNoseDown",
                    {{1, "key 68 down"}, {1, "key 73 down"}},
                    "",
                    {1, 1, 1, 1},
                    {{0, 0, 0}, {-3, 0, -3}, {-6, 0, -6}, {-9, 0, -9}}},
        ControlCase{"HandBrakeOverridesSpeedAndPitchNotYaw",
                    {{1, "key 32 down"},
                     {1, "key 87 down"},
                     {1, "key 75 down"},
                     {1, "key 65 down"},
                     {3, "key 32 up"},
                     {3, "key 87 up"}},
                    "orientation 7 0 0\n",
                    {1, 0, 0, 0},
                    {{7, 0, 0}, {0, 0, 3}, {0, 0, 6}, {3, 0, 9}}},
        ControlCase{"AfterTheHandBrakeForwardStartsFromZero",
                    {{1, "key 32 down"}, {2, "key 32 up"}, {3, "key 87 down"}},
                    "",
                    {1, 0, 0, 2},
                    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        ControlCase{"ToggleAndControlTogetherOnlyToggles",
                    {{1, "key 87 down"}, {1, "key 117 down"}},
                    "",
                    {1},
                    {{0, 0, 0}}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// No key rolls the vehicle: the roll is written as +0.0 (not -0.0) whatever is held. Every key of
// the table is bound and pressed, each alone and then all that fly at once, so that a key added to
// the table is pressed here too.
TEST(FlightMode, NoKeyRollsTheVehicle) {
  // Gives each table key its own code, 'A' plus its index written in decimal, so the first key
  // gets 65.
  const auto codeOf = [](std::size_t key) { return std::to_string('A' + key); };
  std::string ini = "ini <<END\n";
  std::string toggle;
  std::vector<std::size_t> flying;
  for (std::size_t key = 0; key < kKeyCount; ++key) {
    ini += std::string(kKeys[key].name) + ": " + codeOf(key) + "\n";
    HeldKeys alone{};
    alone[key] = true;
    // A key that ends flight on its own is kept out of the flight presses. The first such key is
    // the one used to enter flight.
    if (!TogglesOut(alone)) {
      flying.push_back(key);
    } else if (toggle.empty()) {
      toggle = codeOf(key);
    }
  }
  std::string events = ini + "END\n" + At(kToggleFrame, "key " + toggle + " down") +
                       At(kToggleFrame + 1, "key " + toggle + " up");
  // From the second flight frame, each flying key is pressed for one frame and let go in the next,
  // two frames per key.
  std::uint64_t frame = kFirstFlightFrame + 1;
  for (const std::size_t key : flying) {
    events +=
        At(frame, "key " + codeOf(key) + " down") + At(frame + 1, "key " + codeOf(key) + " up");
    frame += 2;
  }
  // In the last frame, every flying key is held at once.
  for (const std::size_t key : flying) events += At(frame, "key " + codeOf(key) + " down");
  const auto run = Fly("orientation 10 20 30\n" + events + Frames(frame + 1));
  const auto written = Orientations(run.records);
  // None of the flying keys ends flight, so an orientation is written in every frame from the
  // first flight frame through `frame`.
  ASSERT_EQ(written.size(), frame + 1 - kFirstFlightFrame) << "every frame from the first flies";
  for (std::size_t i = 0; i < written.size(); ++i) {
    // A bit pattern of 0 is +0.0 exactly; -0.0 would fail.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(written[i].roll), 0u)
        << "flight frame " << i << " rolls by " << written[i].roll;
  }
}

TEST(FlightMode, AControlSharingTheToggleCodeEndsFlightInstead) {
  // Forward and the toggle share code 117. Pressing it in kFirstFlightFrame + 2 must end flight,
  // not speed the vehicle up.
  const auto run =
      Fly("ini <<END\nbEnableDisable: 117\nbForward: 117\nEND\n"
          "at 1 key 117 down\nat 2 key 117 up\n" +
          At(kFirstFlightFrame + 2, "key 117 down") + At(kFirstFlightFrame + 3, "key 117 up") +
          Frames(SwitchFrame(kFirstFlightFrame + 2) + 2));
  // Only the two frames before the shared key's press fly, each at speed 1.
  EXPECT_EQ(Speeds(run.records), (std::vector<float>{1.0f, 1.0f}));
  EXPECT_EQ(DrawnPerFrame(run.records)[SwitchFrame(kFirstFlightFrame + 2) + 1],
            "Airdrift_MK(Disable)");
}

TEST(FlightMode, EachEntryStartsAgainAtSpeedOne) {
  // Two frames faster in the first flight, the toggle in its fifth frame, and again once idle.
  constexpr std::uint64_t kOff = kFirstFlightFrame + 4;
  // The second press comes two frames after the flight loop returns, while the idle loop is
  // running.
  constexpr std::uint64_t kAgain = SwitchFrame(kOff) + 2;
  const auto run = Fly(kToggledOn + At(kFirstFlightFrame + 1, "key 87 down") +
                       At(kFirstFlightFrame + 3, "key 87 up") + At(kOff, "key 117 down") +
                       At(kOff + 1, "key 117 up") + At(kAgain, "key 117 down") +
                       At(kAgain + 1, "key 117 up") + Frames(SwitchFrame(kAgain) + 2));
  const auto speeds = Speeds(run.records);
  // Four speeds come from the first flight (the toggle frame kOff writes none) and two from the
  // second.
  ASSERT_EQ(speeds.size(), 4u + 2u);
  // The first flight reached 5 (1, 3, 5, then 5 kept after release), and the second begins again
  // at 1 rather than at 5.
  EXPECT_EQ(speeds[3], 5.0f);
  EXPECT_EQ(speeds[4], 1.0f);
}

}  // namespace
}  // namespace airdrift::test
