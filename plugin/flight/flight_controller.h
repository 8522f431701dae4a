// Flight mode: the plug-in's script loop. IdleLoop runs while flight mode is off and watches the
// toggle key; FlightLoop runs while it is on and flies the player's vehicle every frame, with the
// effects of flight/key_roles.h.
//
// Script context only. Each frame draws the message, reloads the key bindings, tests the keys and
// ends with scriptWait(kFrameWaitMs); a switch by the toggle key first waits kSwitchWaitMs.
#pragma once

#include <cstdint>

namespace airdrift::plugin {

inline constexpr std::uint32_t kSwitchWaitMs = 200;
inline constexpr std::uint32_t kFrameWaitMs = 0;

inline constexpr float kEntrySpeed = 1.0f;

// Flight mode off. Never returns.
[[noreturn]] void IdleLoop() noexcept;

// Flight mode on, from a flight speed of kEntrySpeed. Returns when flight mode ends: by the toggle
// key, or when the character is no longer in a vehicle.
void FlightLoop() noexcept;

}  // namespace airdrift::plugin
