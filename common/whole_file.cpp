/*
 * Reads a whole file through the system-file seam, refusing folders and anything over a size
 * limit, and writes a buffer out in full. ReadWholeFile reports each failure as text in problem
 * and then returns no bytes.
 */
#include "common/whole_file.h"

#include <fcntl.h>

#include <cerrno>

#include "common/system_files.h"

namespace airdrift::common {

std::string TooLargeText(std::size_t mostBytes) {
  // Counts whole mebibytes, rounded down: 1572864 gives "1 MiB".
  return "is larger than " + std::to_string(mostBytes >> 20) + " MiB";
}

WholeFile ReadWholeFile(const std::filesystem::path& path, std::size_t mostBytes) {
  const int fd = OpenFile(path, O_RDONLY);
  // A failed open returns at once, since there is nothing to close.
  if (fd < 0) return {"", SystemReason(errno)};
  WholeFile read;
  FileStatus status;
  if (!StatOpenFile(fd, status)) {
    read.problem = SystemReason(errno);
  } else if (status.kind == FileStatus::Kind::kFolder) {
    read.problem = "is a folder, not a file";
  }
  // A stat failure or a folder leaves problem set, so the loop never runs and the file is only
  // closed.
  char buffer[65536];
  while (read.problem.empty()) {
    const std::ptrdiff_t count = ReadBytes(fd, buffer, sizeof buffer);
    if (count < 0) {
      read.problem = "could not be read to the end: " + SystemReason(errno);
    } else if (count == 0) {
      break;
    } else if (read.bytes.size() + static_cast<std::size_t>(count) > mostBytes) {
      read.problem = TooLargeText(mostBytes);
    } else {
      read.bytes.append(buffer, static_cast<std::size_t>(count));
    }
  }
  // Closing a file only read loses nothing: its failure is not one of the read's.
  CloseFile(fd);
  // A partial read is never returned along with a problem.
  if (!read.problem.empty()) read.bytes.clear();
  return read;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A short write is resumed from where it stopped; an error returns false with the failed
    // call's errno, whatever part was already written.
    const std::ptrdiff_t count = WriteBytes(fd, bytes.data(), bytes.size());
    if (count < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

// Returns false when either path cannot be stat-ed, as well as when the two are different files.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  FileStatus first;
  FileStatus second;
  return StatPath(a, first) && StatPath(b, second) && SameFile(first, second);
}

}  // namespace airdrift::common
