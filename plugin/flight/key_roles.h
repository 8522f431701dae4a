// What holding a key does in a frame of flight, decided once: EffectOf says which value a role
// steps and by how much, or that it stops the vehicle. The flight loop applies these effects, and
// what the checker says of two keys on one code (OppositeOf, StopOverrides) follows from them.
#pragma once

#include <array>
#include <cstdint>
#include <limits>

namespace airdrift::plugin {

inline constexpr float kSpeedStep = 2.0f;
inline constexpr float kTurnStep = 3.0f;   // of the yaw and of the pitch alike
inline constexpr float kStopValue = 0.0f;  // the speed and pitch while a stop key is held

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

// The values that a frame of flight changes: the loop's own speed, and the yaw and pitch as the
// game reported them in that frame.
enum class FlightValue : std::uint8_t { kNone, kSpeed, kYaw, kPitch };

// A role's effect in one frame. A held key adds `step` to `steps` (keys in table order, so the
// float additions always come in that order); a held stop key then sets each of kStoppedValues to
// kStopValue, whatever the steps did.
struct RoleEffect {
  FlightValue steps = FlightValue::kNone;  // kNone: no step
  float step = 0.0f;
  bool stops = false;
};

constexpr RoleEffect EffectOf(KeyRole role) {
  switch (role) {
    case KeyRole::kSpeedUp:
      return {FlightValue::kSpeed, kSpeedStep, false};
    case KeyRole::kSpeedDown:
      return {FlightValue::kSpeed, -kSpeedStep, false};
    case KeyRole::kYawLeft:
      return {FlightValue::kYaw, kTurnStep, false};
    case KeyRole::kYawRight:
      return {FlightValue::kYaw, -kTurnStep, false};
    case KeyRole::kNoseDown:
      return {FlightValue::kPitch, -kTurnStep, false};
    case KeyRole::kNoseUp:
      return {FlightValue::kPitch, kTurnStep, false};
    case KeyRole::kStop:
      return {FlightValue::kNone, 0.0f, true};
    case KeyRole::kToggle:  // its frame ends flight mode before the vehicle is touched
      break;
  }
  return {};
}

// The values a stop sets to kStopValue: the vehicle halts and levels its nose, and may still turn.
inline constexpr std::array kStoppedValues = {FlightValue::kSpeed, FlightValue::kPitch};

// The role whose step undoes this one's in the same frame, or the role itself when none does.
// Every value of the role type is tried; one that names no role has no step and matches nothing.
constexpr KeyRole OppositeOf(KeyRole role) {
  const RoleEffect effect = EffectOf(role);
  if (effect.steps == FlightValue::kNone) return role;
  for (unsigned other = 0; other <= std::numeric_limits<std::uint8_t>::max(); ++other) {
    const auto candidate = static_cast<KeyRole>(other);
    const RoleEffect undo = EffectOf(candidate);
    if (undo.steps == effect.steps && undo.step == -effect.step) return candidate;
  }
  return role;
}

// Whether a held stop key leaves this role's step without effect.
constexpr bool StopOverrides(KeyRole role) {
  const FlightValue steps = EffectOf(role).steps;
  for (const FlightValue stopped : kStoppedValues) {
    if (steps == stopped) return true;
  }
  return false;
}

}  // namespace airdrift::plugin
