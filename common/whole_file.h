// Whole files, through the seam of common/system_files.h: read at once, written at once, and told
// apart by identity rather than by name.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace airdrift::common {

// A whole file's bytes, or why it cannot be read (`problem`, in the system's words if it has any).
struct WholeFile {
  std::string bytes;
  std::string problem;  // empty when the file was read
};

// The file's bytes, up to `mostBytes`; a larger file, a folder or a failed call is a problem. A
// read that a signal cut short is one too: the caller asks whether it is stopping.
WholeFile ReadWholeFile(const std::filesystem::path& path, std::size_t mostBytes);

// "is larger than N MiB": what ReadWholeFile says of a file over `mostBytes`.
std::string TooLargeText(std::size_t mostBytes);

// All of `bytes` to `fd`, as many writes as it takes; false with errno at the first that fails.
bool WriteAll(int fd, std::string_view bytes);

// Whether two paths lead to one file (the same device and inode), however they are spelled; false
// when either is not there.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

}  // namespace airdrift::common
