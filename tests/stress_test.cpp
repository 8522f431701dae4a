// The keyboard handler and the script on two threads, sharing the key state table with no lock:
// one thread sends events as fast as it can while the other polls. Run under ThreadSanitizer in
// the tsan preset; every answer must be one that the key's events allow, and once the keyboard
// stops, each slot must hold the last event sent to it.
#include <gtest/gtest.h>

#include <atomic>
#include <stop_token>
#include <thread>

#include "host_helpers.h"
#include "input/key_state.h"

using namespace airdrift::plugin;

namespace airdrift::sim {
namespace {

constexpr std::uint32_t kPressedOnly = 10;   // only press events: always held
constexpr std::uint32_t kReleasedOnly = 11;  // only release events: never held
constexpr std::uint32_t kToggled = 12;       // press and release in turn: either answer
constexpr std::uint32_t kSilent = 13;        // no events: never held
constexpr std::uint32_t kOutOfRange = 300;   // events ignored: never held

TEST(KeyStateStress, AnswersStayWithinWhatTheEventsAllow) {
  test::ResetLinkedPlugin();
  const test::FixedIdleTick clock(50000);  // every event is "now"
  OnKeyboardEvent(kPressedOnly, 1, 0, 0, 0, 0, 0);

  std::atomic<std::uint64_t> events{0};
  std::int32_t lastValue = 0;  // read after join
  // A jthread: a failed assertion below returns from the test, and the thread must then be stopped
  // and joined rather than left running (a joinable std::thread would end the whole test program).
  std::jthread keyboard([&](std::stop_token stop) {
    std::uint64_t sent = 0;
    std::int32_t value = 0;
    while (!stop.stop_requested()) {
      ++value;
      OnKeyboardEvent(kPressedOnly, 1, 0, 0, value, -value, 0);
      OnKeyboardEvent(kReleasedOnly, 1, 0, 0, value, value, 1);
      OnKeyboardEvent(kToggled, 1, 0, 0, 0, 0, value & 1);
      OnKeyboardEvent(kOutOfRange, 1, 0, 0, 0, 0, 0);
      sent += 4;
      events.store(sent, std::memory_order_relaxed);
    }
    lastValue = value;
  });

  // Poll for as long as it takes to overlap plenty of events, however the threads are scheduled;
  // the toggled key may give either answer.
  constexpr std::uint64_t kOverlappingEvents = 400000;
  for (int poll = 0; poll < 200000 || events.load(std::memory_order_relaxed) < kOverlappingEvents;
       ++poll) {
    ASSERT_TRUE(IsKeyDown(kPressedOnly)) << "poll " << poll;
    ASSERT_FALSE(IsKeyDown(kReleasedOnly)) << "poll " << poll;
    ASSERT_FALSE(IsKeyDown(kSilent)) << "poll " << poll;
    ASSERT_FALSE(IsKeyDown(kOutOfRange)) << "poll " << poll;
    static_cast<void>(IsKeyDown(kToggled));
  }
  keyboard.request_stop();
  keyboard.join();
  // Nothing lost or mixed up between the slots: each holds its key's last event.
  ASSERT_GT(lastValue, 0);
  EXPECT_EQ(KeyStateTable[kPressedOnly].fifthValue.load(), lastValue);
  EXPECT_EQ(KeyStateTable[kPressedOnly].sixthValue.load(), -lastValue);
  EXPECT_EQ(KeyStateTable[kReleasedOnly].sixthValue.load(), lastValue);
  EXPECT_EQ(IsKeyDown(kToggled), (lastValue & 1) == 0);
}

}  // namespace
}  // namespace airdrift::sim
