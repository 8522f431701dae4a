// The host's own press and release of a key, as the script hook delivers them to the keyboard
// handler: (key, 1, 0, 0, 0, 0, 0) and (key, 1, 0, 0, 0, 1, 1). Scenarios write them as
// `key CODE down|up`, and the readable report names them so.
#pragma once

#include <cstdint>

#include "sim/scenario.h"

namespace airdrift::sim {

constexpr KeyboardCall KeyPress(std::uint32_t key) { return {key, 1, 0, 0, 0, 0, 0}; }
constexpr KeyboardCall KeyRelease(std::uint32_t key) { return {key, 1, 0, 0, 0, 1, 1}; }

enum class KeyMotion : std::uint8_t { kPress, kRelease, kOther };

constexpr KeyMotion MotionOf(const KeyboardCall& call) {
  auto same = [](const KeyboardCall& a, const KeyboardCall& b) {
    return a.key == b.key && a.secondValue == b.secondValue && a.thirdValue == b.thirdValue &&
           a.fourthValue == b.fourthValue && a.fifthValue == b.fifthValue &&
           a.sixthValue == b.sixthValue && a.released == b.released;
  };
  if (same(call, KeyPress(call.key))) return KeyMotion::kPress;
  if (same(call, KeyRelease(call.key))) return KeyMotion::kRelease;
  return KeyMotion::kOther;
}

}  // namespace airdrift::sim
