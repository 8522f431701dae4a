// The tick counter and the key binding file on Windows.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>

#include "host/platform.h"

namespace airdrift::plugin {

std::uint32_t HostTickCount() noexcept { return GetTickCount(); }

bool HostOpenForReading(const char* relativePath, HostFile& file) noexcept {
  // Players edit the file while the game runs: deny nobody reading, writing or replacing it.
  const HANDLE handle = CreateFileA(relativePath, GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  file.handle = reinterpret_cast<std::intptr_t>(handle);
  return true;
}

std::size_t HostRead(HostFile file, unsigned char* buffer, std::size_t size) noexcept {
  DWORD count = 0;
  const auto wanted = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
  if (!ReadFile(reinterpret_cast<HANDLE>(file.handle), buffer, wanted, &count, nullptr)) return 0;
  return count;
}

void HostClose(HostFile file) noexcept { CloseHandle(reinterpret_cast<HANDLE>(file.handle)); }

}  // namespace airdrift::plugin
