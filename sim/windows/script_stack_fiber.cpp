// The script's stack on Windows: a fiber, as the script hook runs each script on one.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdlib>
#include <stdexcept>

#include "sim/script_stack.h"

namespace airdrift::sim {

struct ScriptStack::Parts {
  void (*entry)();
  void* fiber = nullptr;
};

namespace {

// Only a fiber can switch to another: the host's thread becomes one the first time it needs to,
// for good. (This is also how the host's fiber is known: GetCurrentFiber's inline read of the
// thread's block trips GCC's array bounds warning.)
void* HostFiber() {
  static void* const host = ConvertThreadToFiber(nullptr);
  return host;
}

void WINAPI Start(void* parts) {
  static_cast<ScriptStack::Parts*>(parts)->entry();
  std::abort();  // the entry broke its promise never to return
}

}  // namespace

ScriptStack::ScriptStack(std::size_t bytes, void (*entry)()) : parts_(std::make_unique<Parts>()) {
  parts_->entry = entry;
  if (HostFiber() == nullptr) throw std::runtime_error("cannot make the host's thread a fiber");
  parts_->fiber = CreateFiber(bytes, Start, parts_.get());
  if (parts_->fiber == nullptr) throw std::runtime_error("no memory for the script's stack");
}

ScriptStack::~ScriptStack() { DeleteFiber(parts_->fiber); }

void ScriptStack::SwitchIn() { SwitchToFiber(parts_->fiber); }

void ScriptStack::SwitchOut() { SwitchToFiber(HostFiber()); }

}  // namespace airdrift::sim
