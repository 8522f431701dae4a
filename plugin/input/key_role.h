// What each key is for in flight, by name only: the key table gives every key a role, and the
// flight loop (flight/key_roles.h) says what a role does in a frame.
#pragma once

#include <cstdint>

namespace airdrift::plugin {

// What holding a key does in a frame of flight. A new role is a new case in EffectOf.
enum class KeyRole : std::uint8_t {
  kToggle,     // switches flight mode on or off, and nothing else that frame
  kSpeedUp,    // a step faster
  kSpeedDown,  // a step slower
  kYawLeft,    // a step of turn to the left
  kYawRight,   // a step of turn to the right
  kNoseDown,   // a step of pitch down
  kNoseUp,     // a step of pitch up
  kStop,       // speed and pitch to kStopValue, after every step
};

}  // namespace airdrift::plugin
