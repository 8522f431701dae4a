#include "sim/host_session.h"

#include <algorithm>

namespace airdrift::sim {

namespace {

void CallInline(KeyboardHandler handler, const KeyboardCall& call) {
  handler(call.key, call.secondValue, call.thirdValue, call.fourthValue, call.fifthValue,
          call.sixthValue, call.released);
}

bool EarlierFrame(const ScenarioEvent& a, const ScenarioEvent& b) { return a.frame < b.frame; }

// The events in frame order, in the scenario's order within a frame; none when the scenario's own
// order is that already, so that a long scenario is not copied.
std::vector<const ScenarioEvent*> FrameOrder(const std::vector<ScenarioEvent>& events) {
  std::vector<const ScenarioEvent*> order;
  if (std::is_sorted(events.begin(), events.end(), EarlierFrame)) return order;
  order.reserve(events.size());
  for (const ScenarioEvent& event : events) order.push_back(&event);
  std::stable_sort(order.begin(), order.end(), [](const ScenarioEvent* a, const ScenarioEvent* b) {
    return EarlierFrame(*a, *b);
  });
  return order;
}

}  // namespace

HostSession::HostSession(const Scenario& scenario, SessionOptions options)
    : scenario_(scenario),
      frameOrder_(FrameOrder(scenario.events)),
      options_(std::move(options)),
      model_(ModelFor(scenario)),
      schedule_(scenario.startTick, scenario.frameMs, scenario.scriptStart),
      keyboardCaller_(CallInline),
      steps_(Run()) {
  if (scenario_.ini) folder_.Write(*scenario_.ini);
}

// The run, top to bottom. Each co_yield hands the host a step (sim/run_loop.cpp); the run goes on
// from there once the host has taken it.
StepSequence HostSession::Run() {
  Tell(Lifecycle::kLoad);
  co_yield Step::kLoad;
  bool loaded = true;
  std::size_t nextEvent = 0;
  for (std::uint64_t frame = 0; frame < scenario_.frames; ++frame) {
    BeginFrame(frame);
    for (; nextEvent < scenario_.events.size() && Event(nextEvent).frame == frame; ++nextEvent) {
      const ScenarioEvent& event = Event(nextEvent);
      Tell(EventApplied{event});
      switch (event.kind) {
        case EventKind::kScriptRestart:
          Tell(Lifecycle::kScriptRestart);
          co_yield Step::kRestart;
          StartScriptAfresh();
          break;
        case EventKind::kUnload:
          Tell(Lifecycle::kUnload);
          co_yield Step::kUnload;
          loaded = false;
          break;
        case EventKind::kLoad:
          Tell(Lifecycle::kLoad);
          co_yield Step::kLoad;
          loaded = true;
          StartScriptAfresh();
          break;
        default:
          ApplyEvent(event);
      }
    }
    if (options_.frameHook && !options_.frameHook(frame, model_)) break;
    if (ScriptDue(frame)) co_yield Step::kScriptTurn;
    if (options_.movePosition) MoveVehicle(model_, scenario_.frameMs);  // over the frame
    framesRun_ = frame + 1;
  }
  if (loaded) {
    Tell(Lifecycle::kUnload);
    co_yield Step::kUnload;
  }
}

Step HostSession::NextStep() {
  if (!held_) step_ = steps_.Next();
  held_ = false;
  return step_;
}

void HostSession::BeginFrame(std::uint64_t frame) {
  model_.textDrawn = false;
  schedule_.BeginFrame(frame);
  Tell(FrameBegun{frame, schedule_.tick()});
}

void HostSession::StartScriptAfresh() {
  scriptEnded_ = false;
  schedule_.StartAfresh();
}

bool HostSession::ScriptDue(std::uint64_t frame) const {
  return registrations_.script != nullptr && !scriptEnded_ && schedule_.Due(frame);
}

void HostSession::ApplyEvent(const ScenarioEvent& event) {
  switch (event.kind) {
    case EventKind::kKeyboard:
      // While no handler is registered (the plug-in unloaded), the event reaches nobody.
      if (registrations_.handler == nullptr) return;
      Tell(KeyboardDelivered{event.keyboard});
      keyboardCaller_(registrations_.handler, event.keyboard);
      return;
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
      folder_.Write(event.bytes);
      return;
    case EventKind::kIniNone:
      folder_.Remove();
      return;
    case EventKind::kScriptRestart:
    case EventKind::kUnload:
    case EventKind::kLoad:
      return;  // the script hook's, taken by Run
  }
}

void HostSession::ScriptRegister(ModuleHandle module, ScriptFunction script) {
  Tell(Registration::kScriptRegister);
  registrations_.RegisterScript(module, script);
}

void HostSession::ScriptUnregister(ScriptFunction script) {
  Tell(Registration::kScriptUnregister);
  registrations_.UnregisterScript(script);
}

void HostSession::KeyboardHandlerRegister(KeyboardHandler handler) {
  Tell(Registration::kKeyboardHandlerRegister);
  registrations_.RegisterHandler(handler);
}

void HostSession::KeyboardHandlerUnregister(KeyboardHandler handler) {
  Tell(Registration::kKeyboardHandlerUnregister);
  registrations_.UnregisterHandler(handler);
}

void HostSession::ScriptWait(std::uint32_t ms) {
  Tell(ScriptWaited{ms});
  schedule_.Waited(ms);
}

std::uint64_t* HostSession::NativeCall() {
  AnswerNative(model_, native_.hash, native_.arguments, native_.count, native_.result);
  Tell(NativeCalled{native_.hash, {native_.arguments, native_.count}, {native_.result, 3}});
  native_.count = 0;
  return native_.result;
}

}  // namespace airdrift::sim
