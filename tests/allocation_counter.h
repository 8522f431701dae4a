// This test binary's own allocation functions: they count the allocations made on the calling
// thread, and can be made to fail there.
#pragma once

#include <cstdint>

namespace airdrift::test {

std::uint64_t AllocationsOnThisThread();
void FailAllocationsOnThisThread(bool fail);

}  // namespace airdrift::test
