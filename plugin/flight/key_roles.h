// What holding a key does in a frame of flight, decided once: EffectOf says which value a role
// steps and by how much, or that it stops the vehicle, and StepValues applies the held keys'
// effects to a frame's values. The flight loop flies with it, and what the checker says of keys on
// one code is worked out with it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "input/key_role.h"
#include "input/key_table.h"

namespace airdrift::plugin {

inline constexpr float kSpeedStep = 2.0f;
inline constexpr float kTurnStep = 3.0f;   // of the yaw and of the pitch alike
inline constexpr float kStopValue = 0.0f;  // the speed and pitch while a stop key is held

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

// Whether each key is held, in table order.
using HeldKeys = std::array<bool, kKeyCount>;

// Whether a held toggle ends the frame before any key acts.
constexpr bool TogglesOut(const HeldKeys& held) {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (held[i] && kKeys[i].role == KeyRole::kToggle) return true;
  }
  return false;
}

// The values one flight frame changes.
struct FlightValues {
  float speed;
  float yaw;
  float pitch;
};

constexpr float* ValueOf(FlightValues& values, FlightValue which) {
  switch (which) {
    case FlightValue::kSpeed:
      return &values.speed;
    case FlightValue::kYaw:
      return &values.yaw;
    case FlightValue::kPitch:
      return &values.pitch;
    case FlightValue::kNone:
      break;
  }
  return nullptr;
}

// One frame's steps and stop: each held key's effect is applied in table order, which fixes the
// order of the float additions; a stop comes after every step. The flight loop flies the vehicle
// with it, and the checker says what keys on one code do from it.
constexpr void StepValues(const HeldKeys& held, FlightValues& values) {
  bool stop = false;
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (!held[i]) continue;
    const RoleEffect effect = EffectOf(kKeys[i].role);
    if (float* value = ValueOf(values, effect.steps)) *value += effect.step;
    stop = stop || effect.stops;
  }
  if (stop) {
    for (const FlightValue which : kStoppedValues) *ValueOf(values, which) = kStopValue;
  }
}

}  // namespace airdrift::plugin
