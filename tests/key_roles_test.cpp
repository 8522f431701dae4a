// Keys held together in a frame of flight do what the checker says of keys on one code
// (OutcomeAmong, worked out with the loop's own step): the toggle wins, steps that add up to
// nothing cancel, a stop hides the steps on the values it sets, and the rest act as they do alone.
// The values compared are every number the frame writes to the vehicle, as the host's table of
// natives names them, so that a value a new key changes is compared without a change here.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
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

bool IsToggle(std::size_t key) {
  HeldKeys held{};
  held[key] = true;
  return TogglesOut(held);
}

// The numbers one flight frame wrote to the vehicle, each by its argument's name, in the order
// written; none when the frame ended flight mode.
struct Flown {
  std::vector<std::pair<std::string, float>> values;
  bool operator==(const Flown&) const = default;
};

void PrintTo(const Flown& flown, std::ostream* out) {
  if (flown.values.empty()) *out << "(no flight)";
  const char* separator = "(";
  for (const auto& [name, value] : flown.values) {
    *out << separator << name << " " << value;
    separator = ", ";
  }
  if (!flown.values.empty()) *out << ")";
}

Flown WrittenIn(const std::vector<Seen>& records, std::uint64_t frame) {
  Flown flown;
  for (const Seen& record : FrameRecords(records, frame)) {
    const sim::NativeInfo* native = record.native ? sim::FindNative(record.hash) : nullptr;
    if (native == nullptr || native->role != sim::NativeRole::kSet) continue;
    for (std::size_t i = 0; i < native->count && i < record.arguments.size(); ++i) {
      if (native->arguments[i].kind != sim::ArgumentKind::kFloat) continue;
      flown.values.emplace_back(native->arguments[i].name, sim::FloatArgument(record.arguments[i]));
    }
  }
  return flown;
}

// Flight mode on in frame 1, with nothing held (each frame as long as the switch wait); `keys`
// pressed in frame 2. What frame 2 wrote to the vehicle.
Flown FrameHolding(const std::vector<std::size_t>& keys) {
  std::string scenario =
      "frame-ms " + std::to_string(kSwitchWaitMs) + "\norientation 10 0 20\nini <<END\n";
  std::string toggle;
  for (std::size_t key = 0; key < kKeyCount; ++key) {
    scenario += std::string(kKeys[key].name) + ": " + std::to_string(CodeOf(key)) + "\n";
    if (toggle.empty() && IsToggle(key)) toggle = std::to_string(CodeOf(key));
  }
  scenario += "END\nat 0 key " + toggle + " down\nat 1 key " + toggle + " up\n";
  for (std::size_t key : keys) scenario += "at 2 key " + std::to_string(CodeOf(key)) + " down\n";
  scenario += "frames 3\n";
  const auto run = Fly(scenario);
  EXPECT_NE(WrittenIn(run.records, 1), Flown{}) << "frame 1 flies: " << run.trace;
  return WrittenIn(run.records, 2);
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
    if (IsToggle(key)) return {};
    if (EffectOf(kKeys[key].role).stops) {
      stopped = &alone[key];
      continue;
    }
    for (std::size_t v = 0; v < frame.values.size(); ++v) {
      frame.values[v].second += alone[key].values[v].second - none.values[v].second;
    }
  }
  if (stopped != nullptr) {
    for (std::size_t v = 0; v < frame.values.size(); ++v) {
      if (stopped->values[v] != none.values[v]) frame.values[v] = stopped->values[v];
    }
  }
  return frame;
}

// The groups tried. What a key does among others is decided by pairs (the toggle, opposite steps,
// a stop and a step) and shows again among many: so every pair, every key that flies held at once,
// and that group with each of its keys left out. They grow as the square of the keys, not as 2^n.
std::set<std::vector<std::size_t>> Groups() {
  std::set<std::vector<std::size_t>> groups;
  std::vector<std::size_t> all;
  std::vector<std::size_t> flying;
  for (std::size_t key = 0; key < kKeyCount; ++key) {
    for (std::size_t other = key + 1; other < kKeyCount; ++other) groups.insert({key, other});
    all.push_back(key);
    if (!IsToggle(key)) flying.push_back(key);
  }
  groups.insert(all);
  groups.insert(flying);
  for (std::size_t left = 0; left < flying.size(); ++left) {
    std::vector<std::size_t> group = flying;
    group.erase(group.begin() + static_cast<std::ptrdiff_t>(left));
    groups.insert(group);
  }
  std::erase_if(groups, [](const auto& group) { return group.size() < 2; });
  return groups;
}

TEST(KeyRoles, KeysHeldInOneFrameDoWhatTheCheckerSays) {
  const Flown none = FrameHolding({});
  ASSERT_NE(none, Flown{});
  std::vector<Flown> alone;
  for (std::size_t key = 0; key < kKeyCount; ++key) {
    alone.push_back(FrameHolding({key}));
    if (!IsToggle(key)) {
      ASSERT_EQ(alone[key].values.size(), none.values.size()) << kKeys[key].name;
    }
  }

  for (const std::vector<std::size_t>& keys : Groups()) {
    HeldKeys heldKeys{};
    std::string names;
    for (const std::size_t key : keys) {
      heldKeys[key] = true;
      names += " " + std::string(kKeys[key].name);
    }
    SCOPED_TRACE("held:" + names);
    const Flown held = FrameHolding(keys);
    EXPECT_EQ(held, AsTheCheckerSays(keys, none, alone));
    for (const std::size_t key : keys) {
      SCOPED_TRACE(kKeys[key].name);
      if (OutcomeAmong(heldKeys, static_cast<Key>(key)) == HeldOutcome::kActs) {
        EXPECT_NE(held, AsTheCheckerSays(keys, none, alone, key)) << "its effect shows";
        // Each value it changes alone is changed in the frame too: not undone by the others.
        for (std::size_t v = 0; v < none.values.size() && !held.values.empty(); ++v) {
          EXPECT_TRUE(alone[key].values[v] == none.values[v] || held.values[v] != none.values[v])
              << "what it does alone to the " << none.values[v].first << " shows";
        }
      } else {
        EXPECT_NE(alone[key], none) << "it acts alone, so something hides it";
      }
    }
  }
}

}  // namespace
}  // namespace airdrift::test
