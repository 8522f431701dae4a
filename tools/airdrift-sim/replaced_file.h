// A file written whole or not at all: the bytes go to a temporary file beside the target, which
// replaces the target only when complete, so a run that stops (an error, a signal) leaves the
// older file as it was and no empty one. The target's folder is held open, so the current folder
// may change or go away meanwhile. The new file keeps the older one's permissions; a link is
// followed. A target that is the process's own standard output or error (the same file, by device
// and inode: /dev/stdout, or the file that `> log` or `>> log` sends it to) is written through
// that descriptor, after what went there before, as a terminal would show it: replacing the file
// would throw that away. The caller flushes its buffered output first. Any other target that
// exists and is not a regular file (a pipe, a terminal, /dev/null) cannot be replaced either and is
// written in place.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace airdrift::tools {

class ReplacedFile {
 public:
  ReplacedFile() = default;
  ~ReplacedFile();  // the temporary file removed, unless committed
  ReplacedFile(const ReplacedFile&) = delete;
  ReplacedFile& operator=(const ReplacedFile&) = delete;

  // Each returns false on failure, with errno saying why.
  bool Open(const std::filesystem::path& target);
  bool Write(std::string_view bytes);
  bool Commit();  // closed, and renamed over the target unless written in place

  bool is_open() const { return fd_ >= 0; }

 private:
  void Discard();

  int folder_ = -1;
  int fd_ = -1;
  std::string name_;       // the target's, in its folder
  std::string temporary_;  // empty: written in place
};

}  // namespace airdrift::tools
