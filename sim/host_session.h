// The heart of both test hosts: one run of a scenario. It answers the host functions from the game
// model, runs the frames and applies their events, and writes the trace. What it leaves to the
// host around it (sim/run_loop.h) is how the plug-in is loaded and how its script is resumed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/script_hook_imports.h"
#include "sim/frame_schedule.h"
#include "sim/game_model.h"
#include "sim/key_file_folder.h"
#include "sim/native_buffer.h"
#include "sim/registrations.h"
#include "sim/scenario.h"
#include "sim/trace.h"

namespace airdrift::sim {

// Called as each frame begins, after its events; return false to end the run there, before the
// script's turn (benchmarks run open-ended).
using FrameHook = std::function<bool(std::uint64_t frame, const GameModel& model)>;

// How a keyboard handler call reaches the plug-in: inline, or from another thread that finishes the
// call before this returns.
using KeyboardCaller = void (*)(KeyboardHandler handler, const KeyboardCall& call);

struct SessionOptions {
  TraceSink trace;           // none: no trace is written
  bool movePosition = true;  // integrate the vehicle's position (for pictures)
  FrameHook frameHook;
};

// The module handle the host passes to DllMain; any value the plug-in must give back unchanged.
inline const ModuleHandle kSimulatedModule =
    reinterpret_cast<ModuleHandle>(static_cast<std::uintptr_t>(0x00007FF6A1D20000));

// Where a run stands when Advance returns.
enum class Step {
  kScriptDue,  // the script's turn in the frame just begun
  kRestart,    // the script hook's own doings, next among the frame's events: TakeHookEvent()
  kUnload,
  kLoad,
  kEnd,  // the frames (or the frame hook) have run out
};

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

  // Runs frames and their events until the script is due, an event of the script hook's own comes
  // up, or the run is over. Repeated calls return the same hook event or kEnd until dealt with.
  Step Advance();
  void TakeHookEvent() { ++nextEvent_; }
  // The script is called afresh in this frame, after its events (a load or a restart).
  void StartScriptAfresh();
  // The script function returned: it is not run again until it is started afresh.
  void ScriptEnded() { scriptEnded_ = true; }
  // After the last frame: the vehicle's travel over it.
  void Finish();

  void SetKeyboardCaller(KeyboardCaller caller) { keyboardCaller_ = caller; }
  TraceRecorder& trace() { return trace_; }

  // For tests that call the plug-in directly, without frames.
  void SetTick(std::uint32_t tick) { schedule_.SetTick(tick); }

  GameModel& model() { return model_; }
  std::uint64_t framesRun() const { return nextFrame_; }
  const Registrations& registrations() const { return registrations_; }

 private:
  void BeginFrame(std::uint64_t frame);
  void TravelOneFrame();  // the vehicle's move over one frame, unless switched off
  void ApplyEvent(const ScenarioEvent& event);

  const Scenario& scenario_;  // its events come in the order they happen
  SessionOptions options_;
  KeyFileFolder folder_;
  GameModel model_;
  TraceRecorder trace_;
  FrameSchedule schedule_;
  Registrations registrations_;
  NativeBuffer native_;
  KeyboardCaller keyboardCaller_;

  std::uint64_t nextFrame_ = 0;
  bool frameOpen_ = false;  // the frame's events are being applied
  bool ended_ = false;
  std::size_t nextEvent_ = 0;
  bool scriptEnded_ = false;
};

}  // namespace airdrift::sim
