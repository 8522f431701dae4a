// A file written whole or not at all: the bytes go to a temporary file beside the target, which
// replaces the target only when complete, so a run that stops (an error, a signal) leaves the
// older file as it was and no empty one. The target's folder is held open, so the current folder
// may change or go away meanwhile. The new file keeps the older one's permissions. A target that
// exists and is not a regular file (a pipe, /dev/stdout) cannot be replaced and is written in
// place; a link is followed.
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
  bool Commit();  // closed and renamed over the target

  bool is_open() const { return fd_ >= 0; }

 private:
  void Discard();

  int folder_ = -1;
  int fd_ = -1;
  std::string name_;       // the target's, in its folder
  std::string temporary_;  // empty: written in place
};

}  // namespace airdrift::tools
