// Which file airdrift-ini checks, and what its name and folder tell: players save the key file
// as "Airdrift_MK.ini.txt" when Windows hides file endings, or put it in a "scripts" folder.
// Facts only: the words are key_binding_texts.h's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/airdrift-ini/key_findings.h"

namespace airdrift::tools {

// What stands in the folder instead of the key file.
enum class Misplaced : std::uint8_t {
  kNothing,
  kInScripts,  // the key file is in the folder's scripts folder
  kNamedTxt,   // a file whose name ends in .txt (Airdrift_MK.ini.txt, Airdrift_MK.txt)
  kOtherCase,  // the key file's name in other letter case
};

// There is no key file in `folder`; `found` is what is there instead, if anything.
struct NoKeyFile {
  std::filesystem::path folder;
  Misplaced misplaced = Misplaced::kNothing;
  std::filesystem::path found;
};

struct KeyFilePlace {
  std::optional<std::filesystem::path> file;  // none: nothing to check, `missing` says why
  NoKeyFile missing;
  std::vector<Finding> findings;  // about the file's name and folder
};

// `given` is the command line's argument: a file, a folder, or none for the current folder.
KeyFilePlace FindKeyFile(const std::optional<std::filesystem::path>& given);

// Why the file could not be opened: the system's error, and for a link to nothing, where it leads.
struct CannotOpen {
  int error;
  std::optional<std::filesystem::path> missingTarget;
};
CannotOpen WhyNotOpened(const std::filesystem::path& file, int error);

// The path as UTF-8, whatever the characters in it.
std::string Utf8(const std::filesystem::path& path);

}  // namespace airdrift::tools
