#include "sim/natives.h"

#include <initializer_list>

namespace airdrift::sim {

namespace {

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
constexpr NativeInfo kNatives[] = {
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

}  // namespace

const NativeInfo* FindNative(std::uint64_t hash) {
  for (const NativeInfo& native : kNatives) {
    if (native.hash == hash) return &native;
  }
  return nullptr;
}

}  // namespace airdrift::sim
