/*
 * Finds a native's row by scanning kNatives in order; the first matching hash wins.
 */
#include "sim/natives.h"

namespace airdrift::sim {

const NativeInfo* FindNative(std::uint64_t hash) {
  for (const NativeInfo& native : kNatives) {
    if (native.hash == hash) return &native;
  }
  // An unknown hash gets nullptr.
  return nullptr;
}

}  // namespace airdrift::sim
