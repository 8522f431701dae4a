// Our stand-in for the game's ScriptHookV.dll: the eight functions, exported under the decorated
// names the plug-in imports (see fake_script_hook.def), each passing the call to the test host.
#include <cstdint>

#include "winhost/fake_hook_table.h"

namespace {
const FakeHookTable* host = nullptr;
std::uint64_t emptyResult[4];
}  // namespace

extern "C" {

__declspec(dllexport) void ConnectFakeHook(const FakeHookTable* table) { host = table; }

void FakeScriptRegister(ModuleHandle module, ScriptFunction script) {
  if (host) host->scriptRegister(module, script);
}
void FakeScriptUnregister(ScriptFunction script) {
  if (host) host->scriptUnregister(script);
}
void FakeKeyboardHandlerRegister(KeyboardHandler handler) {
  if (host) host->keyboardHandlerRegister(handler);
}
void FakeKeyboardHandlerUnregister(KeyboardHandler handler) {
  if (host) host->keyboardHandlerUnregister(handler);
}
void FakeScriptWait(HostDword ms) {
  if (host) host->scriptWait(ms);
}
void FakeNativeInit(std::uint64_t hash) {
  if (host) host->nativeInit(hash);
}
void FakeNativePush64(std::uint64_t value) {
  if (host) host->nativePush64(value);
}
std::uint64_t* FakeNativeCall() { return host ? host->nativeCall() : emptyResult; }

}  // extern "C"
