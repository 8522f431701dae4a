// The tools' file calls on Windows: the C runtime's wide-name calls, and the system's own where the
// runtime has none (a file's identity, a rename over a file that is there).
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <direct.h>
#include <cerrno>

#include "common/file_fault.h"

namespace airdrift::common {

namespace {

// errno for the system's error, as near as the C runtime has one.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    default:
      return EIO;
  }
}

// Which file an open handle is (its volume and file index), with its kind; false with errno.
bool StatusOfHandle(HANDLE handle, FileStatus& status) {
  BY_HANDLE_FILE_INFORMATION file{};
  if (!GetFileInformationByHandle(handle, &file)) {
    errno = ErrnoOf(GetLastError());
    return false;
  }
  const bool folder = (file.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  status.kind = folder ? FileStatus::Kind::kFolder : FileStatus::Kind::kRegular;
  status.device = file.dwVolumeSerialNumber;
  status.inode = (std::uint64_t{file.nFileIndexHigh} << 32) | file.nFileIndexLow;
  status.mode = (file.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444u : 0666u;
  return true;
}

}  // namespace

int OpenFile(const std::filesystem::path& path, int flags, unsigned mode) {
  if (Faulted(FileCall::kOpen)) return -1;
  return ::_wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, static_cast<int>(mode));
}

std::ptrdiff_t ReadBytes(int fd, void* buffer, std::size_t size) {
  if (Faulted(FileCall::kRead)) return -1;
  return ::_read(fd, buffer, static_cast<unsigned>(size > 0x40000000 ? 0x40000000 : size));
}

std::ptrdiff_t WriteBytes(int fd, const void* bytes, std::size_t size) {
  if (Faulted(FileCall::kWrite)) return -1;
  return ::_write(fd, bytes, static_cast<unsigned>(size > 0x40000000 ? 0x40000000 : size));
}

bool CloseFile(int fd) {
  if (Faulted(FileCall::kClose)) {
    ::_close(fd);
    return false;
  }
  return ::_close(fd) == 0;
}

bool StatPath(const std::filesystem::path& path, FileStatus& status) {
  if (Faulted(FileCall::kStat)) return false;
  // Backup semantics: a folder can be opened too; no access asked, so nothing is refused for it.
  const HANDLE handle =
      CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errno = ErrnoOf(GetLastError());
    return false;
  }
  const bool known = StatusOfHandle(handle, status);
  CloseHandle(handle);
  return known;
}

bool StatOpenFile(int fd, FileStatus& status) {
  if (Faulted(FileCall::kStat)) return false;
  const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
  if (handle == INVALID_HANDLE_VALUE) {
    errno = EBADF;
    return false;
  }
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK:
      break;
    case FILE_TYPE_CHAR:
      status = {FileStatus::Kind::kDevice, 0, 0, 0666};
      return true;
    case FILE_TYPE_PIPE:
      status = {FileStatus::Kind::kPipe, 0, 0, 0666};
      return true;
    default:
      status = {FileStatus::Kind::kOther, 0, 0, 0666};
      return true;
  }
  return StatusOfHandle(handle, status);
}

// Windows keeps no permission bits beyond read-only, which a new file does not have.
bool SetFileMode(int, unsigned) { return !Faulted(FileCall::kSetMode); }

bool RenameFile(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (Faulted(FileCall::kRename)) return false;
  if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
  errno = ErrnoOf(GetLastError());
  return false;
}

bool UnlinkFile(const std::filesystem::path& path) {
  if (Faulted(FileCall::kUnlink)) return false;
  return ::_wunlink(path.c_str()) == 0;
}

bool ChangeFolder(const std::filesystem::path& path) {
  if (Faulted(FileCall::kChangeFolder)) return false;
  return ::_wchdir(path.c_str()) == 0;
}

}  // namespace airdrift::common
