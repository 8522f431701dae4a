// The rest of what differs between Windows and the simulated host: the tick counter and reading the
// key binding file. Each platform defines these once (Windows in host/windows, the simulated host
// in sim/ and host/posix); nothing else in the plug-in knows where it runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace airdrift::plugin {

// Milliseconds since some start, wrapping modulo 2^32 (GetTickCount on Windows). Callable from any
// context; never blocks.
std::uint32_t HostTickCount() noexcept;

struct HostFile {
  std::intptr_t handle;
};

// Opens a file by a path relative to the process's current directory, for reading only and without
// denying others read, write or delete access. False when it cannot be opened.
bool HostOpenForReading(const char* relativePath, HostFile& file) noexcept;

// Reads up to `size` bytes. 0 at the end of the file and on any error: the caller stops there.
std::size_t HostRead(HostFile file, unsigned char* buffer, std::size_t size) noexcept;

void HostClose(HostFile file) noexcept;

}  // namespace airdrift::plugin
