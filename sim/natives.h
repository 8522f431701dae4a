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
#include <initializer_list>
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

// The table, in a namespace of its own so that its shorthand stays in it.
namespace native_table {

using enum ArgumentKind;
using enum NativeRole;

constexpr NativeInfo Row(std::uint64_t hash, std::string_view name, NativeRole role,
                         std::initializer_list<NativeArgument> arguments) {
  NativeInfo native{hash, name, role, arguments.size(), {}};
  std::size_t i = 0;
  for (const NativeArgument& argument : arguments) native.arguments[i++] = argument;
  return native;
}

// An argument with no name is shown by its value alone.
// clang-format off
inline constexpr NativeInfo kNatives[] = {
    Row(kQueryPlayerCharacterHash, "QueryPlayerCharacter", kQuery, {}),
    Row(kIsCharacterInVehicleHash, "IsCharacterInVehicle", kQuery,
        {{"character", kHandle}, {"", kInteger}}),
    Row(kQueryCharacterVehicleHash, "QueryCharacterVehicle", kQuery, {{"character", kHandle}}),
    Row(kQueryVehicleOrientationHash, "QueryVehicleOrientation", kQuery,
        {{"vehicle", kHandle}, {"", kInteger}}),
    Row(kSetVehicleOrientationHash, "SetVehicleOrientation", kSet,
        {{"vehicle", kHandle}, {"pitch", kFloat}, {"roll", kFloat}, {"yaw", kFloat},
         {"", kInteger}, {"", kInteger}}),
    Row(kSetVehicleForwardSpeedHash, "SetVehicleForwardSpeed", kSet,
        {{"vehicle", kHandle}, {"speed", kFloat}}),
    Row(kSetTextFontHash, "SetTextFont", kDraw, {{"font", kInteger}}),
    Row(kSetTextScaleHash, "SetTextScale", kDraw, {{"across", kFloat}, {"down", kFloat}}),
    Row(kSetTextColourHash, "SetTextColour", kDraw,
        {{"red", kInteger}, {"green", kInteger}, {"blue", kInteger}, {"alpha", kInteger}}),
    Row(kSetTextWrapHash, "SetTextWrap", kDraw, {{"left", kFloat}, {"right", kFloat}}),
    Row(kSetTextCentringHash, "SetTextCentring", kDraw, {{"centred", kInteger}}),
    Row(kSetTextShadowHash, "SetTextShadow", kDraw,
        {{"distance", kInteger}, {"red", kInteger}, {"green", kInteger}, {"blue", kInteger},
         {"alpha", kInteger}}),
    Row(kSetTextOutlineHash, "SetTextOutline", kDraw,
        {{"on", kInteger}, {"red", kInteger}, {"green", kInteger}, {"blue", kInteger},
         {"alpha", kInteger}}),
    Row(kOpenTextHash, "OpenText", kDraw, {{"kind", kText}}),
    Row(kAddTextHash, "AddTextCharacters", kDraw, {{"text", kText}}),
    Row(kShowTextHash, "ShowText", kDraw, {{"x", kFloat}, {"y", kFloat}}),
};
// clang-format on

}  // namespace native_table

using native_table::kNatives;

// The position of `hash`'s argument called `name`, from the table; a name the table does not give
// that native does not compile.
consteval std::size_t ArgumentIndex(std::uint64_t hash, std::string_view name) {
  for (const NativeInfo& native : kNatives) {
    if (native.hash != hash) continue;
    for (std::size_t i = 0; i < native.count; ++i) {
      if (native.arguments[i].name == name) return i;
    }
  }
  throw "no such argument";
}

inline constexpr std::size_t kPitchArgument = ArgumentIndex(kSetVehicleOrientationHash, "pitch");
inline constexpr std::size_t kRollArgument = ArgumentIndex(kSetVehicleOrientationHash, "roll");
inline constexpr std::size_t kYawArgument = ArgumentIndex(kSetVehicleOrientationHash, "yaw");
inline constexpr std::size_t kSpeedArgument = ArgumentIndex(kSetVehicleForwardSpeedHash, "speed");
inline constexpr std::size_t kAddedTextArgument = ArgumentIndex(kAddTextHash, "text");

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
