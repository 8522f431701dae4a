// The heart of both test hosts: one run of a scenario. It answers the host functions from the game
// model, runs the frames and applies their events, and tells a listener what the host sees (the
// trace is one such listener). What it leaves to the host around it (sim/run_loop.h) is how the
// plug-in is loaded and how its script is run (sim/running_script.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "host/script_hook_imports.h"
#include "sim/frame_schedule.h"
#include "sim/game_model.h"
#include "sim/host_record.h"
#include "sim/key_file_folder.h"
#include "sim/native_buffer.h"
#include "sim/registrations.h"
#include "sim/scenario.h"
#include "sim/step_sequence.h"

namespace airdrift::sim {

// Called as each frame begins, after its events; return false to end the run there, before the
// script's turn (benchmarks run open-ended).
using FrameHook = std::function<bool(std::uint64_t frame, const GameModel& model)>;

// How a keyboard handler call reaches the plug-in: inline, or from another thread that finishes the
// call before this returns.
using KeyboardCaller = void (*)(KeyboardHandler handler, const KeyboardCall& call);

struct SessionOptions {
  RecordListener listener;   // none: nobody listens, and no record is even made
  bool movePosition = true;  // integrate the vehicle's position (for pictures)
  FrameHook frameHook;
  // Asked before each of a frame's events and once they are done; true ends the run there, before
  // the next event or the script's turn, as a frame hook's false does (a stop signal: one frame may
  // hold millions of events).
  std::function<bool()> stopAsked;
};

// The module handle the host passes to DllMain; any value the plug-in must give back unchanged.
inline const ModuleHandle kSimulatedModule =
    reinterpret_cast<ModuleHandle>(static_cast<std::uintptr_t>(0x00007FF6A1D20000));

class HostSession {
 public:
  // The scenario must outlive the session.
  explicit HostSession(const Scenario& scenario, SessionOptions options = {});
  HostSession(Scenario&&, SessionOptions = {}) = delete;
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // The host functions.
  void ScriptRegister(ModuleHandle module, ScriptFunction script);
  void ScriptUnregister(ScriptFunction script);
  void KeyboardHandlerRegister(KeyboardHandler handler);
  void KeyboardHandlerUnregister(KeyboardHandler handler);
  void ScriptWait(std::uint32_t ms);  // records the wait; the host then takes control back
  void NativeInit(std::uint64_t hash) { native_.Begin(hash); }
  void NativePush64(std::uint64_t value) { native_.Push(value); }
  std::uint64_t* NativeCall();
  std::uint32_t TickCount() const { return schedule_.tick(); }

  // The run goes on to the next step the host must take (sim/run_loop.cpp takes them). Throws
  // what the run threw, or what a listener threw since the last step.
  Step NextStep();
  // The script function returned: it is not run again until it is started afresh.
  void ScriptEnded() { scriptEnded_ = true; }

  void SetKeyboardCaller(KeyboardCaller caller) { keyboardCaller_ = caller; }

  // For tests that call the plug-in directly, without frames.
  void SetTick(std::uint32_t tick) { schedule_.SetTick(tick); }

  GameModel& model() { return model_; }
  std::uint64_t framesRun() const { return framesRun_; }
  const Registrations& registrations() const { return registrations_; }

 private:
  StepSequence Run();
  void BeginFrame(std::uint64_t frame);
  void ApplyEvent(const ScenarioEvent& event);  // one the game does, not the script hook
  void StartScriptAfresh();
  bool ScriptDue(std::uint64_t frame) const;
  bool StopAsked() const { return options_.stopAsked && options_.stopAsked(); }
  // What a listener throws is kept, not thrown: inside a call from the script it would have to
  // unwind the plug-in's frames, which let nothing through, and it cannot leave the script's stack
  // anyway. NextStep throws it from then on, and nobody is told anything after it.
  template <typename Record>
  void Tell(const Record& record) {
    if (!options_.listener || listenerError_) return;
    try {
      options_.listener(HostRecord(record));
    } catch (...) {
      listenerError_ = std::current_exception();
    }
  }

  const Scenario& scenario_;  // its events come in the order they happen
  SessionOptions options_;
  KeyFileFolder folder_;
  GameModel model_;
  FrameSchedule schedule_;
  Registrations registrations_;
  NativeBuffer native_;
  KeyboardCaller keyboardCaller_;
  bool scriptEnded_ = false;
  std::uint64_t framesRun_ = 0;
  Step step_ = Step::kEnd;  // the last step taken
  std::exception_ptr listenerError_;
  StepSequence steps_;  // last: its coroutine refers to everything above
};

}  // namespace airdrift::sim
