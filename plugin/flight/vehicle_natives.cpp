/*
 * Writes a vehicle's pitch and yaw through the game's orientation native in one host call, always
 * with the roll held level at kLevelRoll.
 */
#include "flight/vehicle_natives.h"

#include "host/script_host.h"

namespace airdrift::plugin {

std::uint32_t SetVehicleOrientation(std::uint32_t vehicle, float pitch, float yaw) {
  return InvokeNative<std::uint32_t>(kSetVehicleOrientation, vehicle, pitch, kLevelRoll, yaw,
                                     std::int32_t{0}, std::int32_t{1});
}

}  // namespace airdrift::plugin
