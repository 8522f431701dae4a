// Flight mode through the simulated host: the transitions and the control law.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>

#include "flight/flight_controller.h"
#include "flight_helpers.h"

using namespace airdrift::plugin;

namespace airdrift::test {
namespace {

// Frames are 16 ms from tick 100000. A toggle pressed in frame 1 is acted on there; the 200 ms wait
// resumes the script in frame 14, the first flight frame.
constexpr int kFirstFlightFrame = 14;
const std::string kOn = std::string(kStandardIni) + "at 1 key 117 down\nat 2 key 117 up\n";

const std::vector<std::string> kInVehicleFrame = {
    "QueryPlayerCharacter()",
    "IsCharacterInVehicle(character 1, 0)",
    "QueryPlayerCharacter()",
    "QueryCharacterVehicle(character 1)",
    "QueryVehicleOrientation(vehicle 2, 0)",
    "SetVehicleOrientation(vehicle 2, pitch 0, roll 0, yaw 0, 0, 1)",
    "SetVehicleForwardSpeed(vehicle 2, speed 1)",
    "scriptWait(0)"};

const std::vector<std::string> kAskedTwiceFrame = {
    "QueryPlayerCharacter()", "IsCharacterInVehicle(character 1, 0)", "QueryPlayerCharacter()",
    "IsCharacterInVehicle(character 1, 0)", "scriptWait(0)"};

TEST(FlightMode, OffWithoutTheToggleOnlyWaitsEachFrame) {
  const auto run = Fly(std::string(kStandardIni) + "at 1 key 87 down\nframes 3\n");
  EXPECT_EQ(run.trace,
            "load\nscriptRegister\nkeyboardHandlerRegister\nframe 0 tick 100000\nscriptWait 0\n"
            "frame 1 tick 100016\nkeyboard 87 1 0 0 0 0 0\nscriptWait 0\nframe 2 tick 100032\n"
            "scriptWait 0\nunload\nscriptUnregister\nkeyboardHandlerUnregister\n");
}

TEST(FlightMode, TheToggleWaits200MsThenFliesAtSpeedOne) {
  const auto run = Fly(kOn + "frames 16\n");
  EXPECT_EQ(FrameCalls(run.records, 1),
            (std::vector<std::string>{"key 117 down", "scriptWait(200)"}));
  for (int frame = 3; frame < kFirstFlightFrame; ++frame) {
    EXPECT_EQ(FrameCalls(run.records, frame), std::vector<std::string>{}) << "frame " << frame;
  }
  EXPECT_EQ(FrameCalls(run.records, kFirstFlightFrame), kInVehicleFrame);
  EXPECT_EQ(DrawnPerFrame(run.records)[kFirstFlightFrame], "Airdrift_MK(Enable)")
      << "the new message is drawn at once in the first flight frame";
  const auto first = FrameRecords(run.records, kFirstFlightFrame);
  const auto firstVehicleNative = std::find_if(first.begin(), first.end(), [](const Seen& record) {
    return record.native && !record.Draws();
  });
  EXPECT_TRUE(std::none_of(firstVehicleNative, first.end(), [](const Seen& record) {
    return record.Draws();
  })) << "the message is drawn before the vehicle is flown";
  EXPECT_EQ(Speeds(run.records), (std::vector<float>{1.0f, 1.0f}));
}

TEST(FlightMode, TheToggleAgainWaitsShowsDisableAndEndsTheFrameInTheIdleLoop) {
  const auto run = Fly(kOn + "at 20 key 117 down\nat 21 key 117 up\nframes 36\n");
  EXPECT_EQ(FrameCalls(run.records, 20),
            (std::vector<std::string>{"key 117 down", "scriptWait(200)"}));
  // 200 ms after frame 20 is frame 33: the flight loop returns and the idle loop waits at once.
  EXPECT_EQ(FrameCalls(run.records, 33, true), (std::vector<std::string>{"scriptWait(0)"}));
  EXPECT_EQ(DrawnPerFrame(run.records)[34], "Airdrift_MK(Disable)");
  EXPECT_EQ(FrameCalls(run.records, 34), (std::vector<std::string>{"scriptWait(0)"}));
  EXPECT_EQ(Speeds(run.records).size(), 6u) << "flight frames 14 to 19";
}

TEST(FlightMode, OneNoFromTheGameIsAskedAgain) {
  const auto run = Fly(kOn + "at 15 in-vehicle-answers 0 7\nframes 17\n");
  EXPECT_EQ(FrameCalls(run.records, 15), kAskedTwiceFrame) << "the vehicle is left untouched";
  EXPECT_EQ(Speeds(run.records).size(), 2u) << "flight goes on in frames 14 and 16";
}

TEST(FlightMode, LeavingTheVehicleEndsFlightAtOnce) {
  const auto run = Fly(kOn + "at 16 seat out\nat 18 seat in\nframes 22\n");
  EXPECT_EQ(FrameCalls(run.records, 16), kAskedTwiceFrame);
  EXPECT_EQ(DrawnPerFrame(run.records)[17], "Airdrift_MK(Disable)");
  EXPECT_EQ(Speeds(run.records).size(), 2u) << "getting back in does not resume flight";
}

TEST(FlightMode, ToggleOnFootEnablesThenDisablesWithoutWaiting) {
  const auto run = Fly(kOn + "seat out\nframes 172\n");
  const auto drawn = DrawnPerFrame(run.records);
  EXPECT_EQ(drawn[kFirstFlightFrame], "Airdrift_MK(Enable)");
  EXPECT_EQ(drawn[kFirstFlightFrame + 1], "Airdrift_MK(Disable)");
  // Shown at frame 14's tick, 100224: drawn up to tick 102723, so in frame 170 (tick 102720) last.
  EXPECT_EQ(drawn[170], "Airdrift_MK(Disable)");
  EXPECT_EQ(drawn[171], "");
  EXPECT_TRUE(Speeds(run.records).empty());
  EXPECT_EQ(CountOf(run.records, "scriptWait(200)"), 1u);
}

TEST(FlightMode, AHeldToggleSwitchesAfterEveryWait) {
  const auto run = Fly(std::string(kStandardIni) + "at 1 key 117 down\nframes 60\n");
  // On at frame 14, off at 27, on at 40, off at 53; each switch waits 200 ms first.
  EXPECT_EQ(CountOf(run.records, "scriptWait(200)"), 5u);
  const auto drawn = DrawnPerFrame(run.records);
  EXPECT_EQ(drawn[14], "Airdrift_MK(Enable)");
  EXPECT_EQ(drawn[28], "Airdrift_MK(Disable)");
  EXPECT_EQ(drawn[41], "Airdrift_MK(Enable)");
  EXPECT_EQ(drawn[55], "Airdrift_MK(Disable)");
  EXPECT_EQ(Speeds(run.records).size(), 0u) << "the toggle wins over flying in every flight frame";
}

TEST(FlightMode, NothingIsDrawnDuringTheSwitchWait) {
  const auto run = Fly(kOn + "at 20 key 117 down\nat 21 key 117 up\nframes 36\n");
  const auto drawn = DrawnPerFrame(run.records);
  EXPECT_EQ(drawn[19], "Airdrift_MK(Enable)");
  for (int frame = 21; frame <= 33; ++frame) EXPECT_EQ(drawn[frame], "") << "frame " << frame;
  EXPECT_EQ(drawn[20], "Airdrift_MK(Enable)") << "drawn before the toggle is seen";
}

TEST(FlightMode, WithoutAFileNothingEverActs) {
  const auto run = Fly("at 1 key 117 down\nat 1 key 0 down\nat 1 key 255 down\nframes 30\n");
  EXPECT_EQ(CountOf(run.records, "scriptWait(200)"), 0u);
  EXPECT_EQ(std::count_if(run.records.begin(), run.records.end(),
                          [](const Seen& record) { return record.native; }),
            0);
}

TEST(FlightMode, UnsuppliedKeysStayUnboundInEachNewFlightLoop) {
  // The idle loop has seen a file binding W; the flight loop starts without one.
  const auto run =
      Fly("ini <<END\nbEnableDisable: 117\nbForward: 87\nEND\n"
          "at 1 ini <<END\nbEnableDisable: 117\nEND\n"
          "at 1 key 117 down\nat 2 key 117 up\nat 2 key 87 down\nframes 16\n");
  EXPECT_EQ(Speeds(run.records), (std::vector<float>{1.0f, 1.0f}));
}

TEST(FlightMode, ToggleCodeOutOfReachNeverSwitches) {
  const auto run =
      Fly("ini <<END\nbEnableDisable: 255\nEND\nat 1 key 255 down\nat 2 keyboard 255 1 0 0 0 0 0\n"
          "frames 20\n");
  EXPECT_EQ(CountOf(run.records, "scriptWait(200)"), 0u);
}

// The control law: speed and orientation written in each flight frame for keys held in it.
struct ControlCase {
  const char* name;
  std::string events;  // from frame 15 on; frame 14 is the first flight frame
  std::string start;   // the vehicle's orientation
  std::vector<float> speeds;
  std::vector<Written> orientations;
};

class ControlLawTest : public ::testing::TestWithParam<ControlCase> {};

// Both speed keys and all four turn keys, held from frame 15 on.
const std::string kAllKeysAt15 =
    "at 15 key 87 down\nat 15 key 83 down\nat 15 key 65 down\n"
    "at 15 key 68 down\nat 15 key 73 down\nat 15 key 75 down\n";

float Float(std::uint32_t bits) { return std::bit_cast<float>(bits); }

TEST_P(ControlLawTest, WritesTheExpectedSpeedAndOrientation) {
  const ControlCase& c = GetParam();
  const auto run = Fly(kOn + c.start + c.events + "frames 18\n");
  EXPECT_EQ(Speeds(run.records), c.speeds);
  const auto written = Orientations(run.records);
  ASSERT_EQ(written.size(), c.orientations.size());
  for (std::size_t i = 0; i < written.size(); ++i) {
    EXPECT_EQ(written[i].pitch, c.orientations[i].pitch) << "frame " << 14 + i;
    EXPECT_EQ(std::bit_cast<std::uint32_t>(written[i].roll), 0u) << "roll is always +0.0";
    EXPECT_EQ(written[i].yaw, c.orientations[i].yaw) << "frame " << 14 + i;
  }
}

void PrintTo(const ControlCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Cases, ControlLawTest,
    ::testing::Values(
        ControlCase{"NoKeys",
                    "",
                    "orientation 10 20 30\n",
                    {1, 1, 1, 1},
                    {{10, 0, 30}, {10, 0, 30}, {10, 0, 30}, {10, 0, 30}}},
        ControlCase{"Forward",
                    "at 15 key 87 down\nat 17 key 87 up\n",
                    "",
                    {1, 3, 5, 5},
                    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        ControlCase{"BackwardWithoutBound",
                    "at 14 key 83 down\n",
                    "",
                    {-1, -3, -5, -7},
                    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        // Above 2^24 floats are 2 apart, so each sum rounds: the pitch gets -3 then +3, the yaw +3
        // then -3, each in single precision. Another order, or double precision, gives others.
        ControlCase{"OppositeKeysRoundInTheirOrder",
                    kAllKeysAt15,
                    "orientation 16777218 0 16777218\n",
                    {1, 1, 1, 1},
                    {{Float(0x4B800001), 0, Float(0x4B800001)},
                     {Float(0x4B800001), 0, Float(0x4B800000)},
                     {Float(0x4B800001), 0, Float(0x4B800000)},
                     {Float(0x4B800001), 0, Float(0x4B800000)}}},
        ControlCase{"OppositeKeysRoundInTheirOrderBelowZero",
                    kAllKeysAt15,
                    "orientation -16777218 0 -16777218\n",
                    {1, 1, 1, 1},
                    {{Float(0xCB800001), 0, Float(0xCB800001)},
                     {Float(0xCB800000), 0, Float(0xCB800001)},
                     {Float(0xCB800000), 0, Float(0xCB800001)},
                     {Float(0xCB800000), 0, Float(0xCB800001)}}},
        ControlCase{"TurnsAddToWhatTheGameReports",
                    "at 15 key 65 down\nat 16 orientation 5 9 100\n"
                    "at 16 key 75 down\n",
                    "",
                    {1, 1, 1, 1},
                    {{0, 0, 0}, {0, 0, 3}, {8, 0, 103}, {11, 0, 106}}},
        ControlCase{"RightAndNoseDown",
                    "at 15 key 68 down\nat 15 key 73 down\n",
                    "",
                    {1, 1, 1, 1},
                    {{0, 0, 0}, {-3, 0, -3}, {-6, 0, -6}, {-9, 0, -9}}},
        ControlCase{"HandBrakeOverridesSpeedAndPitchNotYaw",
                    "at 15 key 32 down\nat 15 key 87 down\nat 15 key 75 down\nat 15 key 65 down\n"
                    "at 17 key 32 up\nat 17 key 87 up\n",
                    "orientation 7 0 0\n",
                    {1, 0, 0, 0},
                    {{7, 0, 0}, {0, 0, 3}, {0, 0, 6}, {3, 0, 9}}},
        ControlCase{"AfterTheHandBrakeForwardStartsFromZero",
                    "at 15 key 32 down\nat 16 key 32 up\nat 17 key 87 down\n",
                    "",
                    {1, 0, 0, 2},
                    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        ControlCase{"ToggleAndControlTogetherOnlyToggles",
                    "at 15 key 87 down\nat 15 key 117 down\n",
                    "",
                    {1},
                    {{0, 0, 0}}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(FlightMode, AControlSharingTheToggleCodeEndsFlightInstead) {
  const auto run =
      Fly("ini <<END\nbEnableDisable: 117\nbForward: 117\nEND\n"
          "at 1 key 117 down\nat 2 key 117 up\nat 16 key 117 down\nat 17 key 117 up\nframes 40\n");
  EXPECT_EQ(Speeds(run.records), (std::vector<float>{1.0f, 1.0f}));
  EXPECT_EQ(DrawnPerFrame(run.records)[30], "Airdrift_MK(Disable)");
}

TEST(FlightMode, EachEntryStartsAgainAtSpeedOne) {
  const auto run = Fly(kOn +
                       "at 15 key 87 down\nat 17 key 87 up\n"
                       "at 18 key 117 down\nat 19 key 117 up\nat 40 key 117 down\n"
                       "at 41 key 117 up\nframes 55\n");
  const auto speeds = Speeds(run.records);
  ASSERT_EQ(speeds.size(), 4u + 2u);
  EXPECT_EQ(speeds[3], 5.0f);
  EXPECT_EQ(speeds[4], 1.0f);
}

}  // namespace
}  // namespace airdrift::test
