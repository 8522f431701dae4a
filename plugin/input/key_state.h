// Which keys are held, as far as the host's keyboard events tell. The keyboard handler stamps each
// event into the key's slot; the script asks IsKeyDown. The two may run on different threads and
// share the table without a lock: every field is one 32-bit atomic, accessed relaxed.
#pragma once

#include <atomic>
#include <cstdint>

#include "host/script_hook_imports.h"

namespace airdrift::plugin {

// Only codes below this have a slot and can ever count as held.
inline constexpr std::uint32_t kKeySlotCount = 255;
// A key counts as held for this long after a press event, unless a release came since.
inline constexpr std::uint32_t kKeyHoldMs = 5000;

static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(std::atomic<std::int32_t>::is_always_lock_free);

// The last event of one key. Nothing orders the fields against each other: a test that overlaps a
// write may see the new tick with the old `released`, and the next frame's test sees the whole
// event.
struct KeyEventRecord {
  std::atomic<std::uint32_t> tick{0};
  std::atomic<std::int32_t> fifthValue{0};  // stored as received; nothing reads it
  std::atomic<std::int32_t> sixthValue{0};  // stored as received; nothing reads it
  // Non-zero: the event let the key go. A slot starts as if its key had been let go, so a key
  // with no event yet is never held (an all-zero slot would read as pressed at tick 0).
  std::atomic<std::int32_t> released{1};
};

// Constant-initialised: ready before any code of the library runs, never cleared.
extern KeyEventRecord KeyStateTable[kKeySlotCount];

// The keyboard handler. Keyboard-handler context: a range test, one tick read and four stores; no
// lock, no allocation, no host call.
void OnKeyboardEvent(HostDword key, std::uint16_t secondValue, std::uint8_t thirdValue,
                     std::int32_t fourthValue, std::int32_t fifthValue, std::int32_t sixthValue,
                     std::int32_t released) noexcept;

// Script context: whether the key counts as held now: its last event was a press, less than
// kKeyHoldMs ago. Codes of kKeySlotCount and more (and so every negative binding, converted) never
// are. Reads the tick counter afresh on every call; no lock, no allocation.
bool IsKeyDown(std::uint32_t key) noexcept;

}  // namespace airdrift::plugin
