#include "sim/host_session.h"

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
      trace_(std::move(options_.trace)),
      schedule_(scenario.startTick, scenario.frameMs, scenario.scriptStart),
      keyboardCaller_(CallInline) {
  if (scenario_.ini) folder_.Write(*scenario_.ini);
}

void HostSession::ScriptRegister(ModuleHandle module, ScriptFunction script) {
  trace_.Line("scriptRegister");
  registrations_.RegisterScript(module, script);
}

void HostSession::ScriptUnregister(ScriptFunction script) {
  trace_.Line("scriptUnregister");
  registrations_.UnregisterScript(script);
}

void HostSession::KeyboardHandlerRegister(KeyboardHandler handler) {
  trace_.Line("keyboardHandlerRegister");
  registrations_.RegisterHandler(handler);
}

void HostSession::KeyboardHandlerUnregister(KeyboardHandler handler) {
  trace_.Line("keyboardHandlerUnregister");
  registrations_.UnregisterHandler(handler);
}

void HostSession::ScriptWait(std::uint32_t ms) {
  trace_.Record([ms](std::string& line) { AppendScriptWaitLine(line, ms); });
  schedule_.Waited(ms);
}

std::uint64_t* HostSession::NativeCall() {
  trace_.Record([this](std::string& line) {
    AppendNativeLine(line, native_.hash, native_.arguments, native_.count);
  });
  AnswerNative(model_, native_.hash, native_.arguments, native_.count, native_.result);
  native_.count = 0;
  return native_.result;
}

void HostSession::StartScriptAfresh() {
  scriptEnded_ = false;
  schedule_.StartAfresh();
}

Step HostSession::Advance() {
  for (;;) {
    if (ended_) return Step::kEnd;
    const std::uint64_t frame = nextFrame_;
    if (!frameOpen_) {
      if (frame >= scenario_.frames) {
        ended_ = true;
        return Step::kEnd;
      }
      BeginFrame(frame);
      frameOpen_ = true;
    }
    while (nextEvent_ < scenario_.events.size() && scenario_.events[nextEvent_].frame == frame) {
      const ScenarioEvent& event = scenario_.events[nextEvent_];
      switch (event.kind) {
        case EventKind::kScriptRestart:
          return Step::kRestart;
        case EventKind::kUnload:
          return Step::kUnload;
        case EventKind::kLoad:
          return Step::kLoad;
        default:
          ++nextEvent_;
          ApplyEvent(event);
      }
    }
    if (options_.frameHook && !options_.frameHook(frame, model_)) {
      ended_ = true;
      return Step::kEnd;
    }
    frameOpen_ = false;
    ++nextFrame_;
    if (registrations_.script != nullptr && !scriptEnded_ && schedule_.Due(frame)) {
      return Step::kScriptDue;
    }
  }
}

void HostSession::Finish() {
  if (nextFrame_ > 0) TravelOneFrame();  // the last frame's
}

void HostSession::TravelOneFrame() {
  if (options_.movePosition) MoveVehicle(model_, scenario_.frameMs);
}

void HostSession::BeginFrame(std::uint64_t frame) {
  if (frame > 0) TravelOneFrame();  // the previous frame's
  model_.textDrawn = false;
  schedule_.BeginFrame(frame);
  trace_.Record([&](std::string& line) { AppendFrameLine(line, frame, schedule_.tick()); });
  while (nextEvent_ < scenario_.events.size() && scenario_.events[nextEvent_].frame < frame) {
    ++nextEvent_;  // events for frames that were skipped
  }
}

void HostSession::ApplyEvent(const ScenarioEvent& event) {
  switch (event.kind) {
    case EventKind::kKeyboard: {
      // While no handler is registered (the plug-in unloaded), the event reaches nobody.
      if (registrations_.handler == nullptr) return;
      const KeyboardCall& call = scenario_.events.keyboard(event);
      trace_.Record([&](std::string& line) { AppendKeyboardLine(line, call); });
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
      const auto answers = scenario_.events.answers(event);
      model_.forcedInVehicleAnswers.insert(model_.forcedInVehicleAnswers.end(), answers.begin(),
                                           answers.end());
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
      return;  // the run loop's (Advance stops before them)
  }
}

}  // namespace airdrift::sim
