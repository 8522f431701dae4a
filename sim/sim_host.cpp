/*
 * Runs a scenario in-process. RunScenario clears the global key table and on-screen message, makes
 * a new session current through ScopedHost, attaches the module by calling DllMain, drives the
 * registered script turn by turn, detaches the module and collects the result. The global
 * script-hook functions forward to whichever session is current. scriptWait is where the script
 * gives up its turn, and it ends the run by throwing ScriptStopped. nativeCall can be made to
 * throw after a set number of calls.
 */
#include "sim/sim_host.h"

#include <atomic>
#include <stdexcept>

#include "host/platform.h"
#include "input/key_state.h"
#include "message/on_screen_message.h"

namespace airdrift::sim {

namespace {

HostSession* current = nullptr;
// The keyboard may be driven from another thread in stress tests; the tick is the one value both
// sides read.
std::atomic<std::uint32_t> idleTick{0};
// Zero means no failure is injected.
std::uint64_t nativeCallsBeforeFailure = 0;

}  // namespace

// The previous session is put back on destruction, so ScopedHost scopes can nest.
ScopedHost::ScopedHost(HostSession& session) : previous_(current) { current = &session; }
ScopedHost::~ScopedHost() { current = previous_; }

void ResetPluginImage() {
  // A default-constructed record supplies the reset values. Each atomic field is stored one by
  // one, because atomics cannot be assigned as a whole.
  const KeyEventRecord fresh;
  for (KeyEventRecord& slot : KeyStateTable) {
    slot.tick.store(fresh.tick.load(std::memory_order_relaxed), std::memory_order_relaxed);
    slot.fifthValue.store(fresh.fifthValue.load(std::memory_order_relaxed),
                          std::memory_order_relaxed);
    slot.sixthValue.store(fresh.sixthValue.load(std::memory_order_relaxed),
                          std::memory_order_relaxed);
    slot.released.store(fresh.released.load(std::memory_order_relaxed), std::memory_order_relaxed);
  }
  OnScreenMessage = OnScreenMessageRecord{};
}

// With 3, the counter runs 3→2, 2→1, and the third call takes it 1→0 and throws. After that it
// stays at 0, so there are no further failures.
void InjectNativeFailureAfter(std::uint64_t calls) { nativeCallsBeforeFailure = calls; }

void SetIdleTick(std::uint32_t tick) { idleTick.store(tick, std::memory_order_relaxed); }

RunResult RunScenario(const Scenario& scenario, SessionOptions options) {
  ResetPluginImage();
  HostSession session(scenario, std::move(options));
  ScopedHost host(session);
  session.Load([] { DllMain(kSimulatedModule, 1, nullptr); });
  // When there is no first turn, the script never runs. Otherwise it runs directly on this stack
  // until it returns or a wait throws ScriptStopped.
  if (session.NextScriptTurn()) {
    try {
      session.registeredScript()();
      session.ScriptEnded();
      // After the script returns, the remaining turns still run, with no script.
      while (session.NextScriptTurn()) {
      }
    } catch (const ScriptStopped&) {
    }
  }
  // The session is still current while the module detaches, so calls made during detach reach it.
  session.Unload([] { DllMain(kSimulatedModule, 0, nullptr); });
  RunResult result;
  result.framesRun = session.framesRun();
  result.registrations = session.registrations();
  result.model = session.model();
  result.trace = session.TakeTrace();
  return result;
}

}  // namespace airdrift::sim

using airdrift::sim::current;

// The script-hook functions, answered by the current session.

void scriptRegister(ModuleHandle module, ScriptFunction script) {
  if (current) current->ScriptRegister(module, script);
}

void scriptUnregister(ScriptFunction script) {
  if (current) current->ScriptUnregister(script);
}

void keyboardHandlerRegister(KeyboardHandler handler) {
  if (current) current->KeyboardHandlerRegister(handler);
}

void keyboardHandlerUnregister(KeyboardHandler handler) {
  if (current) current->KeyboardHandlerUnregister(handler);
}

void scriptWait(HostDword ms) {
  // Once the run is over, every further wait (the script may catch the first stop and wait again)
  // stops it at once, unrecorded.
  if (current == nullptr || current->stopping()) throw airdrift::sim::ScriptStopped{};
  // The wait is recorded first, and then the next turn is taken. When no turn is left, Stop makes
  // every later wait throw at once.
  current->ScriptWait(ms);
  if (!current->NextScriptTurn()) {
    current->Stop();
    throw airdrift::sim::ScriptStopped{};
  }
}

void nativeInit(std::uint64_t hash) {
  if (current) current->NativeInit(hash);
}

void nativePush64(std::uint64_t value) {
  if (current) current->NativePush64(value);
}

std::uint64_t* nativeCall() {
  static std::uint64_t empty[4];
  // The failure count runs before the check for a session, so calls made with no session also
  // count toward it.
  if (airdrift::sim::nativeCallsBeforeFailure > 0 &&
      --airdrift::sim::nativeCallsBeforeFailure == 0) {
    throw std::runtime_error("injected native failure");
  }
  if (current == nullptr) return empty;
  return current->NativeCall();
}

std::uint32_t HostTickCount() noexcept {
  return current ? current->TickCount() : airdrift::sim::idleTick.load(std::memory_order_relaxed);
}
