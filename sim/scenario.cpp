#include "sim/scenario.h"

#include "sim/key_press.h"

namespace airdrift::sim {

ScenarioEvent Keyboard(std::uint64_t frame, const KeyboardCall& call) {
  ScenarioEvent event;
  event.frame = frame;
  event.kind = EventKind::kKeyboard;
  event.keyboard = call;
  return event;
}

ScenarioEvent KeyDown(std::uint64_t frame, std::uint32_t key) {
  return Keyboard(frame, KeyPress(key));
}

ScenarioEvent KeyUp(std::uint64_t frame, std::uint32_t key) {
  return Keyboard(frame, KeyRelease(key));
}

ScenarioEvent Seat(std::uint64_t frame, bool seated) {
  ScenarioEvent event;
  event.frame = frame;
  event.kind = EventKind::kSeat;
  event.seated = seated;
  return event;
}

}  // namespace airdrift::sim
