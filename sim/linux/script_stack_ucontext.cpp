// The script's stack on Linux: an mmap'd stack with a guard page below it, entered and left with
// getcontext and setcontext. AddressSanitizer and ThreadSanitizer cannot see a switch of stacks
// for themselves, so each switch is announced to them through their fiber interfaces.
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

#include "sim/script_stack.h"

#if defined(__SANITIZE_ADDRESS__)
#define AIRDRIFT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AIRDRIFT_ASAN 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define AIRDRIFT_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define AIRDRIFT_TSAN 1
#endif
#endif

#if defined(AIRDRIFT_ASAN)
#include <sanitizer/asan_interface.h>
#include <sanitizer/common_interface_defs.h>
#endif
#if defined(AIRDRIFT_TSAN)
#include <sanitizer/tsan_interface.h>
#endif

namespace airdrift::sim {

struct ScriptStack::Parts {
  void (*entry)();
  void* mapping = MAP_FAILED;  // the guard page, then the stack
  std::size_t mappingBytes = 0;
  char* stack = nullptr;  // its lowest byte
  std::size_t stackBytes = 0;
  ucontext_t script;
  ucontext_t host;
#if defined(AIRDRIFT_ASAN)
  void* scriptFakeStack = nullptr;  // the script's frames moved off its stack, kept while it is out
  const void* hostStack = nullptr;  // the host's stack, as AddressSanitizer gives it at each entry
  std::size_t hostStackBytes = 0;
#endif
#if defined(AIRDRIFT_TSAN)
  void* scriptFiber = nullptr;
  void* hostFiber = nullptr;
#endif
};

namespace {

// The stack about to be entered for the first time: makecontext passes only ints to the code it
// starts, not a pointer.
ScriptStack::Parts* starting = nullptr;

// Saves where the caller stands in `from` and goes on at `to`; returns once something switches back
// to `from`. (swapcontext does this in one call, but AddressSanitizer's stand-in for it writes a
// warning on the tools' error output, and clears the poison of every stack it enters, which the
// fiber interface leaves to us.)
void Switch(ucontext_t& from, const ucontext_t& to) {
  volatile bool back = false;  // in memory, where the second return from getcontext finds it
  getcontext(&from);
  if (back) return;
  back = true;
  setcontext(&to);
}

// The first code on a fresh stack.
void Start() {
  ScriptStack::Parts& parts = *starting;
#if defined(AIRDRIFT_ASAN)
  __sanitizer_finish_switch_fiber(nullptr, &parts.hostStack, &parts.hostStackBytes);
#endif
  parts.entry();
  std::abort();  // the entry broke its promise never to return
}

}  // namespace

ScriptStack::ScriptStack(std::size_t bytes, void (*entry)()) : parts_(std::make_unique<Parts>()) {
  Parts& parts = *parts_;
  parts.entry = entry;
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  parts.stackBytes = (bytes + page - 1) / page * page;
  parts.mappingBytes = page + parts.stackBytes;
  parts.mapping = mmap(nullptr, parts.mappingBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (parts.mapping == MAP_FAILED) throw std::runtime_error("no memory for the script's stack");
  // An overflow faults at once rather than writing over whatever lies below.
  if (mprotect(parts.mapping, page, PROT_NONE) != 0) {
    munmap(parts.mapping, parts.mappingBytes);
    throw std::runtime_error("cannot guard the script's stack");
  }
  parts.stack = static_cast<char*>(parts.mapping) + page;
  getcontext(&parts.script);
  parts.script.uc_stack.ss_sp = parts.stack;
  parts.script.uc_stack.ss_size = parts.stackBytes;
  parts.script.uc_link = nullptr;
  makecontext(&parts.script, Start, 0);
#if defined(AIRDRIFT_TSAN)
  parts.scriptFiber = __tsan_create_fiber(0);
#endif
}

ScriptStack::~ScriptStack() {
  Parts& parts = *parts_;
#if defined(AIRDRIFT_TSAN)
  __tsan_destroy_fiber(parts.scriptFiber);
#endif
#if defined(AIRDRIFT_ASAN)
  // The frames left on the stack never returned, so their redzones are still poisoned: cleared
  // here, or whatever is mapped at these addresses next would be taken for an overflow.
  __asan_unpoison_memory_region(parts.stack, parts.stackBytes);
#endif
  munmap(parts.mapping, parts.mappingBytes);
}

void ScriptStack::SwitchIn() {
  Parts& parts = *parts_;
  starting = &parts;
#if defined(AIRDRIFT_ASAN)
  void* hostFakeStack = nullptr;
  __sanitizer_start_switch_fiber(&hostFakeStack, parts.stack, parts.stackBytes);
#endif
#if defined(AIRDRIFT_TSAN)
  parts.hostFiber = __tsan_get_current_fiber();
  __tsan_switch_to_fiber(parts.scriptFiber, 0);
#endif
  Switch(parts.host, parts.script);
#if defined(AIRDRIFT_ASAN)
  __sanitizer_finish_switch_fiber(hostFakeStack, nullptr, nullptr);
#endif
}

void ScriptStack::SwitchOut() {
  Parts& parts = *parts_;
#if defined(AIRDRIFT_ASAN)
  __sanitizer_start_switch_fiber(&parts.scriptFakeStack, parts.hostStack, parts.hostStackBytes);
#endif
#if defined(AIRDRIFT_TSAN)
  __tsan_switch_to_fiber(parts.hostFiber, 0);
#endif
  Switch(parts.script, parts.host);
#if defined(AIRDRIFT_ASAN)
  __sanitizer_finish_switch_fiber(parts.scriptFakeStack, &parts.hostStack, &parts.hostStackBytes);
#endif
}

}  // namespace airdrift::sim
