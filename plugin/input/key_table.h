// The eight keys of flight mode: the one table that names each key and its field in the record
// that a loop keeps its codes in.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace airdrift::plugin {

// A code no key has: a key that no line has supplied is never held.
inline constexpr std::int32_t kUnboundKey = -1;

// One loop's key codes. The fields carry the file's key names, spelling and all ("Yew" for yaw),
// so that a field and the line that sets it read the same.
struct KeyBindings {
  std::int32_t bEnableDisable = kUnboundKey;
  std::int32_t bForward = kUnboundKey;
  std::int32_t bBackward = kUnboundKey;
  std::int32_t bYewLeft = kUnboundKey;
  std::int32_t bYewRight = kUnboundKey;
  std::int32_t bPitchForward = kUnboundKey;
  std::int32_t bPitchBack = kUnboundKey;
  std::int32_t bHandBrake = kUnboundKey;
};

// The eight keys in their fixed order, which is also the order in which names are tried on a line.
enum class Key : std::uint8_t {
  kEnableDisable,
  kForward,
  kBackward,
  kYewLeft,
  kYewRight,
  kPitchForward,
  kPitchBack,
  kHandBrake,
};
inline constexpr std::size_t kKeyCount = 8;

struct KeyEntry {
  Key key;
  std::string_view name;  // as it must occur in a line
  std::int32_t KeyBindings::*field;
};

// The one table of the keys: in Key order, each with its name in the file and its field.
inline constexpr std::array<KeyEntry, kKeyCount> kKeys = {{
    {Key::kEnableDisable, "bEnableDisable", &KeyBindings::bEnableDisable},
    {Key::kForward, "bForward", &KeyBindings::bForward},
    {Key::kBackward, "bBackward", &KeyBindings::bBackward},
    {Key::kYewLeft, "bYewLeft", &KeyBindings::bYewLeft},
    {Key::kYewRight, "bYewRight", &KeyBindings::bYewRight},
    {Key::kPitchForward, "bPitchForward", &KeyBindings::bPitchForward},
    {Key::kPitchBack, "bPitchBack", &KeyBindings::bPitchBack},
    {Key::kHandBrake, "bHandBrake", &KeyBindings::bHandBrake},
}};

constexpr bool KeysAreInOrder() {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (static_cast<std::size_t>(kKeys[i].key) != i) return false;
    for (std::size_t j = 0; j < i; ++j) {
      if (kKeys[j].field == kKeys[i].field) return false;
    }
  }
  return sizeof(KeyBindings) == kKeyCount * sizeof(std::int32_t);
}
static_assert(KeysAreInOrder(), "kKeys lists every field once, in Key order");

constexpr std::size_t LongestKeyName() {
  std::size_t longest = 0;
  for (const KeyEntry& entry : kKeys)
    longest = entry.name.size() > longest ? entry.name.size() : longest;
  return longest;
}
inline constexpr std::size_t kLongestKeyName = LongestKeyName();

constexpr const KeyEntry& Entry(Key key) { return kKeys[static_cast<std::size_t>(key)]; }
constexpr std::int32_t& Field(KeyBindings& bindings, Key key) { return bindings.*Entry(key).field; }
constexpr std::int32_t Field(const KeyBindings& bindings, Key key) {
  return bindings.*Entry(key).field;
}

}  // namespace airdrift::plugin
