#include "input/key_state.h"

#include "host/platform.h"

namespace airdrift::plugin {

KeyEventRecord KeyStateTable[kKeySlotCount];

void OnKeyboardEvent(HostDword key, std::uint16_t /*secondValue*/, std::uint8_t /*thirdValue*/,
                     std::int32_t /*fourthValue*/, std::int32_t fifthValue, std::int32_t sixthValue,
                     std::int32_t released) noexcept {
  if (key >= kKeySlotCount) return;
  KeyEventRecord& slot = KeyStateTable[key];
  // Relaxed stores: each field is written whole, and nothing orders them for a reader (see
  // KeyEventRecord).
  slot.tick.store(HostTickCount(), std::memory_order_relaxed);
  slot.fifthValue.store(fifthValue, std::memory_order_relaxed);
  slot.sixthValue.store(sixthValue, std::memory_order_relaxed);
  slot.released.store(released, std::memory_order_relaxed);
}

bool IsKeyDown(std::uint32_t key) noexcept {
  if (key >= kKeySlotCount) return false;
  const KeyEventRecord& slot = KeyStateTable[key];
  // Elapsed time modulo 2^32: a press just before the counter wraps stays held across the wrap.
  // Relaxed, like every access to the table: nothing orders this load before the clock's read, nor
  // against `released`. An event stamped while this test runs may so be compared with a clock read
  // before its stamp: its elapsed time wraps to far beyond kKeyHoldMs, and the key reads as not
  // held in this one test, even when the event repeats the press that held it. The next frame's
  // test sees the event whole.
  const std::uint32_t stamp = slot.tick.load(std::memory_order_relaxed);
  const std::uint32_t elapsed = HostTickCount() - stamp;
  if (elapsed >= kKeyHoldMs) return false;
  return slot.released.load(std::memory_order_relaxed) == 0;
}

}  // namespace airdrift::plugin
