// The boundary to the game's script hook. Everything the plug-in asks of the game goes through the
// eight host functions declared here; the exported names encode the parameter types, so the types
// below must stay exactly as they are.
//
// Contexts: DllMain runs in the loader's context and may only (un)register. The script function runs
// in the host's script context and is the only caller of scriptWait and of the natives. The keyboard
// handler runs in whatever context the host delivers events from and calls nothing in the host.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

// The Windows DWORD: `unsigned long` is 32 bits there and that is the type the exported names carry;
// elsewhere (the simulated host on Linux) the fixed-width type of the same width stands in.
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
// The handler's second to fourth parameters mean nothing to the plug-in; the seventh is non-zero for
// an event that lets the key go.
using KeyboardHandler = void (*)(HostDword key, std::uint16_t, std::uint8_t, std::int32_t,
                                 std::int32_t fifthValue, std::int32_t sixthValue,
                                 std::int32_t released);

// MinGW's own name mangling differs from the one the script hook exports under, so there each
// declaration is bound to the exported name by an assembler label. MSVC gives these names itself.
#if defined(_WIN32) && defined(__GNUC__)
#define AIRDRIFT_HOST_EXPORT(decorated) __asm__("\"" decorated "\"")
#else
#define AIRDRIFT_HOST_EXPORT(decorated)
#endif

void scriptRegister(ModuleHandle module, ScriptFunction script)
    AIRDRIFT_HOST_EXPORT("?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z");
void scriptUnregister(ScriptFunction script)
    AIRDRIFT_HOST_EXPORT("?scriptUnregister@@YAXP6AXXZ@Z");
void keyboardHandlerRegister(KeyboardHandler handler)
    AIRDRIFT_HOST_EXPORT("?keyboardHandlerRegister@@YAXP6AXKGEHHHH@Z@Z");
void keyboardHandlerUnregister(KeyboardHandler handler)
    AIRDRIFT_HOST_EXPORT("?keyboardHandlerUnregister@@YAXP6AXKGEHHHH@Z@Z");
// Hands control back to the game; the script resumes no sooner than `ms` later (0: next frame).
void scriptWait(HostDword ms) AIRDRIFT_HOST_EXPORT("?scriptWait@@YAXK@Z");
void nativeInit(std::uint64_t hash) AIRDRIFT_HOST_EXPORT("?nativeInit@@YAX_K@Z");
void nativePush64(std::uint64_t value) AIRDRIFT_HOST_EXPORT("?nativePush64@@YAX_K@Z");
std::uint64_t* nativeCall() AIRDRIFT_HOST_EXPORT("?nativeCall@@YAPEA_KXZ");

// The host's result area of the last native call: 64-bit cells, valid only until the next host call.
using NativeResult = const std::uint64_t*;

// Three floats, each in the low four bytes of an 8-byte cell.
struct Vector3Result {
  alignas(8) float x;
  alignas(8) float y;
  alignas(8) float z;
};
static_assert(sizeof(Vector3Result) == 24);

// One native argument in its 64-bit cell: integers and handles zero-extended (never sign-extended),
// floats as their IEEE single pattern in the low half, text as the full address of its characters.
inline std::uint64_t NativeArgument(std::uint32_t value) { return value; }
inline std::uint64_t NativeArgument(std::int32_t value) {
  return static_cast<std::uint32_t>(value);
}
inline std::uint64_t NativeArgument(float value) { return std::bit_cast<std::uint32_t>(value); }
inline std::uint64_t NativeArgument(const char* text) {
  return reinterpret_cast<std::uintptr_t>(text);
}
// Anything else (bool, double, 64-bit integers) has no agreed encoding: refuse it at compile time.
template <typename T>
std::uint64_t NativeArgument(T) = delete;

// Reads a result at once, before any other host call, so nobody holds on to the host's area.
template <typename Result>
Result ReadNativeResult(NativeResult area) {
  static_assert(std::is_trivially_copyable_v<Result> && sizeof(Result) <= 24);
  Result result;
  std::memcpy(&result, area, sizeof result);  // the first bytes: the low half of cell 0 for 32 bits
  return result;
}

// Calls one native: its hash, each argument in order, then the call, with no other host call
// between them. Result is void, std::uint32_t (integers, handles, truth values) or Vector3Result.
template <typename Result = void, typename... Arguments>
Result InvokeNative(std::uint64_t hash, Arguments... arguments) {
  nativeInit(hash);
  (nativePush64(NativeArgument(arguments)), ...);
  NativeResult area = nativeCall();
  if constexpr (std::is_void_v<Result>) {
    static_cast<void>(area);
  } else {
    return ReadNativeResult<Result>(area);
  }
}

// The library's entry point; the reason codes are the platform's (1 attach, 0 detach, 2 and 3 thread
// attach and detach). Always returns 1.
extern "C" std::int32_t DllMain(ModuleHandle module, HostDword reason, void* reserved);

// The plug-in's script: never returns to the host.
void ScriptMain();
