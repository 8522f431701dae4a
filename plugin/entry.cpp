// The library's entry point and its script.
#include "entry.h"

#include "flight/flight_controller.h"
#include "input/key_state.h"

namespace {
constexpr HostDword kProcessDetach = 0;
constexpr HostDword kProcessAttach = 1;
}  // namespace

extern "C" std::int32_t DllMain(ModuleHandle module, HostDword reason, void*) {
  using airdrift::plugin::OnKeyboardEvent;
  using airdrift::plugin::ScriptMain;
  // Loader context: the four registrations and nothing else. Thread attach and detach, and any
  // other reason, need nothing.
  if (reason == kProcessAttach) {
    scriptRegister(module, ScriptMain);
    keyboardHandlerRegister(OnKeyboardEvent);
  } else if (reason == kProcessDetach) {
    scriptUnregister(ScriptMain);  // the script first, as registered
    keyboardHandlerUnregister(OnKeyboardEvent);
  }
  return 1;
}

namespace airdrift::plugin {

// Nothing here to catch: the loops throw nothing, and the script hook stops the script by
// abandoning its stack, not by unwinding it.
void ScriptMain() noexcept { IdleLoop(); }

}  // namespace airdrift::plugin
