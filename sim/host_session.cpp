#include "sim/host_session.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <system_error>

#include "input/key_bindings.h"
#include "sim/trace.h"

namespace airdrift::sim {

namespace {

// A private folder for the run's key binding file, made the current directory for the run, since
// the plug-in opens the file by its relative name as it does in the game.
std::filesystem::path MakeWorkingDirectory() {
  std::random_device seed;
  std::mt19937_64 random(seed());
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (;;) {
    std::filesystem::path candidate = base / ("airdrift-run-" + std::to_string(random()));
    if (std::filesystem::create_directory(candidate)) return candidate;
  }
}

}  // namespace

HostSession::HostSession(const Scenario& scenario, SessionOptions options)
    : scenario_(scenario),
      options_(std::move(options)),
      model_(ModelFor(scenario)),
      tick_(scenario.startTick) {
  std::stable_sort(
      scenario_.events.begin(), scenario_.events.end(),
      [](const ScenarioEvent& a, const ScenarioEvent& b) { return a.frame < b.frame; });
  workingDirectory_ = MakeWorkingDirectory();
  previousDirectory_ = std::filesystem::current_path();
  std::filesystem::current_path(workingDirectory_);
  if (scenario_.ini) WriteIni(*scenario_.ini);
}

HostSession::~HostSession() {
  std::error_code ignored;
  std::filesystem::current_path(previousDirectory_, ignored);
  std::filesystem::remove_all(workingDirectory_, ignored);
}

void HostSession::ScriptRegister(ModuleHandle module, ScriptFunction script) {
  if (options_.recordTrace) AppendLine(trace_, "scriptRegister");
  module_ = module;
  script_ = script;
  ++registrations_;
}

void HostSession::ScriptUnregister(ScriptFunction script) {
  if (options_.recordTrace) AppendLine(trace_, "scriptUnregister");
  if (script == script_) script_ = nullptr;
  --registrations_;
}

void HostSession::KeyboardHandlerRegister(KeyboardHandler handler) {
  if (options_.recordTrace) AppendLine(trace_, "keyboardHandlerRegister");
  handler_ = handler;
  ++registrations_;
}

void HostSession::KeyboardHandlerUnregister(KeyboardHandler handler) {
  if (options_.recordTrace) AppendLine(trace_, "keyboardHandlerUnregister");
  if (handler == handler_) handler_ = nullptr;
  --registrations_;
}

void HostSession::ScriptWait(std::uint32_t ms) {
  if (options_.recordTrace) AppendScriptWaitLine(trace_, ms);
  waited_ = true;
  waitFrame_ = nextFrame_ == 0 ? 0 : nextFrame_ - 1;  // the frame the script runs in
  waitMs_ = ms;
}

void HostSession::NativeInit(std::uint64_t hash) {
  nativeHash_ = hash;
  argumentCount_ = 0;
}

void HostSession::NativePush64(std::uint64_t value) {
  if (argumentCount_ < std::size(arguments_)) arguments_[argumentCount_++] = value;
}

std::uint64_t* HostSession::NativeCall() {
  if (options_.recordTrace) AppendNativeLine(trace_, nativeHash_, arguments_, argumentCount_);
  AnswerNative(model_, nativeHash_, arguments_, argumentCount_, result_);
  argumentCount_ = 0;
  return result_;
}

void HostSession::Load(const std::function<void()>& attach) {
  if (options_.recordTrace) AppendLine(trace_, "load");
  attach();
}

void HostSession::Unload(const std::function<void()>& detach) {
  if (nextFrame_ > 0) TravelOneFrame();  // the last frame's
  if (options_.recordTrace) AppendLine(trace_, "unload");
  detach();
}

std::uint32_t HostSession::TickOfFrame(std::uint64_t frame) const {
  // Wraps modulo 2^32 like the game's counter (and modulo 2^64 first, which keeps that).
  return static_cast<std::uint32_t>(scenario_.startTick + frame * scenario_.frameMs);
}

bool HostSession::ScriptDue(std::uint64_t frame) const {
  if (script_ == nullptr) return false;
  if (!waited_) return true;
  const std::uint32_t elapsed = TickOfFrame(frame) - TickOfFrame(waitFrame_);
  return frame > waitFrame_ && elapsed >= waitMs_;
}

bool HostSession::NextScriptTurn() {
  for (;;) {
    if (nextFrame_ >= scenario_.frames) return false;
    const std::uint64_t frame = nextFrame_;
    BeginFrame(frame);
    if (options_.frameHook && !options_.frameHook(frame, model_)) return false;
    ++nextFrame_;
    if (ScriptDue(frame)) return true;
  }
}

void HostSession::TravelOneFrame() {
  if (options_.movePosition) MoveVehicle(model_, scenario_.frameMs);
}

void HostSession::BeginFrame(std::uint64_t frame) {
  if (frame > 0) TravelOneFrame();  // the previous frame's
  model_.textDrawn = false;
  tick_ = TickOfFrame(frame);
  if (options_.recordTrace) AppendFrameLine(trace_, frame, tick_);
  while (nextEvent_ < scenario_.events.size() && scenario_.events[nextEvent_].frame < frame) {
    ++nextEvent_;  // events for frames that were skipped
  }
  while (nextEvent_ < scenario_.events.size() && scenario_.events[nextEvent_].frame == frame) {
    ApplyEvent(scenario_.events[nextEvent_++]);
  }
}

void HostSession::ApplyEvent(const ScenarioEvent& event) {
  switch (event.kind) {
    case EventKind::kKeyboard: {
      if (handler_ == nullptr) return;
      const KeyboardCall& call = event.keyboard;
      if (options_.recordTrace) AppendKeyboardLine(trace_, call);
      handler_(call.key, call.secondValue, call.thirdValue, call.fourthValue, call.fifthValue,
               call.sixthValue, call.released);
      return;
    }
    case EventKind::kSeat:
      model_.seated = event.seated;
      return;
    case EventKind::kOrientation:
      model_.orientation = event.orientation;
      return;
    case EventKind::kInVehicleAnswers:
      model_.forcedInVehicleAnswers.insert(model_.forcedInVehicleAnswers.end(),
                                           event.answers.begin(), event.answers.end());
      return;
    case EventKind::kIniBytes:
      WriteIni(event.bytes);
      return;
    case EventKind::kIniNone:
      RemoveIni();
      return;
  }
}

void HostSession::WriteIni(const std::string& bytes) {
  std::ofstream file(workingDirectory_ / kKeyBindingFileName, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void HostSession::RemoveIni() {
  std::error_code ignored;
  std::filesystem::remove(workingDirectory_ / kKeyBindingFileName, ignored);
}

}  // namespace airdrift::sim
