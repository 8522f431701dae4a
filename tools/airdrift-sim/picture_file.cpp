#include "tools/airdrift-sim/picture_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>
#include <system_error>
#include <utility>

#include "common/system_files.h"
#include "common/whole_file.h"

namespace airdrift::tools {

namespace {

// The tool's own output or error if `file` is the same file (by device and inode), -1 if neither
// is, and -2 with errno when that cannot be told: the picture would then replace the file that
// the output goes to. A stream that is closed is none.
int StreamOf(const common::FileStatus& file, Streams streams) {
  for (const int stream : {streams.out, streams.err}) {
    common::FileStatus open;
    if (!common::StatOpenFile(stream, open)) {
      if (errno == EBADF) continue;
      return -2;
    }
    if (common::SameFile(open, file)) return stream;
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

std::string WhyNotWritable(const std::string& path, int error) {
  const std::string said = common::SystemReason(error);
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

PictureFile::~PictureFile() { Discard(); }

PictureFile::PictureFile(PictureFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      mode_(other.mode_),
      tell_(std::move(other.tell_)) {}

PictureFile& PictureFile::operator=(PictureFile&& other) noexcept {
  if (this != &other) {
    Discard();
    fd_ = std::exchange(other.fd_, -1);
    target_ = std::move(other.target_);
    temporary_ = std::exchange(other.temporary_, {});
    mode_ = other.mode_;
    tell_ = std::move(other.tell_);
  }
  return *this;
}

void PictureFile::Discard() {
  if (fd_ >= 0) common::CloseFile(std::exchange(fd_, -1));
  if (temporary_.empty()) return;
  const std::filesystem::path unfinished = std::exchange(temporary_, {});
  if (!common::UnlinkFile(unfinished) && tell_) {
    tell_("cannot remove the unfinished picture " + unfinished.string() + ": " +
          common::SystemReason(errno));
  }
}

PictureFile PictureFile::Open(const std::string& path, Streams streams,
                              std::function<void(const std::string&)> tell) {
  PictureFile picture;
  picture.tell_ = std::move(tell);
  common::FileStatus older;
  const bool there = common::StatPath(path, older);
  if (!there && errno != ENOENT) return picture;
  const int stream = there ? StreamOf(older, streams) : -1;
  if (stream == -2) return picture;
  if (there && (older.kind != common::FileStatus::Kind::kRegular || stream >= 0)) {
    picture.fd_ = common::OpenFile(path, O_WRONLY);
    if (picture.fd_ < 0) return picture;
    if (stream >= 0) {
      common::CloseFile(std::exchange(picture.fd_, -1));
      // A copy of the stream's descriptor shares its offset (or its O_APPEND), so the picture
      // follows what the stream holds.
      picture.fd_ = ::fcntl(stream, F_DUPFD_CLOEXEC, 0);
    }
    return picture;
  }
  if (there) {
    // As `>` would: an older picture that may not be written is not replaced either.
    const int olderFd = common::OpenFile(path, O_WRONLY);
    if (olderFd < 0) return picture;
    common::CloseFile(olderFd);  // nothing written to it: nothing to lose
    picture.mode_ = older.mode;
  }
  std::error_code unknown;
  picture.target_ = std::filesystem::absolute(LinkEnd(path), unknown);
  if (unknown) picture.target_ = LinkEnd(path);
  // A short name of its own, whatever the picture's length, hidden from a plain ls.
  std::random_device seed;
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        picture.target_.parent_path() / (".airdrift-sim-" + std::to_string(seed()) + ".svg");
    picture.fd_ = common::OpenFile(candidate, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (picture.fd_ >= 0) {
      picture.temporary_ = candidate;
      return picture;
    }
    if (errno != EEXIST) return picture;
  }
  return picture;
}

std::string PictureFile::Write(std::string_view svg) {
  const auto failed = [this](const std::string& doing) {
    const int error = errno;
    Discard();
    return doing + common::SystemReason(error);
  };
  if (!common::WriteAll(fd_, svg)) return failed("");
  if (mode_ && !common::SetFileMode(fd_, *mode_)) {
    return failed("the older picture's permissions cannot be given to the new one: ");
  }
  // A network file system may refuse the bytes only now.
  if (!common::CloseFile(std::exchange(fd_, -1))) return failed("");
  if (temporary_.empty()) return "";
  if (!common::RenameFile(temporary_, target_)) {
    return failed("the finished picture cannot be renamed to it: ");
  }
  temporary_.clear();
  return "";
}

}  // namespace airdrift::tools
