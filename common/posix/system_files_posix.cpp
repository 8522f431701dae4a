// The tools' file calls on Linux: the POSIX calls themselves.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "common/file_fault.h"

namespace airdrift::common {

namespace {

// Sockets count as pipes, character and block devices count as devices, and the mode keeps the
// permission, setuid, setgid and sticky bits (07777).
FileStatus StatusOf(const struct stat& file) {
  const mode_t type = file.st_mode;
  const FileStatus::Kind kind = S_ISREG(type)                      ? FileStatus::Kind::kRegular
                                : S_ISDIR(type)                    ? FileStatus::Kind::kFolder
                                : S_ISFIFO(type) || S_ISSOCK(type) ? FileStatus::Kind::kPipe
                                : S_ISCHR(type) || S_ISBLK(type)   ? FileStatus::Kind::kDevice
                                                                   : FileStatus::Kind::kOther;
  return {kind, static_cast<std::uint64_t>(file.st_dev), static_cast<std::uint64_t>(file.st_ino),
          static_cast<unsigned>(file.st_mode & 07777)};
}

}  // namespace

// O_CLOEXEC is added to whatever flags the caller passes, so no descriptor opened here passes to a
// child process; mode matters only when the file is created.
int OpenFile(const std::filesystem::path& path, int flags, unsigned mode) {
  if (Faulted(FileCall::kOpen)) return -1;
  return ::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
}

// Under a fault, -1 comes back before any system call, with errno already set by Faulted; a short
// read is left for the caller to handle.
std::ptrdiff_t ReadBytes(int fd, void* buffer, std::size_t size) {
  if (Faulted(FileCall::kRead)) return -1;
  return ::read(fd, buffer, size);
}

// May write fewer bytes than asked; WriteAll loops until all are written.
std::ptrdiff_t WriteBytes(int fd, const void* bytes, std::size_t size) {
  if (Faulted(FileCall::kWrite)) return -1;
  return ::write(fd, bytes, size);
}

bool CloseFile(int fd) {
  if (Faulted(FileCall::kClose)) {
    ::close(fd);  // the descriptor is gone either way, as after a close that failed
    return false;
  }
  return ::close(fd) == 0;
}

// Follows links, as stat does; status is changed only on success.
bool StatPath(const std::filesystem::path& path, FileStatus& status) {
  if (Faulted(FileCall::kStat)) return false;
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) return false;
  status = StatusOf(file);
  return true;
}

// Works on an open descriptor, so the file described is the one being read, even if its name has
// moved since it was opened.
bool StatOpenFile(int fd, FileStatus& status) {
  if (Faulted(FileCall::kStat)) return false;
  struct stat file {};
  if (::fstat(fd, &file) != 0) return false;
  status = StatusOf(file);
  return true;
}

// Changes the mode of the open file, not of a path.
bool SetFileMode(int fd, unsigned mode) {
  if (Faulted(FileCall::kSetMode)) return false;
  return ::fchmod(fd, static_cast<mode_t>(mode)) == 0;
}

bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (Faulted(FileCall::kRename)) return false;
  return std::rename(from.c_str(), to.c_str()) == 0;
}

bool UnlinkFile(const std::filesystem::path& path) {
  if (Faulted(FileCall::kUnlink)) return false;
  return ::unlink(path.c_str()) == 0;
}

// Changes the process's working folder, so every relative path opened afterwards is resolved from
// it.
bool ChangeFolder(const std::filesystem::path& path) {
  if (Faulted(FileCall::kChangeFolder)) return false;
  return ::chdir(path.c_str()) == 0;
}

}  // namespace airdrift::common
