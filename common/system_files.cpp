/*
 * Keeps the test's fault hook and answers, for each backend call, whether that call is to fail,
 * setting errno to the hook's error when it is. It also gives each call's name and the system's
 * words for an error.
 */
#include <array>
#include <cerrno>
#include <system_error>

#include "common/file_fault.h"

namespace airdrift::common {

namespace {

// Indexed by FileCall's value, so this order must follow the enum's; the assert below checks only
// the count.
constexpr std::array<std::string_view, kFileCallCount> kNames = {
    "open", "read", "write", "close", "stat", "chmod", "rename", "unlink", "chdir"};
static_assert(static_cast<std::size_t>(FileCall::kChangeFolder) + 1 == kFileCallCount);

// Shared by every backend call in the process; null means no call is faulted.
FileFault fault = nullptr;

}  // namespace

std::string_view FileCallName(FileCall call) { return kNames[static_cast<std::size_t>(call)]; }

std::string SystemReason(int error) { return std::generic_category().message(error); }

void SetFileFault(FileFault next) { fault = next; }

bool Faulted(FileCall call) {
  if (fault == nullptr) return false;
  const int error = fault(call);
  // A hook that returns 0 lets the call go through to the system.
  if (error == 0) return false;
  errno = error;
  return true;
}

}  // namespace airdrift::common
