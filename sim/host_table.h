// The one seam between a test host and the plug-in: the eight script hook functions and the tick
// counter, as a table that the host fills in. Our stand-in script hook (sim/fake_script_hook.cpp)
// forwards each of its functions through it, so both hosts reach the plug-in the same way.
#pragma once

#include <cstdint>
#include <type_traits>

#include "host/script_hook_imports.h"

struct HostTable {
#define AIRDRIFT_HOST_FUNCTION(Result, name, Name, Parameters, Arguments, exported) \
  Result(*name) Parameters;
#include "host/script_hook_functions.def"
  std::uint32_t (*tickCount)();
};

// What a host function gives back while no host answers it: nothing, or from nativeCall a result
// of zeros.
template <typename Result>
Result NoHostAnswer() {
  static std::uint64_t zeros[4];
  if constexpr (!std::is_void_v<Result>) return zeros;
}

// Exported by the stand-in script hook: the host connects its table before it loads the plug-in
// (nullptr disconnects). Until then every function does nothing and the clock reads 0.
extern "C" void ConnectScriptHook(const HostTable* table);
using ConnectScriptHookFunction = void (*)(const HostTable*);
inline constexpr const char* kConnectScriptHook = "ConnectScriptHook";
