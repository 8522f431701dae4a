// The tools' file calls, one seam: every file that airdrift-sim and the simulated host open, read,
// write, look at, rename or remove goes through these free functions, as the plug-in's reads go
// through plugin/host/platform.h. Each platform has one backend (common/posix, common/windows),
// the system's own calls with their errno. A test sets a fault in their place to fail any one call
// in turn and see that the tool names it, keeps the user's files and does not report success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace airdrift::common {

// The calls, by kind: what a fault is asked about, and the name a test gives the call it failed.
// (A tool's message names what it was doing, not the call.)
enum class FileCall : std::uint8_t {
  kOpen,
  kRead,
  kWrite,
  kClose,
  kStat,
  kSetMode,
  kRename,
  kUnlink,
  kChangeFolder
};
inline constexpr std::size_t kFileCallCount = 9;
std::string_view FileCallName(FileCall call);

// What a stat tells of a file: what it is and which one it is (its device and inode, however it
// is named), and its permission bits. A pipe (or socket) and a device are told apart because the
// key-file checker names each for what it is, unread.
struct FileStatus {
  enum class Kind : std::uint8_t { kRegular, kFolder, kPipe, kDevice, kOther } kind = Kind::kOther;
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  unsigned mode = 0;
};

// The open flags are the C library's (O_RDONLY, O_WRONLY | O_CREAT | O_EXCL ...); files are opened
// in binary and not inherited by child processes. Each returns -1 (or false) with errno set on
// failure, and none retries a call that a signal cut short (EINTR): the caller decides.
int OpenFile(const std::filesystem::path& path, int flags, unsigned mode = 0666);
std::ptrdiff_t ReadBytes(int fd, void* buffer, std::size_t size);
std::ptrdiff_t WriteBytes(int fd, const void* bytes, std::size_t size);
bool CloseFile(int fd);
bool StatPath(const std::filesystem::path& path, FileStatus& status);  // links followed
bool StatOpenFile(int fd, FileStatus& status);
bool SetFileMode(int fd, unsigned mode);
// Replaces `to`, if it is there, in one step: a reader sees the old file or the new, never part.
bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to);
bool UnlinkFile(const std::filesystem::path& path);
bool ChangeFolder(const std::filesystem::path& path);

// The system's words for `error` (an errno), as every message gives them.
std::string SystemReason(int error);

// Whether two statuses are of one file, however each was reached.
inline bool SameFile(const FileStatus& a, const FileStatus& b) {
  return a.device == b.device && a.inode == b.inode;
}

// The test's seam: before each call, `fault` (when set) is asked; a non-zero errno from it fails
// the call with that errno, without making it. nullptr: every call made.
using FileFault = int (*)(FileCall call);
void SetFileFault(FileFault fault);

}  // namespace airdrift::common
