// The heart of both test hosts: one run of a scenario. It keeps the frame clock, applies each
// frame's events, answers the host functions from the game model and writes the trace. What it
// leaves to the host around it is how the script runs (inline on Linux, a fiber on Windows) and how
// the plug-in is reached (linked in, or loaded from the .asi).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "host/script_host.h"
#include "sim/game_model.h"
#include "sim/scenario.h"

namespace airdrift::sim {

// Called as each frame begins, after its events; return false to end the run there, before the
// script's turn (benchmarks run open-ended).
using FrameHook = std::function<bool(std::uint64_t frame, const GameModel& model)>;

struct SessionOptions {
  bool recordTrace = true;
  bool movePosition = true;  // integrate the vehicle's position (for pictures)
  FrameHook frameHook;
  // Takes the trace a line at a time (without its LF) as frames begin and at unload, instead of
  // keeping it all: long runs stay in bounded memory.
  std::function<void(std::string_view line)> traceSink;
};

// The module handle the host passes to DllMain; any value the plug-in must give back unchanged.
inline const ModuleHandle kSimulatedModule =
    reinterpret_cast<ModuleHandle>(static_cast<std::uintptr_t>(0x00007FF6A1D20000));

class HostSession {
 public:
  explicit HostSession(const Scenario& scenario, SessionOptions options = {});
  ~HostSession();
  HostSession(const HostSession&) = delete;
  HostSession& operator=(const HostSession&) = delete;

  // The host functions.
  void ScriptRegister(ModuleHandle module, ScriptFunction script);
  void ScriptUnregister(ScriptFunction script);
  void KeyboardHandlerRegister(KeyboardHandler handler);
  void KeyboardHandlerUnregister(KeyboardHandler handler);
  void ScriptWait(std::uint32_t ms);  // records the wait; the host then gives control back
  void NativeInit(std::uint64_t hash);
  void NativePush64(std::uint64_t value);
  std::uint64_t* NativeCall();
  std::uint32_t TickCount() const { return tick_; }

  // The host around the session.
  // Load and unload the plug-in: `attach` and `detach` reach its DllMain, directly or through the
  // platform's loader.
  void Load(const std::function<void()>& attach);
  void Unload(const std::function<void()>& detach);
  // Runs frames until one in which the registered script is due; false when the scenario's frames
  // (or the frame hook) have run out.
  bool NextScriptTurn();
  // The script function returned: it is not run again.
  void ScriptEnded() { script_ = nullptr; }
  // The run is over: the script is being stopped and must not be run or recorded again.
  void Stop() { stopping_ = true; }
  bool stopping() const { return stopping_; }
  ScriptFunction registeredScript() const { return script_; }

  // For tests that call the plug-in directly, without frames.
  void SetTick(std::uint32_t tick) { tick_ = tick; }

  const std::string& trace() const { return trace_; }
  std::string TakeTrace() { return std::move(trace_); }
  GameModel& model() { return model_; }
  const Scenario& scenario() const { return scenario_; }
  std::uint64_t framesRun() const { return nextFrame_; }
  ModuleHandle registeredModule() const { return module_; }
  KeyboardHandler keyboardHandler() const { return handler_; }
  int registrations() const { return registrations_; }
  const std::filesystem::path& workingDirectory() const { return workingDirectory_; }

 private:
  void BeginFrame(std::uint64_t frame);
  void PassTraceToSink();
  void TravelOneFrame();  // the vehicle's move over one frame, unless switched off
  void ApplyEvent(const ScenarioEvent& event);
  void WriteIni(const std::string& bytes);
  void RemoveIni();
  std::uint32_t TickOfFrame(std::uint64_t frame) const;
  bool ScriptDue(std::uint64_t frame) const;

  Scenario scenario_;
  SessionOptions options_;
  GameModel model_;
  std::string trace_;
  std::uint32_t tick_;
  std::uint64_t nextFrame_ = 0;
  std::size_t nextEvent_ = 0;

  ModuleHandle module_ = nullptr;
  ScriptFunction script_ = nullptr;
  KeyboardHandler handler_ = nullptr;
  int registrations_ = 0;  // registrations less unregistrations, both kinds

  bool stopping_ = false;
  bool waited_ = false;
  std::uint64_t waitFrame_ = 0;
  std::uint32_t waitMs_ = 0;

  std::uint64_t nativeHash_ = 0;
  std::uint64_t arguments_[32] = {};
  std::size_t argumentCount_ = 0;
  std::uint64_t result_[4] = {};

  std::filesystem::path previousDirectory_;
  std::filesystem::path workingDirectory_;
};

}  // namespace airdrift::sim
