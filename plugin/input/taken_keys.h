// The keys that story mode already takes, and what takes them: the game itself and the script
// hook's sample trainer. The one list of them: the shipped keys keep clear of them (held below),
// the key file's checker notes a player's code that is one of them, and the shipped key file and
// the guide say why the toggle is where it is (a test names whichever of them no longer does).
#pragma once

#include <cstdint>
#include <string_view>

#include "input/key_table.h"

namespace airdrift::plugin {

struct TakenKeys {
  std::int32_t first;  // the codes from first to last
  std::int32_t last;
  std::string_view use;  // what takes them, in the words of the shipped files' prose
};

inline constexpr TakenKeys kTakenKeys[] = {
    {0x70, 0x72, "replay recorder"},       // F1 to F3
    {0x73, 0x73, "sample trainer"},        // F4
    {0x74, 0x77, "switching characters"},  // F5 to F8
};

constexpr bool IsTakenKey(std::int32_t code) {
  for (const TakenKeys& taken : kTakenKeys) {
    if (code >= taken.first && code <= taken.last) return true;
  }
  return false;
}

constexpr bool NoShippedKeyIsTaken() {
  for (const KeyEntry& entry : kKeys) {
    if (IsTakenKey(entry.shippedCode)) return false;
  }
  return true;
}
static_assert(NoShippedKeyIsTaken(), "a shipped key is one that story mode already takes");

}  // namespace airdrift::plugin
