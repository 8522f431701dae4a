// The heart of both test hosts: one run of a scenario, read top to bottom in HostSession::Run. It
// answers the host functions from the game model, applies the frames' events, gives the script its
// turns, and tells a listener what the host sees (the trace is one such listener). What differs per
// host is how the plug-in is loaded (PluginLoader) and how the script's stack is switched
// (sim/script_stack.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/script_hook_imports.h"
#include "sim/frame_schedule.h"
#include "sim/game_model.h"
#include "sim/host_record.h"
#include "sim/host_table.h"
#include "sim/key_file_folder.h"
#include "sim/native_buffer.h"
#include "sim/registrations.h"
#include "sim/scenario.h"
#include "sim/script_stack.h"

namespace airdrift::sim {

// Called as each frame begins, after its events, with the game as it stands (to note the path, to
// set up a benchmark's frame); true ends the run there, before the script's turn (benchmarks run
// open-ended).
using FrameHook = std::function<bool(std::uint64_t frame, const GameModel& model)>;

// How a keyboard handler call reaches the plug-in: inline, or from another thread that finishes the
// call before this returns.
using KeyboardCaller = void (*)(KeyboardHandler handler, const KeyboardCall& call);

struct SessionOptions {
  RecordListener listener;   // none: nobody listens, and no record is even made
  bool movePosition = true;  // integrate the vehicle's position (for pictures)
  FrameHook atEachFrame;
  // Asked before each of a frame's events and once they are done; true ends the run there, before
  // the next event or the script's turn (a stop signal: one frame may hold millions of events).
  std::function<bool()> stopAsked;
};

// How a host loads the plug-in: a fresh image at every load, as the game's loader loads a DLL.
class PluginLoader {
 public:
  virtual ~PluginLoader() = default;
  // Loads a fresh image of the plug-in; its DllMain registers with the session. Throws
  // std::runtime_error saying why when it cannot (a broken build, not a scenario's doing).
  virtual void Load() = 0;
  // Unloads it (its DllMain unregisters first). Throws std::runtime_error when the plug-in stays
  // loaded, so that the next load would not be fresh.
  virtual void Unload() = 0;
};

// The module handle the host passes to DllMain; any value the plug-in must give back unchanged.
inline const ModuleHandle kSimulatedModule =
    reinterpret_cast<ModuleHandle>(static_cast<std::uintptr_t>(0x00007FF6A1D20000));

// The script's stack: the plug-in's frames are small, but the host's answers to its calls (a
// listener writing the trace, under a sanitizer too) run on it as well.
inline constexpr std::size_t kScriptStackBytes = std::size_t{1} << 20;

// What the plug-in did in one frame, as far as a scenario's statements ask.
struct FrameSeen {
  bool flew = false;  // set the vehicle's orientation or speed
  bool showed = false;
  std::string message;         // what it showed
  std::optional<float> speed;  // the forward speed it set
};

class HostSession {
 public:
  // The scenario must outlive the session.
  explicit HostSession(const Scenario& scenario, SessionOptions options = {});
  HostSession(Scenario&&, SessionOptions = {}) = delete;
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // Runs the scenario to its end: loads the plug-in, runs the frames with their events and the
  // script's turns, and unloads it. What the loader or a hook throws ends the run there, with the
  // script abandoned; so does what a listener threw (see Tell), from the run's next step on, and a
  // scenario's statement that does not hold (a ScenarioError with its line).
  void Run(PluginLoader& loader);

  // The host functions, by their Name in host/script_hook_functions.def. ScriptWait records the
  // wait and leaves the script's stack, and returns when the script's next turn comes; it does
  // nothing outside a script's turn.
#define AIRDRIFT_HOST_FUNCTION(Result, name, Name, Parameters, Arguments, exported) \
  Result Name Parameters;
#include "host/script_hook_functions.def"
  std::uint32_t TickCount() const { return schedule_.tick(); }

  void SetKeyboardCaller(KeyboardCaller caller) { keyboardCaller_ = caller; }

  // For tests that call the plug-in directly, without frames.
  void SetTick(std::uint32_t tick) { schedule_.SetTick(tick); }

  GameModel& model() { return model_; }
  std::uint64_t framesRun() const { return framesRun_; }
  const Registrations& registrations() const { return registrations_; }

 private:
  void ApplyEvent(const ScenarioEvent& event);  // one the game does, not the script hook
  void Check(const ScenarioEvent& statement, std::uint64_t frame) const;
  void ScriptTurn();
  static void ScriptMain();  // the code on the script's stack
  // Stops the script where it waits: nothing on its stack runs again, none of its destructors
  // included, as in the game. Its next turn starts it afresh, due at once.
  void AbandonScript();
  bool StopAsked() const { return options_.stopAsked && options_.stopAsked(); }
  // What a listener throws is kept, not thrown: inside a call from the script it would have to
  // unwind the plug-in's frames, which let nothing through, and it cannot leave the script's stack
  // anyway. Run throws it at its next step (ThrowKept), and nobody is told anything after it.
  template <typename Record>
  void Tell(const Record& record) {
    if (!options_.listener || listenerError_) return;
    try {
      options_.listener(HostRecord(record));
    } catch (...) {
      listenerError_ = std::current_exception();
    }
  }
  void ThrowKept() const {
    if (listenerError_) std::rethrow_exception(listenerError_);
  }

  const Scenario& scenario_;  // its events come in the order they happen
  SessionOptions options_;
  KeyFileFolder folder_;
  GameModel model_;
  FrameSchedule schedule_;
  Registrations registrations_;
  NativeBuffer native_;
  KeyboardCaller keyboardCaller_;
  std::unique_ptr<ScriptStack> script_;  // none until the script's first turn
  bool scriptEnded_ = false;             // it returned: not run again until it is started afresh
  std::uint64_t framesRun_ = 0;
  FrameSeen seen_;      // in the frame that runs
  FrameSeen seenLast_;  // in the frame before, which the statements ask about
  std::exception_ptr listenerError_;
};

// The session the host functions answer from, through the table below; nullptr: none (calls do
// nothing).
void SetCurrentSession(HostSession* session);
HostSession* CurrentSession();

// The tick counter while no session is current (tests that drive the key table from threads).
void SetIdleTick(std::uint32_t tick);

// The host functions as the stand-in script hook forwards them: both hosts connect this table.
const HostTable& SessionHostTable();

}  // namespace airdrift::sim
