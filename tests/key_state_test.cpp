// The key state table: when a key counts as held.
#include <gtest/gtest.h>

#include <vector>

#include "host_helpers.h"
#include "input/key_state.h"

using namespace airdrift::plugin;

namespace airdrift::sim {
namespace {

// One keyboard event as the test feeds it: the tick set just before it, the key code, and the
// seventh argument (`released`), where non-zero lets the key go; the fifth and sixth arguments
// default to zero.
struct Stamp {
  std::uint32_t tick;
  std::uint32_t key;
  std::int32_t released;
  std::int32_t fifthValue = 0;
  std::int32_t sixthValue = 0;
};

// The events are replayed in order, each at its own tick, and then IsKeyDown(key) is asked at
// `askedAt`; `held` is the expected answer.
struct HeldCase {
  const char* name;
  std::vector<Stamp> events;
  std::uint32_t key;
  std::uint32_t askedAt;
  bool held;
};

void PrintTo(const HeldCase& c, std::ostream* out) { *out << c.name; }

// `scenario_`, `session_` and `host_` must stay in this order, because members are built in
// declaration order and each takes the one before it.
class KeyStateTest : public ::testing::TestWithParam<HeldCase> {
 protected:
  // The plug-in's key table outlives a test, so it is reset to keep one case's presses out of the
  // next.
  void SetUp() override { test::ResetLinkedPlugin(); }
  Scenario scenario_;
  HostSession session_{scenario_};
  ScopedHost host_{session_};
};

TEST_P(KeyStateTest, AnswersFromTheLastEventAndTheTick) {
  const HeldCase& c = GetParam();
  for (const Stamp& event : c.events) {
    // The tick is set before each event because the table stamps an event with the current tick,
    // as StoresTheEventAsReceived checks.
    session_.SetTick(event.tick);
    OnKeyboardEvent(event.key, 1, 0, 0, event.fifthValue, event.sixthValue, event.released);
  }
  session_.SetTick(c.askedAt);
  EXPECT_EQ(IsKeyDown(c.key), c.held);
}

// For example, if kKeyHoldMs were 500, a press at 1000 would be held through 1499 and gone at
// 1500.
constexpr std::uint32_t kHeldTo = 1000 + kKeyHoldMs - 1;  // the last tick a press at 1000 holds
// Half a hold before the counter wraps.
constexpr std::uint32_t kNearWrap = 0xFFFFFFFFu - kKeyHoldMs / 2;

// The wrap cases show that the age of a press is counted modulo 2^32: a press half a hold before
// the wrap is still held at 0 and until a full hold has passed. TickBeforeTheStampIsNotHeld shows
// that a tick before the stamp is not counted as a new press. Codes 255 and 0xFFFFFFFF are never
// held, while 254 is.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyStateTest,
    ::testing::Values(
        HeldCase{"PressHeldToTheHoldsLastTick", {{1000, 87, 0}}, 87, kHeldTo, true},
        HeldCase{"PressGoneWhenTheHoldIsOver", {{1000, 87, 0}}, 87, kHeldTo + 1, false},
        HeldCase{"ReleaseEndsAtOnce", {{1000, 87, 0}, {1100, 87, 1}}, 87, 1100, false},
        HeldCase{"RepeatedPressRestamps",
                 {{1000, 87, 0}, {kHeldTo, 87, 0}},
                 87,
                 kHeldTo + kKeyHoldMs - 1,
                 true},
        HeldCase{"OtherKeysUntouched", {{1000, 87, 0}}, 83, 1000, false},
        HeldCase{"Code255IsIgnored", {{1000, 255, 0}}, 255, 1000, false},
        HeldCase{"NegativeBindingNeverHeld", {{1000, 87, 0}}, 0xFFFFFFFFu, 1000, false},
        HeldCase{"Code254HasASlot", {{1000, 254, 0}}, 254, 1000, true},
        HeldCase{"FifthAndSixthChangeNothing", {{1000, 87, 0, -7, 9}}, 87, 1000, true},
        HeldCase{"NeverPressedIsNotHeldAtTickZero", {}, 87, 0, false},
        HeldCase{"NeverPressedIsNotHeldWithinAHoldOfTickZero", {}, 0, kKeyHoldMs - 1, false},
        HeldCase{"PressBeforeWrapHeldAfterIt",
                 {{kNearWrap, 87, 0}},
                 87,
                 kNearWrap + kKeyHoldMs - 1,
                 true},
        HeldCase{"PressBeforeWrapGoneWhenTheHoldIsOver",
                 {{kNearWrap, 87, 0}},
                 87,
                 kNearWrap + kKeyHoldMs,
                 false},
        HeldCase{"PressBeforeWrapHeldAtWrap", {{kNearWrap, 87, 0}}, 87, 0, true},
        HeldCase{"TickBeforeTheStampIsNotHeld", {{1000, 87, 0}}, 87, 999, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Every stored field must come back exactly as it was given, including negative values; only the
// second to fourth arguments are left unchecked.
TEST(KeyStateTable, StoresTheEventAsReceived) {
  test::ResetLinkedPlugin();
  Scenario scenario;
  HostSession session(scenario);
  ScopedHost host(session);
  session.SetTick(4242);
  OnKeyboardEvent(12, 3, 4, 5, -6, 7, -8);
  EXPECT_EQ(KeyStateTable[12].tick.load(), 4242u);
  EXPECT_EQ(KeyStateTable[12].fifthValue.load(), -6);
  EXPECT_EQ(KeyStateTable[12].sixthValue.load(), 7);
  EXPECT_EQ(KeyStateTable[12].released.load(), -8);
  EXPECT_FALSE(IsKeyDown(12));  // any non-zero seventh argument lets the key go
}

}  // namespace
}  // namespace airdrift::sim
