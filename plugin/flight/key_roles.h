// What holding a key does in a frame of flight, decided once: EffectOf says which value a role
// steps and by how much, or that it stops the vehicle. The flight loop applies these effects, and
// what the checker says of keys on one code (OutcomeAmong) follows from them.
#pragma once

#include <array>
#include <cstdint>
#include <span>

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

// Whether a held stop key sets this value to kStopValue.
constexpr bool IsStopped(FlightValue value) {
  for (const FlightValue stopped : kStoppedValues) {
    if (value == stopped) return true;
  }
  return false;
}

// What becomes of a held key in a frame in which keys of other roles are held too (all of them on
// one code, say).
enum class HeldOutcome : std::uint8_t {
  kActs,        // its effect shows
  kToggledOut,  // a held toggle ends the frame before it acts
  kCancelled,   // the steps held on its value add up to nothing
  kStoppedOut,  // a held stop sets its value after its step
};

// The outcome of a key of `role` among the roles held in the frame, `held`, its own among them,
// as the flight loop has it: the toggle first, then the steps summed per value, then the stop.
constexpr HeldOutcome OutcomeAmong(std::span<const KeyRole> held, KeyRole role) {
  bool toggles = false;
  bool stops = false;
  for (const KeyRole other : held) {
    toggles = toggles || other == KeyRole::kToggle;
    stops = stops || EffectOf(other).stops;
  }
  if (role == KeyRole::kToggle) return HeldOutcome::kActs;
  if (toggles) return HeldOutcome::kToggledOut;
  const RoleEffect effect = EffectOf(role);
  if (effect.steps == FlightValue::kNone) return HeldOutcome::kActs;
  if (stops && IsStopped(effect.steps)) return HeldOutcome::kStoppedOut;
  float sum = 0.0f;
  for (const KeyRole other : held) {
    if (EffectOf(other).steps == effect.steps) sum += EffectOf(other).step;
  }
  return sum == 0.0f ? HeldOutcome::kCancelled : HeldOutcome::kActs;
}

}  // namespace airdrift::plugin
