/*
 * Replaces every global new and delete form so that each allocation request bumps a per-thread
 * counter and, while that thread's fail flag is set, gets null instead of memory. The throwing
 * forms turn null into std::bad_alloc; the nothrow forms return it. Every delete form goes to
 * std::free, which releases both malloc and aligned_alloc blocks.
 */
#include "allocation_counter.h"

#include <cstddef>
#include <cstdlib>
#include <new>

// GCC pairs the replaced operators with the library's own and warns about the pairing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Thread-local, so a test counts only its own thread's requests; a request that is made to fail is
// still counted.
thread_local std::uint64_t allocations = 0;
thread_local bool failing = false;

void* Allocate(std::size_t size, std::size_t alignment) {
  ++allocations;
  if (failing) return nullptr;
  // Alignment 0 marks the unaligned forms. Size 0 becomes 1 so that a zero-byte new gets memory
  // rather than a null that would throw.
  if (alignment <= alignof(std::max_align_t)) return std::malloc(size == 0 ? 1 : size);
  // The size is rounded up to a multiple of the alignment: 10 bytes at 64 give (10 + 63) / 64 * 64
  // = 64.
  return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
  if (void* memory = Allocate(size, alignment)) return memory;
  throw std::bad_alloc();
}
}  // namespace

namespace airdrift::test {
std::uint64_t AllocationsOnThisThread() { return allocations; }
void FailAllocationsOnThisThread(bool fail) { failing = fail; }
}  // namespace airdrift::test

void* operator new(std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, 0); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size, 0); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
