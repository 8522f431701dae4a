#include "input/key_state.h"

#include "host/platform.h"

namespace airdrift::plugin {

KeyEventRecord KeyStateTable[kKeySlotCount];

void OnKeyboardEvent(HostDword key, std::uint16_t /*secondValue*/, std::uint8_t /*thirdValue*/,
                     std::int32_t /*fourthValue*/, std::int32_t fifthValue, std::int32_t sixthValue,
                     std::int32_t released) noexcept {
  if (key >= kKeySlotCount) return;
  KeyEventRecord& slot = KeyStateTable[key];
  slot.tick.store(HostTickCount(), std::memory_order_relaxed);
  slot.fifthValue.store(fifthValue, std::memory_order_relaxed);
  slot.sixthValue.store(sixthValue, std::memory_order_relaxed);
  slot.released.store(released, std::memory_order_relaxed);
}

bool IsKeyDown(std::uint32_t key) noexcept {
  if (key >= kKeySlotCount) return false;
  const KeyEventRecord& slot = KeyStateTable[key];
  // The stamp is read before the clock, so an event stamped while this test runs is never newer
  // than the time it is compared with. Elapsed time modulo 2^32: a press just before the counter
  // wraps stays held across the wrap.
  const std::uint32_t stamp = slot.tick.load(std::memory_order_relaxed);
  const std::uint32_t elapsed = HostTickCount() - stamp;
  if (elapsed >= kKeyHoldMs) return false;
  return slot.released.load(std::memory_order_relaxed) == 0;
}

}  // namespace airdrift::plugin
