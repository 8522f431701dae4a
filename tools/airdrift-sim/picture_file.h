// The picture's file. Before the run, the system is asked what it would refuse the shell's `>`
// (the file's protection, its folder's, a sticky folder's rule, a folder that is not there), so
// that a long run does not end in a picture that cannot be written. The picture is then drawn to a
// new file beside the one it replaces (a link followed to where it leads), which takes the older
// picture's place and permissions in one rename at the end: a run that stops or fails, or a write
// that fails (a full disk), leaves the older picture as it was, and no file of its own behind.
//
// A picture aimed at a stream, a pipe or a device is written to it straight, as `>` writes one; one
// aimed at the tool's own standard output or error (the same file, by device and inode:
// /dev/stdout, or the file that `>` or `>>` sends either to) through that stream, after what went
// there before, as a terminal would show both. The caller flushes its buffered output first.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace airdrift::tools {

// The tool's own output and error, as file descriptors.
struct Streams {
  int out;
  int err;
};

class PictureFile {
 public:
  PictureFile() = default;
  // A new file not put in place is removed; `tell` says so if it cannot be.
  ~PictureFile();
  PictureFile(PictureFile&& other) noexcept;
  PictureFile& operator=(PictureFile&& other) noexcept;
  PictureFile(const PictureFile&) = delete;
  PictureFile& operator=(const PictureFile&) = delete;

  // Ready to take the picture for `path`, or not (errno says why: EINTR, a signal came while it
  // waited, as on a pipe that no one reads yet). `tell` takes a message about the new file's
  // removal.
  static PictureFile Open(const std::string& path, Streams streams,
                          std::function<void(const std::string&)> tell);

  bool ready() const { return fd_ >= 0; }

  // The whole picture written and put in place; else what failed, in a message's words after
  // "cannot write PATH: ", with everything as it was.
  std::string Write(std::string_view svg);

 private:
  void Discard();

  int fd_ = -1;
  std::filesystem::path target_;     // the older picture's place, absolute, a link followed
  std::filesystem::path temporary_;  // the new file; empty: written to fd_ straight
  std::optional<unsigned> mode_;     // the older picture's permissions, to keep, if it was there
  std::function<void(const std::string&)> tell_;
};

// Why `path` could not be opened for writing with `error`, naming what refuses it (the file's
// protection, its owner, the folder it would be made in, a folder on the way that may not be
// entered) where the system's word does not.
std::string WhyNotWritable(const std::string& path, int error);

}  // namespace airdrift::tools
