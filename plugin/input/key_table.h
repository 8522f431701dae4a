// The keys of flight mode: the one table that says everything about a key. Its name in the file,
// its field in the record that a loop keeps its codes in, what it does (its role, which the flight
// loop and the checker decide from, and the same in words), its code in the shipped key file, and
// whether a player may leave it out. Every count of keys derives from this table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "input/key_role.h"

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

// A key: its place in kKeys, which is also the order in which names are tried on a line. The
// table alone lists the keys, so the type has no names of its own for them.
enum class Key : std::uint8_t {};

// Whether a file may leave the key out. Without the toggle, flight mode can never start; without
// a control key, only that control has no key, which a player may want.
enum class KeyNeed : std::uint8_t { kRequired, kMayBeLeftOut };

// The rules a row must keep. Each is called only by a row that breaks it: not being constexpr, it
// stops the build at that row, and the compiler's message names the row and the rule.
namespace key_row_rules {
// An empty name would occur in every line.
void EveryKeyHasAName();
// Letters, digits and punctuation (the bytes 0x21 to 0x7E): beyond ASCII a name is spelt
// differently in each encoding an editor may save the file in, a line end or another control byte
// cannot be typed on the name's line, and one blank is not told from another.
void EveryKeyNameIsPrintableAscii();
void EveryKeyHasAJobInWordsAndAShippedCodeAboveZero();
// Without a key for it, flight mode could never be switched on.
void AToggleKeyMayNotBeLeftOut();
}  // namespace key_row_rules

// One row of the table. Every member must be given: the constructor takes them all, so a row that
// forgets its words or its shipped code does not compile.
struct KeyEntry {
  consteval KeyEntry(std::string_view rowName, std::int32_t KeyBindings::*rowField, KeyRole rowRole,
                     std::string_view rowJob, std::int32_t rowShippedCode, KeyNeed rowNeed)
      : name(rowName),
        field(rowField),
        role(rowRole),
        job(rowJob),
        shippedCode(rowShippedCode),
        need(rowNeed) {
    if (name.empty()) key_row_rules::EveryKeyHasAName();
    for (const char byte : name) {
      if (byte < '!' || byte > '~') key_row_rules::EveryKeyNameIsPrintableAscii();
    }
    if (job.empty() || shippedCode <= 0) {
      key_row_rules::EveryKeyHasAJobInWordsAndAShippedCodeAboveZero();
    }
    if (role == KeyRole::kToggle && need != KeyNeed::kRequired) {
      key_row_rules::AToggleKeyMayNotBeLeftOut();
    }
  }

  std::string_view name;  // as it must occur in a line
  std::int32_t KeyBindings::*field;
  KeyRole role;
  std::string_view job;      // what the key does, after "there is no key for"
  std::int32_t shippedCode;  // its code in package/Airdrift_MK.ini
  KeyNeed need;
};

// The one table of the keys, in the order of KeyBindings' fields.
inline constexpr std::array kKeys = {
    KeyEntry("bEnableDisable", &KeyBindings::bEnableDisable, KeyRole::kToggle,
             "switching flight mode on and off", 120, KeyNeed::kRequired),
    KeyEntry("bForward", &KeyBindings::bForward, KeyRole::kSpeedUp, "speeding up", 105,
             KeyNeed::kMayBeLeftOut),
    KeyEntry("bBackward", &KeyBindings::bBackward, KeyRole::kSpeedDown, "slowing down", 99,
             KeyNeed::kMayBeLeftOut),
    KeyEntry("bYewLeft", &KeyBindings::bYewLeft, KeyRole::kYawLeft, "turning left", 100,
             KeyNeed::kMayBeLeftOut),
    KeyEntry("bYewRight", &KeyBindings::bYewRight, KeyRole::kYawRight, "turning right", 102,
             KeyNeed::kMayBeLeftOut),
    KeyEntry("bPitchForward", &KeyBindings::bPitchForward, KeyRole::kNoseDown,
             "tilting the nose down", 104, KeyNeed::kMayBeLeftOut),
    KeyEntry("bPitchBack", &KeyBindings::bPitchBack, KeyRole::kNoseUp, "tilting the nose up", 98,
             KeyNeed::kMayBeLeftOut),
    KeyEntry("bHandBrake", &KeyBindings::bHandBrake, KeyRole::kStop, "stopping the vehicle", 101,
             KeyNeed::kMayBeLeftOut),
};
inline constexpr std::size_t kKeyCount = kKeys.size();

constexpr bool EveryFieldOnce() {
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (kKeys[j].field == kKeys[i].field) return false;
    }
  }
  return sizeof(KeyBindings) == kKeyCount * sizeof(std::int32_t);
}
static_assert(EveryFieldOnce(), "kKeys lists every field of KeyBindings once");

// The record's order is the order in which names are tried on a line: the table keeps it.
constexpr bool RowsInFieldOrder() {
  KeyBindings bindings;
  for (std::size_t i = 1; i < kKeyCount; ++i) {
    if (!(&(bindings.*kKeys[i - 1].field) < &(bindings.*kKeys[i].field))) return false;
  }
  return true;
}
static_assert(RowsInFieldOrder(), "kKeys lists the fields in the order KeyBindings declares them");

// The first name in table order that occurs in a line is the one the line sets, so a name that
// holds another could never be set by its own lines, or would take another's ("bForwardFast" sets
// bForward).
// The first row whose name holds another's, or kKeys.size() when none does: a failed assertion
// shows the row's number.
constexpr std::size_t RowWhoseNameHoldsAnother() {
  for (std::size_t outer = 0; outer < kKeys.size(); ++outer) {
    for (std::size_t inner = 0; inner < kKeys.size(); ++inner) {
      if (outer != inner && kKeys[outer].name.find(kKeys[inner].name) != std::string_view::npos) {
        return outer;
      }
    }
  }
  return kKeys.size();
}
inline constexpr std::size_t kRowWhoseNameHoldsAnother = RowWhoseNameHoldsAnother();
static_assert(kRowWhoseNameHoldsAnother == kKeys.size(),
              "no key name may occur inside another (the row counted from 0 is shown)");

constexpr const KeyEntry& Entry(Key key) { return kKeys[static_cast<std::size_t>(key)]; }
constexpr std::int32_t& Field(KeyBindings& bindings, Key key) { return bindings.*Entry(key).field; }
constexpr std::int32_t Field(const KeyBindings& bindings, Key key) {
  return bindings.*Entry(key).field;
}

}  // namespace airdrift::plugin
