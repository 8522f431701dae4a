#include "flight/flight_controller.h"

#include <array>
#include <cstddef>

#include "flight/key_roles.h"
#include "flight/vehicle_natives.h"
#include "host/script_host.h"
#include "input/key_bindings.h"
#include "input/key_state.h"
#include "message/message_texts.h"
#include "message/on_screen_message.h"

namespace airdrift::plugin {

namespace {

// A negative binding becomes a code of kKeySlotCount or more, which is never held.
bool IsHeld(std::int32_t binding) { return IsKeyDown(static_cast<std::uint32_t>(binding)); }

bool IsPlayerInVehicle() {
  const auto character = InvokeNative<std::uint32_t>(kQueryPlayerCharacter);
  return InvokeNative<std::uint32_t>(kIsCharacterInVehicle, character, std::int32_t{0}) != 0;
}

// Flight mode off asks the toggle keys alone.
bool IsToggleHeld(const KeyBindings& bindings) {
  bool held = false;
  for (const KeyEntry& entry : kKeys) {
    if (entry.role == KeyRole::kToggle) held = IsHeld(bindings.*entry.field) || held;
  }
  return held;
}

// Every key is asked, in table order, before any is acted on, each reading the table and the tick
// afresh.
HeldKeys TestKeys(const KeyBindings& bindings) {
  HeldKeys held{};
  for (std::size_t i = 0; i < kKeyCount; ++i) held[i] = IsHeld(bindings.*kKeys[i].field);
  return held;
}

// One frame's control of the vehicle; the pitch and yaw are the game's, read afresh, and stepped
// by the keys held (StepValues).
void ControlVehicle(const HeldKeys& held, float& flightSpeed) {
  const auto character = InvokeNative<std::uint32_t>(kQueryPlayerCharacter);
  const auto vehicle = InvokeNative<std::uint32_t>(kQueryCharacterVehicle, character);
  const auto orientation =
      InvokeNative<Vector3Result>(kQueryVehicleOrientation, vehicle, std::int32_t{0});
  FlightValues values{flightSpeed, orientation.z, orientation.x};
  StepValues(held, values);
  flightSpeed = values.speed;
  static_cast<void>(SetVehicleOrientation(vehicle, values.pitch, values.yaw));
  InvokeNative(kSetVehicleForwardSpeed, vehicle, flightSpeed);
}

}  // namespace

void FlightLoop() noexcept {
  KeyBindings bindings;  // every key unbound until the file supplies it, at each entry
  float flightSpeed = kEntrySpeed;
  for (;;) {
    DrawMessage();
    LoadKeyBindings(bindings);
    const HeldKeys held = TestKeys(bindings);
    if (TogglesOut(held)) {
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

void IdleLoop() noexcept {
  KeyBindings bindings;  // every key unbound until the file supplies it
  for (;;) {
    DrawMessage();
    LoadKeyBindings(bindings);
    if (IsToggleHeld(bindings)) {
      scriptWait(kSwitchWaitMs);
      ShowMessage(kEnableMessage);
      FlightLoop();
    }
    scriptWait(kFrameWaitMs);
  }
}

}  // namespace airdrift::plugin
