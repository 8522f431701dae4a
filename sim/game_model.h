// The small game behind the simulated host: one player, one vehicle, and the answers its natives
// give. Only the six vehicle natives mean anything here; every other native answers 0. The hashes
// are the game's own, written down here independently of the plug-in's: a wrong hash in the
// plug-in gets no answer from this game.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>

#include "sim/scenario.h"

namespace airdrift::sim {

inline constexpr std::uint64_t kQueryPlayerCharacterHash = 0xD80958FC74E988A6;
inline constexpr std::uint64_t kIsCharacterInVehicleHash = 0x997ABD671D25CA0B;
inline constexpr std::uint64_t kQueryCharacterVehicleHash = 0x6094AD011A2EA87D;
inline constexpr std::uint64_t kQueryVehicleOrientationHash = 0xAFBD61CC738D9EB9;
inline constexpr std::uint64_t kSetVehicleOrientationHash = 0x8524A8B0171D5E07;
inline constexpr std::uint64_t kSetVehicleForwardSpeedHash = 0xAB54A438726D25D5;
// The text natives whose one argument is the address of a text.
inline constexpr std::uint64_t kOpenTextHash = 0x25FBB336DF1804CB;
inline constexpr std::uint64_t kAddTextHash = 0x6C188BE134E074AA;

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
  std::deque<std::uint32_t> forcedInVehicleAnswers;
  Position position;  // where the vehicle is, for pictures; no native reports it
  // The text drawn in the current frame, if any (for readable reports).
  char drawnText[96] = {};
  bool textDrawn = false;
};

GameModel ModelFor(const Scenario& scenario);

// Answers one native call: fills the result area (three cells, zeroed first) and changes the model.
void AnswerNative(GameModel& model, std::uint64_t hash, const std::uint64_t* arguments,
                  std::size_t count, std::uint64_t* result);

// One frame's travel: `speed * frameMs / 1000` along the heading while someone drives. Yaw 0 points
// north and positive yaw turns left; positive pitch raises the nose; angles are degrees. The ground
// is at height 0.
void MoveVehicle(GameModel& model, std::uint32_t frameMs);

}  // namespace airdrift::sim
