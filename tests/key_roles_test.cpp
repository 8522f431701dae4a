// Every group of keys held together in a frame of flight does what the checker says of keys on one
// code (OutcomeAmong, worked out with the loop's own step): the toggle wins, steps that add up to
// nothing cancel, a stop hides the steps on the values it sets, and the rest act as they do alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flight/flight_controller.h"
#include "flight/key_roles.h"
#include "flight_helpers.h"
#include "input/key_table.h"
#include "tools/airdrift-ini/held_together.h"

using namespace airdrift::plugin;
using airdrift::tools::HeldOutcome;
using airdrift::tools::OutcomeAmong;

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

// The frame that holding `keys` gives by the checker's account: the keys it says act show as each
// does alone, a stop after every step (setting what it sets alone); the others show nothing. With
// `leftOut`, as if that key did not act either.
Flown AsTheCheckerSays(const std::vector<std::size_t>& keys, const Flown& none,
                       const std::vector<Flown>& alone, std::size_t leftOut = kKeyCount) {
  HeldKeys held{};
  for (const std::size_t key : keys) held[key] = true;
  Flown frame = none;
  const Flown* stopped = nullptr;
  for (const std::size_t key : keys) {
    if (key == leftOut || OutcomeAmong(held, static_cast<Key>(key)) != HeldOutcome::kActs) continue;
    if (kKeys[key].role == KeyRole::kToggle) return {};
    if (EffectOf(kKeys[key].role).stops) {
      stopped = &alone[key];
      continue;
    }
    const Flown change = Change(none, alone[key]);
    frame.speed += change.speed;
    frame.pitch += change.pitch;
    frame.yaw += change.yaw;
  }
  if (stopped != nullptr) {
    if (stopped->speed != none.speed) frame.speed = stopped->speed;
    if (stopped->pitch != none.pitch) frame.pitch = stopped->pitch;
    if (stopped->yaw != none.yaw) frame.yaw = stopped->yaw;
  }
  return frame;
}

TEST(KeyRoles, EachGroupHeldInOneFrameDoesWhatTheCheckerSays) {
  const Flown none = FrameHolding({});
  ASSERT_EQ(none, (Flown{true, kEntrySpeed, 10, 20}));
  std::vector<Flown> alone;
  for (std::size_t key = 0; key < kKeyCount; ++key) alone.push_back(FrameHolding({key}));

  for (unsigned group = 0; group < 1u << kKeyCount; ++group) {
    std::vector<std::size_t> keys;
    HeldKeys heldKeys{};
    std::string names;
    for (std::size_t key = 0; key < kKeyCount; ++key) {
      if ((group >> key & 1) == 0) continue;
      keys.push_back(key);
      heldKeys[key] = true;
      names += " " + std::string(kKeys[key].name);
    }
    if (keys.size() < 2) continue;
    SCOPED_TRACE("held:" + names);
    const Flown held = FrameHolding(keys);
    EXPECT_EQ(held, AsTheCheckerSays(keys, none, alone));
    for (const std::size_t key : keys) {
      SCOPED_TRACE(kKeys[key].name);
      if (OutcomeAmong(heldKeys, static_cast<Key>(key)) == HeldOutcome::kActs) {
        EXPECT_NE(held, AsTheCheckerSays(keys, none, alone, key)) << "its effect shows";
        // Each value it changes alone is changed in the frame too: not undone by the others.
        const auto shows = [&](float Flown::*value) {
          return alone[key].*value == none.*value || held.*value != none.*value;
        };
        EXPECT_TRUE(shows(&Flown::speed) && shows(&Flown::pitch) && shows(&Flown::yaw))
            << "what it does alone shows";
      } else {
        EXPECT_NE(alone[key], none) << "it acts alone, so something hides it";
      }
    }
  }
}

}  // namespace
}  // namespace airdrift::test
