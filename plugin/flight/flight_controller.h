// Flight mode: the plug-in's script loop. IdleLoop runs while flight mode is off and watches the
// toggle key; FlightLoop runs while it is on and flies the player's vehicle every frame.
//
// Script context only. Each frame draws the message, reloads the key bindings, tests the keys and
// ends with scriptWait(kFrameWaitMs); a switch by the toggle key first waits kSwitchWaitMs.
#pragma once

#include <cstdint>

namespace airdrift::plugin {

inline constexpr const char* kEnableMessage = "Airdrift_MK(Enable)";
inline constexpr const char* kDisableMessage = "Airdrift_MK(Disable)";

inline constexpr std::uint32_t kSwitchWaitMs = 200;
inline constexpr std::uint32_t kFrameWaitMs = 0;

inline constexpr float kEntrySpeed = 1.0f;
inline constexpr float kSpeedStep = 2.0f;
inline constexpr float kTurnStep = 3.0f;
inline constexpr float kStopValue = 0.0f;  // the speed and pitch while the hand-brake is held
inline constexpr float kLevelRoll = 0.0f;  // the roll written with every orientation

// The game's vehicle natives.
inline constexpr std::uint64_t kQueryPlayerCharacter = 0xD80958FC74E988A6;
inline constexpr std::uint64_t kIsCharacterInVehicle = 0x997ABD671D25CA0B;
inline constexpr std::uint64_t kQueryCharacterVehicle = 0x6094AD011A2EA87D;
inline constexpr std::uint64_t kQueryVehicleOrientation = 0xAFBD61CC738D9EB9;
inline constexpr std::uint64_t kSetVehicleOrientation = 0x8524A8B0171D5E07;
inline constexpr std::uint64_t kSetVehicleForwardSpeed = 0xAB54A438726D25D5;

// Flight mode off. Never returns.
[[noreturn]] void IdleLoop() noexcept;

// Flight mode on, from a flight speed of kEntrySpeed. Returns when flight mode ends: by the toggle
// key, or when the character is no longer in a vehicle.
void FlightLoop() noexcept;

// Sets the vehicle's pitch and yaw with a roll of kLevelRoll. Returns the first 32 bits of the
// result, which the flight loop does not read: the call is made through this function, result and
// all, as the plug-in has always made it.
std::uint32_t SetVehicleOrientation(std::uint32_t vehicle, float pitch, float yaw);

}  // namespace airdrift::plugin
