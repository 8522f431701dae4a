// What our fake ScriptHookV.dll forwards to: the test host fills this table in, and the DLL's
// eight exports call through it.
#pragma once

#include <cstdint>

#include "host/script_hook_imports.h"

struct FakeHookTable {
  void (*scriptRegister)(ModuleHandle, ScriptFunction);
  void (*scriptUnregister)(ScriptFunction);
  void (*keyboardHandlerRegister)(KeyboardHandler);
  void (*keyboardHandlerUnregister)(KeyboardHandler);
  void (*scriptWait)(std::uint32_t);
  void (*nativeInit)(std::uint64_t);
  void (*nativePush64)(std::uint64_t);
  std::uint64_t* (*nativeCall)();
};

using ConnectFakeHookFunction = void (*)(const FakeHookTable*);
inline constexpr const char* kConnectFakeHook = "ConnectFakeHook";
