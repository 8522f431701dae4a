/*
 * Builds the simulated game from a scenario and answers the plug-in's native calls against it.
 * ModelFor copies the scenario's player, vehicle, seat and orientation into a new model, and
 * AnswerNative then reads or changes that model by the call's hash.
 */
#include "sim/game_model.h"

#include <bit>

namespace airdrift::sim {

namespace {

// The float's 32 bits go in the cell's low half, the upper half zero: 1.0f gives 0x3F800000.
std::uint64_t FloatCell(float value) { return std::bit_cast<std::uint32_t>(value); }

}  // namespace

GameModel ModelFor(const Scenario& scenario) {
  GameModel model;
  model.player = scenario.player;
  model.vehicle = scenario.vehicle;
  model.seated = scenario.seated;
  model.orientation = scenario.orientation;
  return model;
}

void AnswerNative(GameModel& model, std::uint64_t hash, const std::uint64_t* arguments,
                  std::size_t count, std::uint64_t* result) {
  // Zeroed first, so any hash not handled below answers 0 in all three cells.
  result[0] = result[1] = result[2] = 0;
  auto argument = [&](std::size_t index) -> std::uint64_t {
    // An argument past the count reads as 0 instead of beyond the array.
    return index < count ? arguments[index] : 0;
  };
  switch (hash) {
    case kQueryPlayerCharacterHash:
      result[0] = model.player;
      return;
    case kIsCharacterInVehicleHash:
      // Queued answers come before the seat flag, one per call: the list {1, 0} answers 1, then 0,
      // then the seat flag again.
      if (!model.forcedInVehicleAnswers.empty()) {
        std::span<const std::uint32_t>& answers = model.forcedInVehicleAnswers.front();
        result[0] = answers.front();
        answers = answers.subspan(1);
        if (answers.empty()) model.forcedInVehicleAnswers.pop_front();
      } else {
        result[0] = model.seated ? 1 : 0;
      }
      return;
    case kQueryCharacterVehicleHash:
      // An unseated player has vehicle 0.
      result[0] = model.seated ? model.vehicle : 0;
      return;
    case kQueryVehicleOrientationHash:
      result[0] = FloatCell(model.orientation.pitch);
      result[1] = FloatCell(model.orientation.roll);
      result[2] = FloatCell(model.orientation.yaw);
      return;
    case kSetVehicleOrientationHash:
      model.orientation = {FloatArgument(argument(kPitchArgument)),
                           FloatArgument(argument(kRollArgument)),
                           FloatArgument(argument(kYawArgument))};
      return;
    case kSetVehicleForwardSpeedHash:
      model.speed = FloatArgument(argument(kSpeedArgument));
      return;
    default:
      return;
  }
}

}  // namespace airdrift::sim
