/*
 * Stands in for the host's file open, read and close with one in-memory file set by ServeFile,
 * tallying each call into a FileUse that TakeFileUse returns and resets. The served file, the
 * tally, the read offset and an open flag are shared file-scope state, so ServeFile must come
 * before the loader runs and TakeFileUse after.
 */
#include "fault_file_backend.h"

#include <algorithm>
#include <cstring>

#include "host/platform.h"

namespace airdrift::test {
namespace {

// Set up before the loader runs and read after it, so the backend itself allocates nothing.
FaultyFile served;
FileUse use;
std::size_t offset = 0;
bool open = false;
constexpr std::intptr_t kHandle = 7;

}  // namespace

void ServeFile(FaultyFile file) {
  served = std::move(file);
  use = FileUse{};
}

FileUse TakeFileUse() {
  const FileUse taken = use;
  use = FileUse{};
  return taken;
}

}  // namespace airdrift::test

using airdrift::test::served;
using airdrift::test::use;

namespace airdrift::plugin {

bool HostOpenForReading(const char*, HostFile& file) noexcept {
  if (served.openFails) return false;
  ++use.opens;
  airdrift::test::offset = 0;
  airdrift::test::open = true;
  file.handle = airdrift::test::kHandle;
  return true;
}

std::size_t HostRead(HostFile file, unsigned char* buffer, std::size_t size) noexcept {
  if (!airdrift::test::open || file.handle != airdrift::test::kHandle) use.misuse = true;
  const auto read = static_cast<std::size_t>(use.reads++);
  std::size_t count = std::min(size, served.content.size() - airdrift::test::offset);
  // Each read is capped by its own entry: with readLimits {4096, 10}, the first read gives at most
  // 4096 bytes, the second at most 10, and later reads give what is asked up to the end.
  if (read < served.readLimits.size()) count = std::min(count, served.readLimits[read]);
  std::memcpy(buffer, served.content.data() + airdrift::test::offset, count);
  airdrift::test::offset += count;
  use.bytesGiven += count;
  return count;
}

void HostClose(HostFile file) noexcept {
  if (!airdrift::test::open || file.handle != airdrift::test::kHandle) use.misuse = true;
  airdrift::test::open = false;
  ++use.closes;
}

}  // namespace airdrift::plugin
