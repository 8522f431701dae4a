// Our stand-in for the game's script hook: the eight functions that the plug-in imports, each
// passing the call on to the test host through the table it connects. The definitions carry the
// declarations' names: on Windows (ScriptHookV.dll) the decorated names that the assembler labels
// in host/script_hook_imports.h give them, exported by windows/fake_script_hook.def.in; on Linux
// (libScriptHookV.so) the plain C++ names. On Linux it also stands in for the system's tick
// counter, which the Windows host redirects in the plug-in's imports instead.
#include "host/platform.h"
#include "sim/host_table.h"

namespace {
const HostTable* host = nullptr;
std::uint64_t emptyResult[4];
}  // namespace

extern "C" void ConnectScriptHook(const HostTable* table) { host = table; }

void scriptRegister(ModuleHandle module, ScriptFunction script) {
  if (host) host->scriptRegister(module, script);
}
void scriptUnregister(ScriptFunction script) {
  if (host) host->scriptUnregister(script);
}
void keyboardHandlerRegister(KeyboardHandler handler) {
  if (host) host->keyboardHandlerRegister(handler);
}
void keyboardHandlerUnregister(KeyboardHandler handler) {
  if (host) host->keyboardHandlerUnregister(handler);
}
void scriptWait(HostDword ms) {
  if (host) host->scriptWait(ms);
}
void nativeInit(std::uint64_t hash) {
  if (host) host->nativeInit(hash);
}
void nativePush64(std::uint64_t value) {
  if (host) host->nativePush64(value);
}
std::uint64_t* nativeCall() { return host ? host->nativeCall() : emptyResult; }

#if !defined(_WIN32)
// The plug-in's tick counter, on Linux: the session's clock.
namespace airdrift::plugin {
std::uint32_t HostTickCount() noexcept { return host ? host->tickCount() : 0; }
}  // namespace airdrift::plugin
#endif
