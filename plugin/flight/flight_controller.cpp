#include "flight/flight_controller.h"

#include "host/script_host.h"
#include "input/key_bindings.h"
#include "input/key_state.h"
#include "message/on_screen_message.h"

namespace airdrift::plugin {

namespace {

// A negative binding becomes a code of kKeySlotCount or more, which is never held.
bool IsHeld(std::int32_t binding) { return IsKeyDown(static_cast<std::uint32_t>(binding)); }

bool IsPlayerInVehicle() {
  const auto character = InvokeNative<std::uint32_t>(kQueryPlayerCharacter);
  return InvokeNative<std::uint32_t>(kIsCharacterInVehicle, character, std::int32_t{0}) != 0;
}

struct HeldKeys {
  bool toggle, forward, backward, yawLeft, yawRight, pitchForward, pitchBack, handBrake;
};

// All eight are asked before any is acted on, each reading the table and the tick afresh.
HeldKeys TestKeys(const KeyBindings& bindings) {
  HeldKeys held{};
  held.toggle = IsHeld(bindings.bEnableDisable);
  held.forward = IsHeld(bindings.bForward);
  held.backward = IsHeld(bindings.bBackward);
  held.yawLeft = IsHeld(bindings.bYewLeft);
  held.yawRight = IsHeld(bindings.bYewRight);
  held.pitchForward = IsHeld(bindings.bPitchForward);
  held.pitchBack = IsHeld(bindings.bPitchBack);
  held.handBrake = IsHeld(bindings.bHandBrake);
  return held;
}

// One frame's control of the vehicle; the pitch and yaw are the game's, read afresh.
void ControlVehicle(const HeldKeys& held, float& flightSpeed) {
  const auto character = InvokeNative<std::uint32_t>(kQueryPlayerCharacter);
  const auto vehicle = InvokeNative<std::uint32_t>(kQueryCharacterVehicle, character);
  const auto orientation =
      InvokeNative<Vector3Result>(kQueryVehicleOrientation, vehicle, std::int32_t{0});
  float pitch = orientation.x;
  float yaw = orientation.z;
  if (held.forward) flightSpeed += kSpeedStep;
  if (held.backward) flightSpeed += -kSpeedStep;
  if (held.yawLeft) yaw += kTurnStep;
  if (held.yawRight) yaw += -kTurnStep;
  if (held.pitchForward) pitch += -kTurnStep;
  if (held.pitchBack) pitch += kTurnStep;
  if (held.handBrake) {
    flightSpeed = kStopValue;
    pitch = kStopValue;
  }
  static_cast<void>(SetVehicleOrientation(vehicle, pitch, yaw));
  InvokeNative(kSetVehicleForwardSpeed, vehicle, flightSpeed);
}

}  // namespace

std::uint32_t SetVehicleOrientation(std::uint32_t vehicle, float pitch, float yaw) {
  return InvokeNative<std::uint32_t>(kSetVehicleOrientation, vehicle, pitch, kLevelRoll, yaw,
                                     std::int32_t{0}, std::int32_t{1});
}

void FlightLoop() {
  KeyBindings bindings;  // every key unbound until the file supplies it, at each entry
  float flightSpeed = kEntrySpeed;
  for (;;) {
    DrawMessage();
    LoadKeyBindings(bindings);
    const HeldKeys held = TestKeys(bindings);
    if (held.toggle) {
      scriptWait(kSwitchWaitMs);
      ShowMessage(kDisableMessage);
      return;
    }
    // One "no" is not taken at its word: only a second "no" ends flight mode, while a "yes" the
    // second time flies on and leaves the vehicle alone for this frame.
    if (IsPlayerInVehicle()) {
      ControlVehicle(held, flightSpeed);
    } else if (!IsPlayerInVehicle()) {
      ShowMessage(kDisableMessage);  // at once: the player has left the vehicle
      return;
    }
    scriptWait(kFrameWaitMs);
  }
}

void IdleLoop() {
  KeyBindings bindings;  // every key unbound until the file supplies it
  for (;;) {
    DrawMessage();
    LoadKeyBindings(bindings);
    if (IsHeld(bindings.bEnableDisable)) {
      scriptWait(kSwitchWaitMs);
      ShowMessage(kEnableMessage);
      FlightLoop();
    }
    scriptWait(kFrameWaitMs);
  }
}

}  // namespace airdrift::plugin
