// Which file airdrift-ini checks, and what its name and folder tell: players save the key file
// as "Airdrift_MK.ini.txt" when Windows hides file endings, or put it in a "scripts" folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace airdrift::tools {

struct PlaceFinding {
  std::string text;
  bool note;
};

struct KeyFilePlace {
  std::optional<std::filesystem::path> file;  // none: nothing to check, `missing` says why
  std::string missing;
  std::vector<PlaceFinding> findings;
};

// `given` is the command line's argument: a file, a folder, or none for the current folder.
KeyFilePlace FindKeyFile(const std::optional<std::filesystem::path>& given);

// The path as UTF-8, whatever the characters in it.
std::string Utf8(const std::filesystem::path& path);
// The same for a message: control bytes, which could drive the terminal, escaped as \xHH.
std::string Shown(const std::filesystem::path& path);

}  // namespace airdrift::tools
