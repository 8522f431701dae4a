// What the plug-in has registered with the host: its module and script, its keyboard handler, and
// registrations less unregistrations (both kinds; 0 when balanced).
#pragma once

#include "host/script_hook_imports.h"

namespace airdrift::sim {

struct Registrations {
  ModuleHandle module = nullptr;
  ScriptFunction script = nullptr;
  KeyboardHandler handler = nullptr;
  int balance = 0;

  void RegisterScript(ModuleHandle registeredModule, ScriptFunction registeredScript) {
    module = registeredModule;
    script = registeredScript;
    ++balance;
  }
  void UnregisterScript(ScriptFunction registeredScript) {
    if (registeredScript == script) script = nullptr;
    --balance;
  }
  void RegisterHandler(KeyboardHandler registeredHandler) {
    handler = registeredHandler;
    ++balance;
  }
  void UnregisterHandler(KeyboardHandler registeredHandler) {
    if (registeredHandler == handler) handler = nullptr;
    --balance;
  }
};

}  // namespace airdrift::sim
