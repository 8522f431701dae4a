#include "sim/host_session.h"

#include <atomic>
#include <charconv>

#include "sim/natives.h"
#include "sim/scenario_reader.h"
#include "sim/vehicle_travel.h"
#include "tools/shared/quoted_text.h"

namespace airdrift::sim {

namespace {

void CallInline(KeyboardHandler handler, const KeyboardCall& call) {
  handler(call.key, call.secondValue, call.thirdValue, call.fourthValue, call.fifthValue,
          call.sixthValue, call.released);
}

// The session whose script has its turn; nullptr while the host runs.
HostSession* turnOf = nullptr;

// A speed as a statement compares it: every digit a float needs, and no more.
std::string Exact(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

}  // namespace

HostSession::HostSession(const Scenario& scenario, SessionOptions options)
    : scenario_(scenario),
      options_(std::move(options)),
      model_(ModelFor(scenario)),
      schedule_(scenario.startTick, scenario.frameMs, scenario.scriptStart),
      keyboardCaller_(CallInline) {
  if (scenario_.ini) folder_.Write(*scenario_.ini);
  // Room for any message the plug-in shows, so that noting one allocates nothing in a frame.
  constexpr std::size_t kMessageRoom = 64;
  seen_.message.reserve(kMessageRoom);
  seenLast_.message.reserve(kMessageRoom);
}

// The run, top to bottom: the plug-in loaded, then each frame with its events (the script hook's
// steps among them) and the script's turn when it is due, then the plug-in unloaded.
void HostSession::Run(PluginLoader& loader) {
  Tell(Lifecycle::kLoad);
  ThrowKept();
  loader.Load();
  bool loaded = true;
  const Timeline& events = scenario_.events;  // in frame order
  std::size_t next = 0;
  for (std::uint64_t frame = 0; frame < scenario_.frames; ++frame) {
    schedule_.BeginFrame(frame);
    Tell(FrameBegun{frame, schedule_.tick()});
    std::swap(seenLast_, seen_);  // the strings keep their room: no allocation per frame
    seen_.flew = seen_.showed = false;
    seen_.speed.reset();
    const auto eventsLeft = [&] { return next < events.size() && events[next].frame == frame; };
    for (; eventsLeft(); ++next) {
      if (StopAsked()) break;
      const ScenarioEvent& event = events[next];
      Tell(EventApplied{event, events});
      if (event.kind == EventKind::kStatement) {
        Check(event, frame);
      } else if (event.kind == EventKind::kLifecycle) {
        const Lifecycle step = events.lifecycle(event);
        Tell(step);
        ThrowKept();
        AbandonScript();  // whatever the step (at a load, none is left since the unload)
        if (step == Lifecycle::kUnload) loader.Unload();
        if (step == Lifecycle::kLoad) loader.Load();
        loaded = step != Lifecycle::kUnload;
      } else {
        ApplyEvent(event);
      }
    }
    if (eventsLeft() || StopAsked()) break;  // events left: a stop was asked between them
    if (options_.atEachFrame && options_.atEachFrame(frame, model_)) break;
    if (registrations_.script != nullptr && !scriptEnded_ && schedule_.Due(frame)) {
      ThrowKept();
      ScriptTurn();
    }
    if (options_.movePosition) MoveVehicle(model_, scenario_.frameMs);  // over the frame
    framesRun_ = frame + 1;
  }
  if (loaded) {
    Tell(Lifecycle::kUnload);
    ThrowKept();
    AbandonScript();
    loader.Unload();
  }
  ThrowKept();
}

void HostSession::ScriptTurn() {
  if (!script_) script_ = std::make_unique<ScriptStack>(kScriptStackBytes, ScriptMain);
  turnOf = this;
  script_->SwitchIn();
  turnOf = nullptr;
}

void HostSession::ScriptMain() {
  HostSession& session = *turnOf;
  session.registrations_.script();
  // A script that returns is not run again; its stack must not return either.
  session.scriptEnded_ = true;
  for (;;) session.script_->SwitchOut();
}

void HostSession::AbandonScript() {
  script_.reset();
  scriptEnded_ = false;
  schedule_.StartAfresh();
}

void HostSession::ScriptWait(HostDword ms) {
  if (turnOf != this) return;
  Tell(ScriptWaited{ms});
  schedule_.Waited(ms);
  script_->SwitchOut();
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
    case EventKind::kLifecycle:
    case EventKind::kStatement:
      return;  // taken by Run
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

void HostSession::NativeInit(std::uint64_t hash) { native_.Begin(hash); }

void HostSession::NativePush64(std::uint64_t value) { native_.Push(value); }

void HostSession::Check(const ScenarioEvent& event, std::uint64_t frame) const {
  const Statement statement = scenario_.events.statement(event);
  using What = Statement::What;
  const FrameSeen& seen = seenLast_;
  bool holds = false;
  switch (statement.what) {
    case What::kFlying:
      holds = seen.flew;
      break;
    case What::kNotFlying:
      holds = !seen.flew;
      break;
    case What::kMessage:
      holds = seen.showed && seen.message == statement.message;
      break;
    case What::kNoMessage:
      holds = !seen.showed;
      break;
    case What::kSpeed:
      holds = seen.speed == statement.speed;
      break;
  }
  if (holds) return;
  std::string said = "expect " + std::string(StatementWord(statement.what));
  if (statement.what == What::kMessage) said += " " + std::string(statement.message);
  if (statement.what == What::kSpeed) said += " " + Exact(statement.speed);
  std::string did = "there is no frame before it; to state what frame 0 did, write it at frame 1";
  if (frame != 0) {
    did = "in frame " + std::to_string(frame - 1) + " the plug-in " +
          (seen.speed  ? "set the speed " + Exact(*seen.speed)
           : seen.flew ? "flew the vehicle"
                       : "set nothing on the vehicle") +
          (seen.showed ? " and showed " + Quoted(seen.message) : " and showed nothing");
  }
  throw ScenarioError(
      scenario_.name, event.line,
      Quoted(said) + " does not hold as frame " + std::to_string(frame) + " begins: " + did);
}

std::uint64_t* HostSession::NativeCall() {
  AnswerNative(model_, native_.hash, native_.arguments, native_.count, native_.result);
  if (native_.hash == kSetVehicleOrientationHash || native_.hash == kSetVehicleForwardSpeedHash) {
    seen_.flew = true;
    if (native_.hash == kSetVehicleForwardSpeedHash) seen_.speed = model_.speed;
  } else if (native_.hash == kAddTextHash && native_.count > kAddedTextArgument) {
    const char* text = TextArgument(native_.arguments[kAddedTextArgument]);
    seen_.showed = true;
    seen_.message.assign(text != nullptr ? text : "");
  }
  Tell(NativeCalled{native_.hash, {native_.arguments, native_.count}, {native_.result, 3}});
  native_.count = 0;
  return native_.result;
}

namespace {

HostSession* current = nullptr;
// The keyboard may be driven from another thread in stress tests; the idle tick is what both sides
// read then.
std::atomic<std::uint32_t> idleTick{0};

}  // namespace

void SetCurrentSession(HostSession* session) { current = session; }
HostSession* CurrentSession() { return current; }
void SetIdleTick(std::uint32_t tick) { idleTick.store(tick, std::memory_order_relaxed); }

const HostTable& SessionHostTable() {
  static const HostTable table = {
#define AIRDRIFT_HOST_FUNCTION(Result, name, Name, Parameters, Arguments, exported) \
  .name = [] Parameters -> Result {                                                 \
    return current ? current->Name Arguments : NoHostAnswer<Result>();              \
  },
#include "host/script_hook_functions.def"
      .tickCount = []() -> std::uint32_t {
        return current ? current->TickCount() : idleTick.load(std::memory_order_relaxed);
      },
  };
  return table;
}

}  // namespace airdrift::sim
