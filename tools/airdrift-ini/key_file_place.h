// Which file airdrift-ini checks, and what its name and folder tell: players save the key file
// as "Airdrift_MK.ini.txt" when Windows hides file endings, keep copies of it ("Airdrift_MK
// (1).ini"), put it in a "scripts" folder, or run the check where the download was unpacked.
// Facts only: the words are key_binding_texts.h's and
// answer_texts.h's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "entry.h"
#include "input/key_bindings.h"
#include "tools/airdrift-ini/key_findings.h"

namespace airdrift::tools {

// The files a player installs, by the names the plug-in and the script hook give them.
inline const std::string kKeyFile = plugin::kKeyBindingFileName;
inline const std::string kPlugin = kPluginFileName;
inline const std::string kHook = kScriptHookFileName;

// Files of the player's download that never go into the game's folder: the guide, and the list
// of checksums, which only an unpacked download holds.
inline constexpr const char* kGuideFileName = "Airdrift_MK-README.txt";
inline constexpr const char* kChecksumsFileName = "SHA256SUMS.txt";

// At most this many files named like the key file are told of; more are rare and say nothing new.
inline constexpr std::size_t kTwinsTold = 3;

// What stands in the folder instead of the key file.
enum class Misplaced : std::uint8_t {
  kNothing,
  kInScripts,     // the key file is in the folder's scripts folder
  kAboveScripts,  // the folder is a scripts folder; the main folder above it holds the key file
  kTwins,         // files named like the key file: .txt, a copy's number, other letter case, ...
};

// There is no key file in `folder`; what is there instead, if anything.
struct NoKeyFile {
  std::filesystem::path folder;
  Misplaced misplaced = Misplaced::kNothing;
  std::filesystem::path found;           // kInScripts, kAboveScripts: that file
  std::vector<std::string> twins;        // kTwins: their names, the one saved last first
  bool twinSavedLastIsSure = false;      // the first twin was saved after every other one
  std::optional<std::string> zipFolder;  // the folder is inside the zip's temporary folder
  bool holdsHook = false;                // the folder holds the script hook: the game's main folder
};

// What stands by the key file's name, when it is no file to read.
enum class NotAFile : std::uint8_t { kFolder, kPipe, kDevice };

struct KeyFilePlace {
  std::optional<std::filesystem::path> file;  // none: nothing to check, `missing` says why
  NoKeyFile missing;
  std::optional<NotAFile> notAFile;  // `file` is this, not a file
  std::vector<Finding> findings;     // about the file's name and folder
};

// `given` is the command line's argument: a file, a folder, or none for the current folder.
KeyFilePlace FindKeyFile(const std::optional<std::filesystem::path>& given);

// Why the file could not be opened: the system's error, and for a link to nothing, where it leads.
struct CannotOpen {
  int error;
  std::optional<std::filesystem::path> missingTarget;
};
CannotOpen WhyNotOpened(const std::filesystem::path& file, int error);

// Whether anything stands by that name; one the system will not tell of counts as nothing.
bool Exists(const std::filesystem::path& path);

// The path as UTF-8, whatever the characters in it.
std::string Utf8(const std::filesystem::path& path);

// A name in small letters, as Windows compares names: A to Z only.
std::string LowerAscii(std::string text);

}  // namespace airdrift::tools
