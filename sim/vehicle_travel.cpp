/*
 * Moves the game model's position by one frame along its heading while someone is seated,
 * splitting the distance into a level part and a climb and keeping the height at or above 0.
 */
#include "sim/vehicle_travel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace airdrift::sim {

void MoveVehicle(GameModel& model, std::uint32_t frameMs) {
  if (!model.seated) return;
  constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;
  // Speed 20 over a 50 ms frame gives 1.0; at pitch 0 and yaw 90 the vehicle moves 1.0 to the
  // west.
  const double distance = static_cast<double>(model.speed) * frameMs / 1000.0;
  const double pitch = static_cast<double>(model.orientation.pitch) * kRadiansPerDegree;
  const double yaw = static_cast<double>(model.orientation.yaw) * kRadiansPerDegree;
  const double level = distance * std::cos(pitch);
  model.position.east -= level * std::sin(yaw);
  model.position.north += level * std::cos(yaw);
  model.position.height = std::max(0.0, model.position.height + distance * std::sin(pitch));
}

}  // namespace airdrift::sim
