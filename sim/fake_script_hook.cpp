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
}  // namespace

extern "C" void ConnectScriptHook(const HostTable* table) { host = table; }

#define AIRDRIFT_HOST_FUNCTION(Result, name, Name, Parameters, Arguments, exported) \
  Result name Parameters { return host ? host->name Arguments : NoHostAnswer<Result>(); }
#include "host/script_hook_functions.def"

#if !defined(_WIN32)
// The plug-in's tick counter, on Linux: the session's clock.
namespace airdrift::plugin {
std::uint32_t HostTickCount() noexcept { return host ? host->tickCount() : 0; }
}  // namespace airdrift::plugin
#endif
