// The one seam between a test host and the plug-in: the eight script hook functions and the tick
// counter, as a table that the host fills in. Our stand-in script hook (sim/fake_script_hook.cpp)
// forwards each of its functions through it, so both hosts reach the plug-in the same way.
#pragma once

#include <cstdint>

#include "host/script_hook_imports.h"

struct HostTable {
  void (*scriptRegister)(ModuleHandle, ScriptFunction);
  void (*scriptUnregister)(ScriptFunction);
  void (*keyboardHandlerRegister)(KeyboardHandler);
  void (*keyboardHandlerUnregister)(KeyboardHandler);
  void (*scriptWait)(std::uint32_t);
  void (*nativeInit)(std::uint64_t);
  void (*nativePush64)(std::uint64_t);
  std::uint64_t* (*nativeCall)();
  std::uint32_t (*tickCount)();
};

// Exported by the stand-in script hook: the host connects its table before it loads the plug-in
// (nullptr disconnects). Until then every function does nothing and the clock reads 0.
extern "C" void ConnectScriptHook(const HostTable* table);
using ConnectScriptHookFunction = void (*)(const HostTable*);
inline constexpr const char* kConnectScriptHook = "ConnectScriptHook";
