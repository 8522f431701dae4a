// A scenario for the simulated game: the game's starting state and what happens at which frame.
// The Linux host and the Windows test host run the same scenarios and must give the same trace.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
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

// The script hook's own doings: it loads or unloads the plug-in (its reload key, and the game's
// start and end), or calls the script function afresh (a saved game loaded). One for each row of
// sim/lifecycle_steps.def.
enum class Lifecycle : std::uint8_t {
#define AIRDRIFT_LIFECYCLE_STEP(Enumerator, scenarioWord, traceWord, told) Enumerator,
#include "sim/lifecycle_steps.def"
};

// The word of each Lifecycle, as a scenario writes it ("load", "unload", "script-restart").
std::string_view LifecycleWord(Lifecycle step);

// What a scenario states the plug-in is doing at a point in it (`at F expect ...`), so that a
// change that voids what the scenario was written to show fails there, by its line. The host checks
// it from what the plug-in did in the frame before (the natives it called), never from its insides.
struct Statement {
  enum class What : std::uint8_t {
    kFlying,     // it flew the vehicle (set its orientation or speed)
    kNotFlying,  // it set nothing on the vehicle
    kMessage,    // it showed `message`
    kNoMessage,  // it showed nothing
    kSpeed,      // it set the vehicle's forward speed to `speed`
  };
  What what = What::kFlying;
  std::string_view message;  // kept by the timeline that holds the statement
  float speed = 0.0f;
};

// The words of each Statement::What, as a scenario writes them: "flying", "not-flying", "message"
// (followed by the text), "no-message" and "speed" (followed by the number).
std::string_view StatementWord(Statement::What what);

// kLifecycle is the script hook's step in a scenario, kStatement the scenario's own word; the
// others are the game's.
enum class EventKind : std::uint8_t {
  kKeyboard,
  kSeat,
  kOrientation,
  kInVehicleAnswers,
  kIniBytes,
  kIniNone,
  kLifecycle,
  kStatement,
};

// One thing that happens in a frame. What it carries is kept by its Timeline (ask the timeline),
// so that the record stays this small: a scenario file may give a million events.
struct ScenarioEvent {
  std::uint64_t frame = 0;
  std::uint32_t line = 0;   // the scenario file's line that gives it; 0 for one added in code
  std::uint32_t first = 0;  // where its data starts in the timeline's store for its kind (a seat:
                            // 1 for in, 0 for out; a lifecycle step: its Lifecycle)
  std::uint32_t count = 0;  // how many entries of that store it takes
  EventKind kind = EventKind::kKeyboard;
};
static_assert(sizeof(ScenarioEvent) <= 24, "a million events must stay a few tens of megabytes");

// A scenario's events in the order they happen: by frame, and within a frame in the order they
// were added. Whoever runs a scenario walks it front to back and relies on that order.
class Timeline {
 public:
  // Each adds an event after those of earlier frames and those of its frame added before.
  // `line` is the scenario file's line that gives it.
  void AddKeyboard(std::uint64_t frame, const KeyboardCall& call, std::uint32_t line = 0);
  // The host's own press and release (sim/key_press.h).
  void AddKeyDown(std::uint64_t frame, std::uint32_t key);
  void AddKeyUp(std::uint64_t frame, std::uint32_t key);
  void AddSeat(std::uint64_t frame, bool seated, std::uint32_t line = 0);
  void AddOrientation(std::uint64_t frame, const Orientation& orientation, std::uint32_t line = 0);
  // Room for `count` answers, to be filled in order (a line's answers go straight into the store).
  std::span<std::uint32_t> AddInVehicleAnswers(std::uint64_t frame, std::size_t count,
                                               std::uint32_t line = 0);
  void AddIniBytes(std::uint64_t frame, std::string_view bytes, std::uint32_t line = 0);
  void AddIniNone(std::uint64_t frame, std::uint32_t line = 0);
  void AddLifecycle(std::uint64_t frame, Lifecycle step, std::uint32_t line = 0);
  void AddStatement(std::uint64_t frame, Statement statement, std::uint32_t line = 0);

  // A file may give a million events in any order, and putting each in its place as it comes
  // would shift the later ones every time: after SuspendOrder() the adds above append as given,
  // until SortByFrame() puts them all in order at once.
  void SuspendOrder() { orderSuspended_ = true; }
  void SortByFrame();
  // Room for this many events and in-vehicle answers at most, so that a million are not copied as
  // the lists grow (and for as many keyboard calls as events, the most common kind). Room left
  // unused is only address space.
  void Reserve(std::size_t events, std::size_t answers);

  std::size_t size() const { return events_.size(); }
  bool empty() const { return events_.empty(); }
  const ScenarioEvent& operator[](std::size_t i) const { return events_[i]; }
  auto begin() const { return events_.begin(); }
  auto end() const { return events_.end(); }

  // What an event of each kind carries.
  const KeyboardCall& keyboard(const ScenarioEvent& event) const;
  bool seated(const ScenarioEvent& event) const { return event.first != 0; }
  const Orientation& orientation(const ScenarioEvent& event) const;
  std::span<const std::uint32_t> answers(const ScenarioEvent& event) const;
  std::string_view bytes(const ScenarioEvent& event) const;
  Lifecycle lifecycle(const ScenarioEvent& event) const {
    return static_cast<Lifecycle>(event.first);
  }
  Statement statement(const ScenarioEvent& event) const;

 private:
  void Add(ScenarioEvent event);

  std::vector<ScenarioEvent> events_;
  std::vector<KeyboardCall> keyboards_;
  std::vector<Orientation> orientations_;
  std::vector<std::uint32_t> answers_;
  std::string bytes_;  // key files' bytes, and each statement's What and message
  bool orderSuspended_ = false;
};

struct Scenario {
  std::string name;  // the file it was read from, for the messages of its statements
  std::uint32_t startTick = 100000;  // tick of frame 0
  std::uint32_t frameMs = 16;
  std::uint32_t player = 1;
  std::uint32_t vehicle = 2;
  Orientation orientation;
  bool seated = true;
  std::uint64_t scriptStart = 0;  // the first frame the script is due in (the loading screen's end)
  std::optional<std::string> ini;  // the key binding file at the start; none by default
  Timeline events;
  std::uint64_t frames = 0;  // frames 0 to frames - 1 are run
};

}  // namespace airdrift::sim
