#include "tools/airdrift-sim/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace airdrift::tools {

namespace {

// The standard output or error if `fd` is the same file, else -1.
int SameStream(int fd) {
  struct stat file {};
  if (::fstat(fd, &file) != 0) return -1;
  for (const int stream : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat open {};
    if (::fstat(stream, &open) == 0 && open.st_dev == file.st_dev && open.st_ino == file.st_ino) {
      return stream;
    }
  }
  return -1;
}

// Where `path` leads, its links followed as the system follows them, to a name that may not be
// there (a dangling link's).
std::filesystem::path LinkEnd(std::filesystem::path path) {
  constexpr int kMostLinks = 40;  // the system's own limit (ELOOP)
  std::error_code error;
  for (int hop = 0; hop < kMostLinks && std::filesystem::is_symlink(path, error); ++hop) {
    const std::filesystem::path target = std::filesystem::read_symlink(path, error);
    if (error) break;
    path = target.is_absolute() ? target : path.parent_path() / target;
  }
  return path;
}

// The first folder on the way to `file` that may not be entered, or none.
std::filesystem::path ClosedFolder(const std::filesystem::path& file) {
  std::filesystem::path folder;
  for (const std::filesystem::path& part : file.parent_path()) {
    folder /= part;
    if (::access(folder.c_str(), X_OK) != 0) return folder;
  }
  return {};
}

// The folder that `file` is in, as a message names it.
std::string FolderName(const std::filesystem::path& file) {
  return file.parent_path().empty() ? "the current folder"
                                    : "the folder " + file.parent_path().string();
}

}  // namespace

PictureFile OpenPicture(const std::string& path) {
  // No O_TRUNC: an older picture stays until this one is drawn.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return {};
  if (const int stream = SameStream(fd); stream >= 0) {
    ::close(fd);
    // A copy of the stream's descriptor shares its offset (or its O_APPEND), so the picture
    // follows what the stream holds.
    return {::fcntl(stream, F_DUPFD_CLOEXEC, 0), false};
  }
  struct stat file {};
  return {fd, ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode)};
}

std::string WhyNotWritable(const std::string& path, int error) {
  const std::string said = std::generic_category().message(error);
  if (error != EACCES && error != ENOENT) return said;
  const std::string reason = " (" + said + ")";
  const std::filesystem::path end = LinkEnd(path);
  const std::string link = end == path ? "" : "it leads to " + end.string() + ", and ";
  struct stat file {};
  if (::stat(path.c_str(), &file) != 0) {
    if (errno == EACCES) {
      const std::filesystem::path closed = ClosedFolder(path);
      return (closed.empty() ? std::string("a folder on its way")
                             : "the folder " + closed.string()) +
             " may not be entered" + reason;
    }
    if (error == ENOENT) return link + FolderName(end) + " is not there" + reason;
    return link + FolderName(end) + " is write-protected, so no file can be made in it" + reason;
  }
  const bool modeLetsWrite = ::access(path.c_str(), W_OK) == 0;
  if (error == ENOENT || (file.st_uid == ::geteuid() && modeLetsWrite)) return said;
  if (file.st_uid == ::geteuid()) {
    return "the file is write-protected" + reason + "; make it writable or give the picture " +
           "another name";
  }
  // A file that others may write is refused to them in a shared folder with the sticky bit where
  // the system protects such files (fs.protected_regular).
  return std::string("it is another user's file") +
         (modeLetsWrite ? " in a shared folder (one with the sticky bit, as /tmp), where only its "
                          "owner may write it"
                        : ", which you may not write") +
         reason + "; give the picture another name";
}

bool WritePicture(const PictureFile& file, std::string_view svg) {
  bool written = !file.emptiedFirst || ::ftruncate(file.fd, 0) == 0;
  while (written && !svg.empty()) {
    const ssize_t count = ::write(file.fd, svg.data(), svg.size());
    written = count >= 0;
    if (written) svg.remove_prefix(static_cast<std::size_t>(count));
  }
  const int error = errno;
  if (::close(file.fd) != 0 && written) return false;  // a network file system's late refusal
  errno = error;
  return written;
}

}  // namespace airdrift::tools
