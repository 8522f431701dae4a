/*
 * Builds one table of host functions, each of which forwards to the session that SetCurrentSession
 * last set. When no session is set, a call does nothing or answers with a placeholder. The wait
 * entry is WaitForTurn from sim/running_script.h, not a forwarder.
 */
#include "sim/session_table.h"

#include <atomic>

#include "sim/running_script.h"

namespace airdrift::sim {

namespace {

HostSession* current = nullptr;
// The keyboard may be driven from another thread in stress tests; the idle tick is what both sides
// read then.
std::atomic<std::uint32_t> idleTick{0};
// The native result when no session is current: four values, zero from static initialization.
std::uint64_t emptyResult[4];

}  // namespace

void SetCurrentSession(HostSession* session) { current = session; }
HostSession* CurrentSession() { return current; }
void SetIdleTick(std::uint32_t tick) { idleTick.store(tick, std::memory_order_relaxed); }

const HostTable& SessionHostTable() {
  // The table is built once, on the first call, and the same reference is returned after that. The
  // entries are positional, so their order must match the member order of HostTable.
  static const HostTable table = {
      [](ModuleHandle module, ScriptFunction script) {
        if (current) current->ScriptRegister(module, script);
      },
      [](ScriptFunction script) {
        if (current) current->ScriptUnregister(script);
      },
      [](KeyboardHandler handler) {
        if (current) current->KeyboardHandlerRegister(handler);
      },
      [](KeyboardHandler handler) {
        if (current) current->KeyboardHandlerUnregister(handler);
      },
      WaitForTurn,
      [](std::uint64_t hash) {
        if (current) current->NativeInit(hash);
      },
      [](std::uint64_t value) {
        if (current) current->NativePush64(value);
      },
      []() -> std::uint64_t* { return current ? current->NativeCall() : emptyResult; },
      []() -> std::uint32_t {
        // With no session, this reads the tick last given to SetIdleTick.
        return current ? current->TickCount() : idleTick.load(std::memory_order_relaxed);
      },
  };
  return table;
}

}  // namespace airdrift::sim
