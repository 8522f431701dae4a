#include "sim/scenario.h"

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

}  // namespace airdrift::sim
