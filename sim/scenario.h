// A scenario for the simulated game: the game's starting state and what happens at which frame.
// The Linux host and the Windows test host run the same scenarios and must give the same trace.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace airdrift::sim {

struct Orientation {
  float pitch = 0.0f;
  float roll = 0.0f;
  float yaw = 0.0f;
};

// One call of the keyboard handler, with its seven arguments as passed (named as in
// host/script_hook_imports.h).
struct KeyboardCall {
  std::uint32_t key = 0;
  std::uint16_t secondValue = 0;
  std::uint8_t thirdValue = 0;
  std::int32_t fourthValue = 0;
  std::int32_t fifthValue = 0;
  std::int32_t sixthValue = 0;
  std::int32_t released = 0;
};

// The last three are the script hook's own doings: it calls the script function afresh (a saved
// game loaded), or unloads or loads the plug-in (its reload key).
enum class EventKind {
  kKeyboard,
  kSeat,
  kOrientation,
  kInVehicleAnswers,
  kIniBytes,
  kIniNone,
  kScriptRestart,
  kUnload,
  kLoad
};

struct ScenarioEvent {
  std::uint64_t frame = 0;
  EventKind kind = EventKind::kKeyboard;
  KeyboardCall keyboard;               // kKeyboard
  bool seated = false;                 // kSeat
  Orientation orientation;             // kOrientation
  std::vector<std::uint32_t> answers;  // kInVehicleAnswers
  std::string bytes;                   // kIniBytes: the key binding file's new content
};

struct Scenario {
  std::uint32_t startTick = 100000;  // tick of frame 0
  std::uint32_t frameMs = 16;
  std::uint32_t player = 1;
  std::uint32_t vehicle = 2;
  Orientation orientation;
  bool seated = true;
  std::uint64_t scriptStart = 0;  // the first frame the script is due in (the loading screen's end)
  std::optional<std::string> ini;     // the key binding file at the start; none by default
  std::vector<ScenarioEvent> events;  // events of one frame apply in the order given here
  std::uint64_t frames = 0;           // frames 0 to frames - 1 are run
};

// Builders for scenarios written in code.
ScenarioEvent KeyDown(std::uint64_t frame, std::uint32_t key);
ScenarioEvent KeyUp(std::uint64_t frame, std::uint32_t key);
ScenarioEvent Keyboard(std::uint64_t frame, const KeyboardCall& call);
ScenarioEvent Seat(std::uint64_t frame, bool seated);

}  // namespace airdrift::sim
