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

void ScriptMain() {
  // An exception that reached the host would take the game down with it, so none leaves here. The
  // loops throw nothing of their own; should anything unforeseen escape them, the script parks,
  // yielding every frame, since a script function must never return to the host either.
  try {
    IdleLoop();
  } catch (...) {
  }
  for (;;) scriptWait(kFrameWaitMs);
}

}  // namespace airdrift::plugin
