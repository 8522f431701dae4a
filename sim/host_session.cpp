#include "sim/host_session.h"

#include "sim/vehicle_travel.h"

namespace airdrift::sim {

namespace {

void CallInline(KeyboardHandler handler, const KeyboardCall& call) {
  handler(call.key, call.secondValue, call.thirdValue, call.fourthValue, call.fifthValue,
          call.sixthValue, call.released);
}

}  // namespace

HostSession::HostSession(const Scenario& scenario, SessionOptions options)
    : scenario_(scenario),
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
    const Timeline& events = scenario_.events;  // in frame order
    const auto eventsLeft = [&] {
      return nextEvent < events.size() && events[nextEvent].frame == frame;
    };
    for (; eventsLeft(); ++nextEvent) {
      if (StopAsked()) break;
      const ScenarioEvent& event = events[nextEvent];
      Tell(EventApplied{event, events});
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
    if (eventsLeft() || StopAsked()) break;  // events left: a stop was asked between them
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
  if (!listenerError_) step_ = steps_.Next();
  if (listenerError_) std::rethrow_exception(listenerError_);
  return step_;
}

void HostSession::BeginFrame(std::uint64_t frame) {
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
    case EventKind::kKeyboard: {
      // While no handler is registered (the plug-in unloaded), the event reaches nobody.
      if (registrations_.handler == nullptr) return;
      const KeyboardCall& call = scenario_.events.keyboard(event);
      Tell(KeyboardDelivered{call});
      keyboardCaller_(registrations_.handler, call);
      return;
    }
    case EventKind::kSeat:
      model_.seated = scenario_.events.seated(event);
      return;
    case EventKind::kOrientation:
      model_.orientation = scenario_.events.orientation(event);
      return;
    case EventKind::kInVehicleAnswers: {
      const std::span<const std::uint32_t> answers = scenario_.events.answers(event);
      auto& queued = model_.forcedInVehicleAnswers;
      if (answers.empty()) return;
      // Lists one after another in the scenario are queued as one.
      if (!queued.empty() && queued.back().data() + queued.back().size() == answers.data()) {
        queued.back() = {queued.back().data(), queued.back().size() + answers.size()};
      } else {
        queued.push_back(answers);
      }
      return;
    }
    case EventKind::kIniBytes:
      folder_.Write(scenario_.events.bytes(event));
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
