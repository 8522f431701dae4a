// The picture's file, opened before the run as the shell's `>` opens one, so that the system
// itself refuses what it would refuse there (the file's protection, its folder's, a sticky
// folder's rule, a folder that is not there) before anything runs, follows a link (making the file
// a dangling one leads to) and makes a file that was not there. Unlike `>` it is emptied only when
// the picture is written, so a run that stops or fails leaves an older picture as it was; only a
// failure while the picture itself is written (a full disk) costs it.
//
// A picture aimed at the tool's own standard output or error (the same file, by device and inode:
// /dev/stdout, or the file that `>` or `>>` sends either to) is written through that stream, after
// what went there before, as a terminal would show both. The caller flushes its buffered output
// first.
#pragma once

#include <string>
#include <string_view>

namespace airdrift::tools {

struct PictureFile {
  int fd = -1;
  bool emptiedFirst = false;  // a regular file of its own, not a stream, a pipe or a device
};

// The file opened for writing, or fd -1 with errno saying why (EINTR: a signal came while it
// waited, as on a pipe that no one reads yet).
PictureFile OpenPicture(const std::string& path);

// Why `path` could not be opened for writing with `error`, naming what refuses it (the file's
// protection, its owner, the folder it would be made in, a folder on the way that may not be
// entered) where the system's word does not.
std::string WhyNotWritable(const std::string& path, int error);

// The whole picture written and the file closed; false with errno on failure.
bool WritePicture(const PictureFile& file, std::string_view svg);

}  // namespace airdrift::tools
