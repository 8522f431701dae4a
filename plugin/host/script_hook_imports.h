// The eight functions this plug-in imports from ScriptHookV.dll: the lowest layer of the boundary,
// below host/script_host.h, which builds the native-call protocol on them. Declared with exactly
// the parameter types that their exported names encode: they bind only with these types. Only
// <cstdint> is used here, so that the names can be checked by compiling this header for the
// platform's own compiler.
//
// The functions and their calling rules are listed in host/script_hook_functions.def.
#pragma once

#include <cstdint>

// The library these functions come from, installed in the game's folder.
inline constexpr const char* kScriptHookFileName = "ScriptHookV.dll";

// The Windows DWORD: `unsigned long` is 32 bits there and that is the type the exported names
// carry; elsewhere (the simulated host on Linux) the fixed-width type of the same width stands in.
#if defined(_WIN32)
using HostDword = unsigned long;
#else
using HostDword = std::uint32_t;
#endif
static_assert(sizeof(HostDword) == 4);

// The module handle keeps the Windows type's own name so that scriptRegister binds to the export.
struct HINSTANCE__;
using ModuleHandle = HINSTANCE__*;

using ScriptFunction = void (*)();
// The keyboard handler's seven arguments, named by what the plug-in makes of them: the key code;
// three values it ignores; two it stores unread; and `released`, non-zero for an event that lets
// the key go.
using KeyboardHandler = void (*)(HostDword key, std::uint16_t secondValue, std::uint8_t thirdValue,
                                 std::int32_t fourthValue, std::int32_t fifthValue,
                                 std::int32_t sixthValue, std::int32_t released);

// MinGW's own name mangling differs from the one the script hook exports under, so there each
// declaration is bound to the exported name by an assembler label. MSVC gives these names itself.
// The names are written once, in host/script_hook_functions.def: the build copies them into both
// .def files (cmake/script_hook_exports.cmake), and a test holds them to MSVC's own names.
#if defined(__MINGW32__)
#define AIRDRIFT_HOST_EXPORT(decorated) __asm__("\"" decorated "\"")
#else
#define AIRDRIFT_HOST_EXPORT(decorated)
#endif

#define AIRDRIFT_HOST_FUNCTION(Result, name, Name, Parameters, Arguments, exported) \
  Result name Parameters AIRDRIFT_HOST_EXPORT(exported);
#include "host/script_hook_functions.def"

// How many there are, for the tests that count what a binary imports or exports.
inline constexpr std::uint32_t kHostFunctionCount = 0
#define AIRDRIFT_HOST_FUNCTION(Result, name, Name, Parameters, Arguments, exported) +1
#include "host/script_hook_functions.def"
    ;
