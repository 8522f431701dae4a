#include "tools/airdrift-sim/replaced_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace airdrift::tools {

ReplacedFile::~ReplacedFile() { Discard(); }

void ReplacedFile::Discard() {
  const int saved = errno;
  if (fd_ >= 0) ::close(fd_);
  if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
  if (folder_ >= 0) ::close(folder_);
  fd_ = folder_ = -1;
  temporary_.clear();
  errno = saved;
}

namespace {

// The standard output or error if `target` is the same file, else -1.
int StandardStreamAt(const std::filesystem::path& target) {
  struct stat file {};
  if (::stat(target.c_str(), &file) != 0) return -1;
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat open {};
    if (::fstat(stream, &open) == 0 && open.st_dev == file.st_dev && open.st_ino == file.st_ino) {
      return stream;
    }
  }
  return -1;
}

}  // namespace

bool ReplacedFile::Open(const std::filesystem::path& given) {
  Discard();
  // A copy of the descriptor shares its offset (or its O_APPEND), so the picture follows what the
  // stream holds; closing the copy leaves the stream open.
  if (const int stream = StandardStreamAt(given); stream >= 0) {
    fd_ = ::fcntl(stream, F_DUPFD_CLOEXEC, 0);
    return fd_ >= 0;
  }
  // A link is followed, so that the file it leads to is replaced, not the link.
  std::error_code unresolved;
  std::filesystem::path target = given;
  if (std::filesystem::is_symlink(given, unresolved)) {
    target = std::filesystem::weakly_canonical(given, unresolved);
    if (unresolved) target = given;
  }
  name_ = target.filename().string();
  const std::filesystem::path parent = target.parent_path();
  folder_ = ::open(parent.empty() ? "." : parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (folder_ < 0) return false;
  struct stat existing {};
  const bool exists = ::fstatat(folder_, name_.c_str(), &existing, 0) == 0;
  if (name_.empty() || name_ == "." || name_ == ".." || (exists && !S_ISREG(existing.st_mode))) {
    fd_ = ::openat(folder_, name_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    return fd_ >= 0;
  }
  // Hidden, named after the process so that runs side by side do not meet, and short whatever the
  // target's name, so that any name the folder takes can be drawn to.
  for (int attempt = 0; fd_ < 0; ++attempt) {
    temporary_ = ".airdrift-sim-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    fd_ = ::openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && (errno != EEXIST || attempt == 100)) {
      temporary_.clear();
      return false;
    }
  }
  // A picture drawn again keeps the older one's permissions.
  if (exists && ::fchmod(fd_, existing.st_mode & 07777) != 0) return false;
  return true;
}

bool ReplacedFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool ReplacedFile::Commit() {
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return false;
  if (!temporary_.empty() && ::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0) {
    return false;
  }
  temporary_.clear();
  Discard();
  return true;
}

}  // namespace airdrift::tools
