// How far the vehicle travels in a frame, for the pictures of a run: no native reports the
// vehicle's position, so the game model keeps one of its own.
#pragma once

#include <cstdint>

#include "sim/game_model.h"

namespace airdrift::sim {

// One frame's travel: `speed * frameMs / 1000` along the heading while someone drives. Yaw 0 points
// north and positive yaw turns left; positive pitch raises the nose; angles are degrees. The ground
// is at height 0.
void MoveVehicle(GameModel& model, std::uint32_t frameMs);

}  // namespace airdrift::sim
