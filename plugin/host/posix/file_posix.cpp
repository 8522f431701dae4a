// Reading the key binding file with the POSIX calls, for the simulated host on Linux.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "host/platform.h"

namespace airdrift::plugin {

bool HostOpenForReading(const char* relativePath, HostFile& file) noexcept {
  int descriptor;
  do {
    descriptor = ::open(relativePath, O_RDONLY | O_CLOEXEC);
  } while (descriptor < 0 && errno == EINTR);
  if (descriptor < 0) return false;
  file.handle = descriptor;
  return true;
}

std::size_t HostRead(HostFile file, unsigned char* buffer, std::size_t size) noexcept {
  for (;;) {
    const ssize_t count = ::read(static_cast<int>(file.handle), buffer, size);
    if (count >= 0) return static_cast<std::size_t>(count);
    if (errno != EINTR) return 0;  // a directory, an I/O error: treated as the end of the file
  }
}

void HostClose(HostFile file) noexcept { ::close(static_cast<int>(file.handle)); }

}  // namespace airdrift::plugin
