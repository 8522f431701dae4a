// The game's natives that the plug-in calls, in one table: each one's hash, name, what it is for
// and what its arguments mean. The game model answers by these hashes, and the readable report,
// the tests and a failing golden test show the calls by these names. The hashes are the game's
// own, written down here independently of the plug-in's: a wrong hash in the plug-in gets no
// answer from this game and no name in any report.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace airdrift::sim {

inline constexpr std::uint64_t kQueryPlayerCharacterHash = 0xD80958FC74E988A6;
inline constexpr std::uint64_t kIsCharacterInVehicleHash = 0x997ABD671D25CA0B;
inline constexpr std::uint64_t kQueryCharacterVehicleHash = 0x6094AD011A2EA87D;
inline constexpr std::uint64_t kQueryVehicleOrientationHash = 0xAFBD61CC738D9EB9;
inline constexpr std::uint64_t kSetVehicleOrientationHash = 0x8524A8B0171D5E07;
inline constexpr std::uint64_t kSetVehicleForwardSpeedHash = 0xAB54A438726D25D5;
inline constexpr std::uint64_t kSetTextFontHash = 0x66E0276CC5F6B9DA;
inline constexpr std::uint64_t kSetTextScaleHash = 0x07C837F9A01C34C9;
inline constexpr std::uint64_t kSetTextColourHash = 0xBE6B23FFA53FB442;
inline constexpr std::uint64_t kSetTextWrapHash = 0x63145D9C883A1A70;
inline constexpr std::uint64_t kSetTextCentringHash = 0xC02F4DBFB51D988B;
inline constexpr std::uint64_t kSetTextShadowHash = 0x465C84BC39F1C351;
inline constexpr std::uint64_t kSetTextOutlineHash = 0x441603240D202FA6;
inline constexpr std::uint64_t kOpenTextHash = 0x25FBB336DF1804CB;
inline constexpr std::uint64_t kAddTextHash = 0x6C188BE134E074AA;
inline constexpr std::uint64_t kShowTextHash = 0xCD015E5BB0D96A57;

// How an argument travels in its 64-bit cell: a handle or an integer zero-extended from 32 bits, a
// float's 32 bits, or the address of a NUL-terminated text.
enum class ArgumentKind : std::uint8_t { kHandle, kInteger, kFloat, kText };

struct NativeArgument {
  std::string_view name;  // empty: shown by its value alone
  ArgumentKind kind = ArgumentKind::kInteger;
};

// What a native does to the vehicle or the screen, for the readable report.
enum class NativeRole : std::uint8_t { kQuery, kSet, kDraw };

struct NativeInfo {
  std::uint64_t hash;
  std::string_view name;
  NativeRole role;
  std::size_t count;                        // of arguments
  std::array<NativeArgument, 6> arguments;  // the first `count`
};

// The row of `hash`; nullptr for a native the table does not know.
const NativeInfo* FindNative(std::uint64_t hash);

// An argument cell read back as what was pushed.
inline float FloatArgument(std::uint64_t cell) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(cell));
}
inline const char* TextArgument(std::uint64_t cell) {
  return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(cell));
}

}  // namespace airdrift::sim
