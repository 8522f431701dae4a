// The keyboard handler and the script on two threads, sharing the key state table with no lock:
// one thread sends events as fast as it can while the other polls. Run under ThreadSanitizer in
// the tsan preset; every answer must be one that the key's events allow.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "input/key_state.h"
#include "sim/sim_host.h"

namespace airdrift::sim {
namespace {

constexpr std::uint32_t kPressedOnly = 10;   // only press events: always held
constexpr std::uint32_t kReleasedOnly = 11;  // only release events: never held
constexpr std::uint32_t kToggled = 12;       // press and release in turn: either answer
constexpr std::uint32_t kSilent = 13;        // no events: never held
constexpr std::uint32_t kOutOfRange = 300;   // events ignored: never held

TEST(KeyStateStress, AnswersStayWithinWhatTheEventsAllow) {
  ResetPluginImage();
  SetIdleTick(50000);  // a fixed clock: every event is "now"
  OnKeyboardEvent(kPressedOnly, 1, 0, 0, 0, 0, 0);

  std::atomic<bool> stop{false};
  std::atomic<std::uint64_t> events{0};
  std::thread keyboard([&] {
    std::uint64_t sent = 0;
    std::int32_t value = 0;
    while (!stop.load(std::memory_order_relaxed)) {
      OnKeyboardEvent(kPressedOnly, 1, 0, 0, value, -value, 0);
      OnKeyboardEvent(kReleasedOnly, 1, 0, 0, value, value, 1);
      OnKeyboardEvent(kToggled, 1, 0, 0, 0, 0, static_cast<std::int32_t>(sent & 1));
      OnKeyboardEvent(kOutOfRange, 1, 0, 0, 0, 0, 0);
      ++value;
      sent += 4;
      events.store(sent, std::memory_order_relaxed);
    }
  });

  // Poll for as long as it takes to overlap plenty of events, however the threads are scheduled.
  std::uint64_t toggledHeld = 0;
  constexpr std::uint64_t kOverlappingEvents = 400000;
  int poll = 0;
  for (; poll < 200000 || events.load(std::memory_order_relaxed) < kOverlappingEvents; ++poll) {
    ASSERT_TRUE(IsKeyDown(kPressedOnly)) << "poll " << poll;
    ASSERT_FALSE(IsKeyDown(kReleasedOnly)) << "poll " << poll;
    ASSERT_FALSE(IsKeyDown(kSilent)) << "poll " << poll;
    ASSERT_FALSE(IsKeyDown(kOutOfRange)) << "poll " << poll;
    toggledHeld += IsKeyDown(kToggled) ? 1 : 0;
  }
  stop.store(true, std::memory_order_relaxed);
  keyboard.join();
  EXPECT_GE(events.load(), kOverlappingEvents);
  // Both answers are allowed for the toggled key; what matters is that asking never tore or hung.
  EXPECT_LE(toggledHeld, static_cast<std::uint64_t>(poll));
  SetIdleTick(0);
}

}  // namespace
}  // namespace airdrift::sim
