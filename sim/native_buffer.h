// One native call as the host receives it: the hash, the arguments pushed since, and the result
// area handed back (valid until the next call).
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace airdrift::sim {

struct NativeBuffer {
  // More than any native takes; further arguments are dropped.
  static constexpr std::size_t kMaxArguments = 32;

  std::uint64_t hash = 0;
  std::uint64_t arguments[kMaxArguments] = {};
  std::size_t count = 0;
  std::uint64_t result[4] = {};

  void Begin(std::uint64_t nativeHash) {
    hash = nativeHash;
    count = 0;
  }
  void Push(std::uint64_t value) {
    if (count < kMaxArguments) arguments[count++] = value;
  }
};

}  // namespace airdrift::sim
