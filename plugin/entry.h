// The plug-in's top: the library's entry point, which registers the script and the keyboard
// handler with the script hook, and the script itself.
//
// DllMain runs in the loader's context and makes the four (un)registration calls and nothing else.
// ScriptMain runs in the host's script context.
#pragma once

#include <cstdint>

#include "host/script_hook_imports.h"

// The library's file name, as a player installs it beside the game's program.
inline constexpr const char* kPluginFileName = "Airdrift_MK.asi";

// The reason codes are the platform's (1 attach, 0 detach, 2 and 3 thread attach and detach).
// Always returns 1.
extern "C" std::int32_t DllMain(ModuleHandle module, HostDword reason, void* reserved);

namespace airdrift::plugin {

// The plug-in's script: never returns to the host, and throws nothing. The script hook stops it by
// abandoning it where it waits.
void ScriptMain() noexcept;

}  // namespace airdrift::plugin
