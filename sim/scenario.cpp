#include "sim/scenario.h"

#include <utility>

namespace airdrift::sim {

ScenarioEvent Keyboard(std::uint64_t frame, const KeyboardCall& call) {
  ScenarioEvent event;
  event.frame = frame;
  event.kind = EventKind::kKeyboard;
  event.keyboard = call;
  return event;
}

// The host's own press and release events: (k, 1, 0, 0, 0, 0, 0) and (k, 1, 0, 0, 0, 1, 1).
ScenarioEvent KeyDown(std::uint64_t frame, std::uint32_t key) {
  return Keyboard(frame, KeyboardCall{key, 1, 0, 0, 0, 0, 0});
}

ScenarioEvent KeyUp(std::uint64_t frame, std::uint32_t key) {
  return Keyboard(frame, KeyboardCall{key, 1, 0, 0, 0, 1, 1});
}

ScenarioEvent Seat(std::uint64_t frame, bool seated) {
  ScenarioEvent event;
  event.frame = frame;
  event.kind = EventKind::kSeat;
  event.seated = seated;
  return event;
}

ScenarioEvent Turn(std::uint64_t frame, Orientation orientation) {
  ScenarioEvent event;
  event.frame = frame;
  event.kind = EventKind::kOrientation;
  event.orientation = orientation;
  return event;
}

ScenarioEvent InVehicleAnswers(std::uint64_t frame, std::vector<std::uint32_t> answers) {
  ScenarioEvent event;
  event.frame = frame;
  event.kind = EventKind::kInVehicleAnswers;
  event.answers = std::move(answers);
  return event;
}

ScenarioEvent IniBytes(std::uint64_t frame, std::string bytes) {
  ScenarioEvent event;
  event.frame = frame;
  event.kind = EventKind::kIniBytes;
  event.bytes = std::move(bytes);
  return event;
}

ScenarioEvent IniNone(std::uint64_t frame) {
  ScenarioEvent event;
  event.frame = frame;
  event.kind = EventKind::kIniNone;
  return event;
}

}  // namespace airdrift::sim
