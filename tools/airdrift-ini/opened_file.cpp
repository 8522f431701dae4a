#include "tools/airdrift-ini/opened_file.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>

#include "common/system_files.h"
#endif

namespace airdrift::tools {

namespace fs = std::filesystem;

namespace {

// Reads in pieces of this size; the result grows as the file does, never past the limit.
constexpr std::size_t kPieceBytes = 64 * 1024;

#ifdef _WIN32

std::string WideToUtf8(const std::wstring& text) {
  if (text.empty()) return "";
  const auto units = static_cast<int>(text.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), units, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(std::max(bytes, 0)), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), units, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

SystemError LastError() {
  const DWORD code = GetLastError();
  wchar_t* words = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&words), 0, nullptr);
  std::wstring text = length > 0 ? std::wstring(words, length) : L"error " + std::to_wstring(code);
  LocalFree(words);
  // The system's sentence ends in a full stop and a line end; the message around it has its own.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.' ||
                           text.back() == L' ')) {
    text.pop_back();
  }
  return {static_cast<int>(code), WideToUtf8(text),
          code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION,
          code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND};
}

#else

SystemError Errno(int code) { return {code, common::SystemReason(code), false, code == ENOENT}; }

OpenedKind KindOf(common::FileStatus::Kind kind) {
  switch (kind) {
    case common::FileStatus::Kind::kRegular:
      return OpenedKind::kFile;
    case common::FileStatus::Kind::kFolder:
      return OpenedKind::kFolder;
    case common::FileStatus::Kind::kPipe:
      return OpenedKind::kPipe;
    case common::FileStatus::Kind::kDevice:
      return OpenedKind::kDevice;
    case common::FileStatus::Kind::kOther:
      break;
  }
  return OpenedKind::kOther;
}

#endif

}  // namespace

#ifdef _WIN32

// Windows opens and reads with its own calls, outside common/system_files.h: the seam answers in
// errno, where a file another program holds open or locks (ERROR_SHARING_VIOLATION,
// ERROR_LOCK_VIOLATION) is only "permission denied", and the player must be told to close it there.
OpenedFile::OpenedFile(const fs::path& path) {
  // Backup semantics open a folder too; opening does not read, so a device or a pipe never waits.
  const HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    failure_ = LastError();
    return;
  }
  handle_ = handle;
  switch (GetFileType(handle)) {
    case FILE_TYPE_DISK: {
      BY_HANDLE_FILE_INFORMATION information;
      const bool folder = GetFileInformationByHandle(handle, &information) &&
                          (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
      kind_ = folder ? OpenedKind::kFolder : OpenedKind::kFile;
      break;
    }
    case FILE_TYPE_CHAR:
      kind_ = OpenedKind::kDevice;
      break;
    case FILE_TYPE_PIPE:
      kind_ = OpenedKind::kPipe;
      break;
    default:
      kind_ = OpenedKind::kOther;
      break;
  }
}

OpenedFile::~OpenedFile() {
  if (handle_ != nullptr) CloseHandle(handle_);
}

ReadBytes OpenedFile::Read(std::size_t limit) {
  ReadBytes read;
  char piece[kPieceBytes];
  for (;;) {
    DWORD count = 0;
    if (!ReadFile(handle_, piece, sizeof piece, &count, nullptr)) {
      read.failure = LastError();
      return read;
    }
    if (count == 0) return read;
    const std::size_t room = limit - read.bytes.size();
    read.bytes.append(piece, std::min<std::size_t>(count, room));
    if (count > room) {
      read.cutAtLimit = true;
      return read;
    }
  }
}

fs::path FullPath(const fs::path& path) {
  const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return path;
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return path;
  full.resize(written);
  // A folder's separator at the end says nothing to a player.
  while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  return fs::path(full);
}

bool NamesADevice(const fs::path& full) {
  const std::wstring& text = full.native();
  return text.starts_with(L"\\\\.\\") && text.find(L'\\', 4) == std::wstring::npos;
}

std::optional<fs::path> MissingLinkTarget(const fs::path&) { return std::nullopt; }

#else

OpenedFile::OpenedFile(const fs::path& path) {
  // Not blocking: a pipe without a writer opens at once, and is then named, not read.
  descriptor_ = common::OpenFile(path, O_RDONLY | O_NONBLOCK | O_NOCTTY);
  if (descriptor_ < 0) {
    failure_ = Errno(errno);
    return;
  }
  common::FileStatus status;
  if (!common::StatOpenFile(descriptor_, status)) {
    failure_ = Errno(errno);
    return;
  }
  kind_ = KindOf(status.kind);
}

OpenedFile::~OpenedFile() {
  // A file only read loses nothing when its close fails.
  if (descriptor_ >= 0) common::CloseFile(descriptor_);
}

ReadBytes OpenedFile::Read(std::size_t limit) {
  ReadBytes read;
  char piece[kPieceBytes];
  for (;;) {
    const std::ptrdiff_t count = common::ReadBytes(descriptor_, piece, sizeof piece);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      read.failure = Errno(errno);
      return read;
    }
    if (count == 0) return read;
    const std::size_t room = limit - read.bytes.size();
    read.bytes.append(piece, std::min(static_cast<std::size_t>(count), room));
    if (static_cast<std::size_t>(count) > room) {
      read.cutAtLimit = true;
      return read;
    }
  }
}

// ".." after a link leads out of the folder the link points to, so the folders are asked.
fs::path FullPath(const fs::path& path) {
  std::error_code error;
  const fs::path full = fs::absolute(path, error);
  if (error) return path;
  const fs::path name = full.filename();
  const bool folder = name.empty() || name == "." || name == "..";
  const fs::path above = folder ? full : full.parent_path();
  fs::path resolved = fs::weakly_canonical(above, error);
  // A folder the system will not tell about (no permission): opening the file will say so.
  if (error) resolved = above.lexically_normal();
  fs::path result = folder ? resolved : resolved / name;
  if (!result.has_filename() && result.has_relative_path()) result = result.parent_path();
  return result;
}

// Elsewhere a device is a file in a folder, and opening it says what it is.
bool NamesADevice(const fs::path&) { return false; }

std::optional<fs::path> MissingLinkTarget(const fs::path& path) {
  std::error_code error;
  if (!fs::is_symlink(path, error) || fs::exists(path, error)) return std::nullopt;
  fs::path target = fs::read_symlink(path, error);
  if (error || target.empty()) return std::nullopt;
  return target;
}

#endif

std::optional<fs::file_time_type> SavedAt(const fs::path& path) {
  std::error_code error;
  const auto time = fs::last_write_time(path, error);
  if (error) return std::nullopt;
  return time;
}

}  // namespace airdrift::tools
