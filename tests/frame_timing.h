// Where the plug-in's timed behaviour falls among the simulated host's frames, worked out from the
// plug-in's own constants, so that the tests and the benchmark follow a change of them. Only
// constants_test states what the constants are. Frame f has tick startTick + f * frameMs, and a
// script that waited W ms in frame w runs again in the first later frame at least W ms on
// (sim/frame_schedule.h).
#pragma once

#include <cstdint>
#include <string>

#include "flight/flight_controller.h"
#include "message/on_screen_message.h"
#include "sim/frame_schedule.h"
#include "sim/scenario.h"

namespace airdrift::test {

// The simulated host's frame time and first tick, for a scenario that names neither.
inline constexpr std::uint32_t kDefaultFrameMs = sim::Scenario{}.frameMs;
inline constexpr std::uint32_t kDefaultStartTick = sim::Scenario{}.startTick;

inline constexpr std::uint32_t TickOfFrame(std::uint64_t frame) {
  return static_cast<std::uint32_t>(kDefaultStartTick + frame * kDefaultFrameMs);
}

// The host's own rule (sim/frame_schedule.h), at the default frame time unless told otherwise.
inline constexpr std::uint64_t FrameAfter(std::uint64_t from, std::uint32_t ms,
                                          std::uint32_t frameMs = kDefaultFrameMs) {
  return sim::FirstFrameAtLeast(from, ms, frameMs);
}

// The toggle seen in frame `toggle`: the frame in which flight mode switches, after the switch's
// wait (the first flight frame, or the frame in which the flight loop returns).
inline constexpr std::uint64_t SwitchFrame(std::uint64_t toggle,
                                           std::uint32_t frameMs = kDefaultFrameMs) {
  return FrameAfter(toggle, plugin::kSwitchWaitMs, frameMs);
}

// The first frame without the message shown in frame `shown`.
inline constexpr std::uint64_t MessageGoneFrame(std::uint64_t shown,
                                                std::uint32_t frameMs = kDefaultFrameMs) {
  return FrameAfter(shown, plugin::kMessageLiveMs, frameMs);
}

// The switch's wait as the records show it.
inline std::string SwitchWaitCall() {
  return "scriptWait(" + std::to_string(plugin::kSwitchWaitMs) + ")";
}

}  // namespace airdrift::test
