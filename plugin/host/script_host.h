// The plug-in's side of the boundary to the game's script hook, and its chief header: the
// native-call protocol (InvokeNative) built on the eight imported functions of
// host/script_hook_imports.h.
//
// Contexts: the script runs in the host's script context and is the only caller of scriptWait and
// of the natives. The keyboard handler runs in whatever context the host delivers events from and
// calls nothing in the host.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "host/script_hook_imports.h"

namespace airdrift::plugin {

// The host's result area of the last native call: 64-bit cells, valid only until the next host
// call.
using NativeResult = const std::uint64_t*;

// Three floats, each in the low four bytes of an 8-byte cell.
struct Vector3Result {
  float x;
  std::uint32_t unusedX;
  float y;
  std::uint32_t unusedY;
  float z;
  std::uint32_t unusedZ;
};
static_assert(sizeof(Vector3Result) == 24 && offsetof(Vector3Result, y) == 8 &&
              offsetof(Vector3Result, z) == 16);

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

}  // namespace airdrift::plugin
