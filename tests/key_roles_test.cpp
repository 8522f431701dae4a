// Every pair of keys held together in a frame of flight does what the checker says of two keys on
// one code, as it decides it from the roles: the toggle wins, opposites cancel (OppositeOf), a stop
// hides the steps it overrides (StopOverrides), and any other pair does both at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flight/flight_controller.h"
#include "flight/key_roles.h"
#include "flight_helpers.h"
#include "input/key_table.h"

using namespace airdrift::plugin;

namespace airdrift::test {
namespace {

// Each key's code in the fixture's file: a letter of its own.
int CodeOf(std::size_t key) { return 'A' + static_cast<int>(key); }

std::size_t ToggleKey() {
  for (std::size_t key = 0; key < kKeyCount; ++key) {
    if (kKeys[key].role == KeyRole::kToggle) return key;
  }
  return kKeyCount;
}

// What one flight frame wrote, or that it wrote nothing (it ended flight mode).
struct Flown {
  bool flew = false;
  float speed = 0, pitch = 0, yaw = 0;
  bool operator==(const Flown&) const = default;
};

void PrintTo(const Flown& flown, std::ostream* out) {
  if (!flown.flew) {
    *out << "(no flight)";
  } else {
    *out << "(speed " << flown.speed << ", pitch " << flown.pitch << ", yaw " << flown.yaw << ")";
  }
}

// Flight mode on in frame 1, with nothing held (each frame as long as the switch wait); `keys`
// pressed in frame 2. What frame 2 wrote to the vehicle.
Flown FrameHolding(const std::vector<std::size_t>& keys) {
  std::string scenario =
      "frame-ms " + std::to_string(kSwitchWaitMs) + "\norientation 10 0 20\nini <<END\n";
  for (std::size_t key = 0; key < kKeyCount; ++key) {
    scenario += std::string(kKeys[key].name) + ": " + std::to_string(CodeOf(key)) + "\n";
  }
  const std::string toggle = std::to_string(CodeOf(ToggleKey()));
  scenario += "END\nat 0 key " + toggle + " down\nat 1 key " + toggle + " up\n";
  for (std::size_t key : keys) scenario += "at 2 key " + std::to_string(CodeOf(key)) + " down\n";
  scenario += "frames 3\n";
  const auto run = Fly(scenario);
  const auto speeds = Speeds(run.records);
  const auto orientations = Orientations(run.records);
  EXPECT_TRUE(!speeds.empty() && speeds.size() <= 2) << "frame 1 flies: " << run.trace;
  if (speeds.size() != 2 || orientations.size() != 2) return {};
  return {true, speeds[1], orientations[1].pitch, orientations[1].yaw};
}

Flown Change(const Flown& from, const Flown& to) {
  return {true, to.speed - from.speed, to.pitch - from.pitch, to.yaw - from.yaw};
}

TEST(KeyRoles, EachPairHeldInOneFrameDoesWhatTheCheckerSays) {
  const Flown none = FrameHolding({});
  ASSERT_EQ(none, (Flown{true, kEntrySpeed, 10, 20}));
  std::vector<Flown> alone;
  for (std::size_t key = 0; key < kKeyCount; ++key) alone.push_back(FrameHolding({key}));

  for (std::size_t a = 0; a < kKeyCount; ++a) {
    for (std::size_t b = a + 1; b < kKeyCount; ++b) {
      const KeyRole roleA = kKeys[a].role;
      const KeyRole roleB = kKeys[b].role;
      SCOPED_TRACE(std::string(kKeys[a].name) + " and " + std::string(kKeys[b].name));
      const Flown both = FrameHolding({a, b});
      if (roleA == KeyRole::kToggle || roleB == KeyRole::kToggle) {
        EXPECT_FALSE(both.flew) << "the toggle wins";
      } else if (OppositeOf(roleA) == roleB) {
        EXPECT_EQ(both, none) << "the steps cancel";
        EXPECT_NE(alone[a], none) << "each steps alone";
        EXPECT_NE(alone[b], none) << "each steps alone";
      } else if (roleA == KeyRole::kStop && StopOverrides(roleB)) {
        EXPECT_EQ(both, alone[a]) << "the stop wins";
        EXPECT_NE(alone[b], none) << "the other steps alone";
      } else if (roleB == KeyRole::kStop && StopOverrides(roleA)) {
        EXPECT_EQ(both, alone[b]) << "the stop wins";
        EXPECT_NE(alone[a], none) << "the other steps alone";
      } else {
        const Flown changeA = Change(none, alone[a]);
        const Flown changeB = Change(none, alone[b]);
        EXPECT_EQ(Change(none, both),
                  (Flown{true, changeA.speed + changeB.speed, changeA.pitch + changeB.pitch,
                         changeA.yaw + changeB.yaw}))
            << "both at once";
        EXPECT_NE(both, none) << "the steps do not cancel";
        EXPECT_NE(both, alone[a]) << "neither hides the other";
        EXPECT_NE(both, alone[b]) << "neither hides the other";
      }
    }
  }
}

}  // namespace
}  // namespace airdrift::test
