// Files as the system reads them: a path is handed to the system as given, and what it names is
// asked of the open file (a folder, a device, a pipe, a file), never guessed from its text. Opening
// never waits: a pipe or a device is named for what it is, unread. Elsewhere than Windows the
// calls go through common/system_files.h, where a test can fail any of them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace airdrift::tools {

// What an open path is.
enum class OpenedKind : std::uint8_t { kFile, kFolder, kPipe, kDevice, kOther };

// The system's answer when it would not open or read a file: its own code (errno, or Windows'
// error number) and its own words for it.
struct SystemError {
  int code = 0;
  std::string text;
  // Another program holds the file open in a way that shuts others out (Windows' sharing or lock
  // violation): closing it there is what to do.
  bool heldOpen = false;
  bool notFound = false;  // nothing stands by that name, or a folder on the way is missing
  bool operator==(const SystemError&) const = default;
};

// A file's bytes, read whole up to a limit.
struct ReadBytes {
  std::string bytes;
  bool cutAtLimit = false;             // a byte beyond the limit was there
  std::optional<SystemError> failure;  // the read failed after `bytes`
};

class OpenedFile {
 public:
  // Opens `path` for reading, as given, sharing it as the plug-in does (others may read, write and
  // delete it meanwhile). A folder opens too, so that it is named as one.
  explicit OpenedFile(const std::filesystem::path& path);
  ~OpenedFile();
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  // Why it did not open, if it did not.
  const std::optional<SystemError>& Failure() const { return failure_; }
  OpenedKind Kind() const { return kind_; }
  // The bytes of an open file (kFile), at most `limit` of them.
  ReadBytes Read(std::size_t limit);

 private:
  std::optional<SystemError> failure_;
  OpenedKind kind_ = OpenedKind::kOther;
#ifdef _WIN32
  void* handle_ = nullptr;
#else
  int descriptor_ = -1;
#endif
};

// The full path the system opens for `path`, as a player reads it, without rewriting what the
// system would not: Windows' own GetFullPathNameW (which leaves \\?\ paths, device paths and
// UNC shares as they are), elsewhere the current folder before a relative path, and the folders
// asked where ".." follows a link. The last name is kept, a link or not.
std::filesystem::path FullPath(const std::filesystem::path& path);

// Whether the system names a device by `full`, a FullPath: Windows makes CON, NUL, COM1 and their
// like, in any folder and with any ending, into "\\.\CON" and so on.
bool NamesADevice(const std::filesystem::path& full);

// Where a link to nothing leads; none for anything else.
std::optional<std::filesystem::path> MissingLinkTarget(const std::filesystem::path& path);

// When `path` was last saved; none if the system will not say.
std::optional<std::filesystem::file_time_type> SavedAt(const std::filesystem::path& path);

}  // namespace airdrift::tools
