// The game's natives that fly the player's vehicle, by their hashes. Script context only: they are
// called through InvokeNative, each a host call.
#pragma once

#include <cstdint>

namespace airdrift::plugin {

inline constexpr std::uint64_t kQueryPlayerCharacter = 0xD80958FC74E988A6;
inline constexpr std::uint64_t kIsCharacterInVehicle = 0x997ABD671D25CA0B;
inline constexpr std::uint64_t kQueryCharacterVehicle = 0x6094AD011A2EA87D;
inline constexpr std::uint64_t kQueryVehicleOrientation = 0xAFBD61CC738D9EB9;
inline constexpr std::uint64_t kSetVehicleOrientation = 0x8524A8B0171D5E07;
inline constexpr std::uint64_t kSetVehicleForwardSpeed = 0xAB54A438726D25D5;

inline constexpr float kLevelRoll = 0.0f;  // the roll written with every orientation

// Calls kSetVehicleOrientation with the pitch and yaw placed around the native's constant
// arguments (the roll kLevelRoll before the yaw, the integers 0 and 1 after it), so that the caller
// gives only what changes. Returns the first 32 bits of the native's result; the flight loop, its
// only caller, ignores them.
std::uint32_t SetVehicleOrientation(std::uint32_t vehicle, float pitch, float yaw);

}  // namespace airdrift::plugin
