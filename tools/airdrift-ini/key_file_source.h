// The key file airdrift-ini checks: found by what it is given (a file, a folder, or nothing for the
// current folder), opened as the system opens it, and read whole into memory; or why it is not.
// As data: place_texts.h has the words, the check and its verdict take the bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/airdrift-ini/key_file_kind.h"
#include "tools/airdrift-ini/key_file_place.h"
#include "tools/airdrift-ini/opened_file.h"

namespace airdrift::tools {

// The checker reads no further than this, so that endless input still gets a verdict.
inline constexpr std::uint64_t kReadLimitBytes = 4 * 1024 * 1024;

enum class SourceState : std::uint8_t {
  kRead,         // `bytes` hold the file
  kNoKeyFile,    // the folder has none: `missing`
  kCannotOpen,   // `error` (and `linkTarget`)
  kNotAFile,     // `notAFile`
  kReadFailed,   // `error`, after `bytes`
  kNotAKeyFile,  // `kind`
};

// What stands by the key file's name, when it is no file to read.
enum class NotAFile : std::uint8_t { kFolder, kPipe, kDevice, kOther };

struct KeyFileSource {
  SourceState state = SourceState::kNoKeyFile;
  // The file as opened, or for kNoKeyFile the folder looked in: a full path, shown on a line of
  // its own.
  std::filesystem::path checked;
  std::string bytes;        // kRead: the file's bytes, up to kReadLimitBytes
  bool cutAtLimit = false;  // kRead: the read limit stopped the read
  NoKeyFile missing;        // kNoKeyFile
  SystemError error;        // kCannotOpen, kReadFailed
  std::optional<std::filesystem::path> linkTarget;  // kCannotOpen: a link to nothing leads there
  NotAFile notAFile = NotAFile::kOther;             // kNotAFile
  bool namedAsKeyFile = false;  // kNotAFile: it stands by the key file's name (a folder, say)
  std::optional<std::filesystem::path> keyFileInside;  // kNotAFile: that folder holds one
  FileKind kind = FileKind::kText;                     // kNotAKeyFile
  bool gameFolder = false;  // kRead: the folder is one the game loads from
  // kRead, and kNotAKeyFile of an empty file: about the file's name and folder.
  std::vector<PlaceFinding> findings;
};

// `given` is the command line's argument: a file, a folder, or none for the current folder.
KeyFileSource FindAndRead(const std::optional<std::filesystem::path>& given);

}  // namespace airdrift::tools
