// The small game behind the simulated host: one player, one vehicle, and the answers its natives
// give. Only the six vehicle natives mean anything here (sim/natives.h); every other native
// answers 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

#include "sim/natives.h"
#include "sim/scenario.h"

namespace airdrift::sim {

struct Position {
  double east = 0.0;
  double north = 0.0;
  double height = 0.0;
};

struct GameModel {
  std::uint32_t player = 1;
  std::uint32_t vehicle = 2;
  bool seated = true;
  Orientation orientation;
  float speed = 0.0f;
  // The scenario's in-vehicle answers still to give, in order: views of its lists, not copies, so a
  // scenario of many answers is not held twice.
  std::deque<std::span<const std::uint32_t>> forcedInVehicleAnswers;
  Position position;  // where the vehicle is, for pictures (sim/vehicle_travel.h)
};

GameModel ModelFor(const Scenario& scenario);

// Answers one native call: fills the result area (three cells, zeroed first) and changes the model.
void AnswerNative(GameModel& model, std::uint64_t hash, const std::uint64_t* arguments,
                  std::size_t count, std::uint64_t* result);

}  // namespace airdrift::sim
