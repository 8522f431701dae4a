// What a key file's name and folder tell, by a few general rules. The plug-in reads Airdrift_MK.ini
// from the game's main folder, the one it is loaded from beside the script hook; players keep
// copies of the file ("Airdrift_MK - Copy.ini", "Airdrift_MK (1).ini", "Airdrift_MK.ini.txt", in
// any language), put it in the "scripts" folder, or check it where the download was unpacked.
// Facts only, as data: place_texts.h has the words.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "entry.h"
#include "input/key_bindings.h"
#include "package_files.h"
#include "tools/airdrift-ini/opened_file.h"

namespace airdrift::tools {

// The files a player installs, by the names the plug-in and the script hook give them.
inline const std::string kKeyFile = plugin::kKeyBindingFileName;
inline const std::string kPlugin = kPluginFileName;
inline const std::string kHook = kScriptHookFileName;

// Files of the player's download that never go into the game's folder: the guide, and the list
// of checksums, which only an unpacked download holds.
inline const std::string kGuideFileName(package::PackageFileName(package::PackageFile::kGuide));
inline const std::string kChecksumsFileName(
    package::PackageFileName(package::PackageFile::kChecksums));

// At most this many copies are named one by one; the rest are counted.
inline constexpr std::size_t kCopiesTold = 3;
// Of a file that may be a copy, this many first bytes are read to see whether it sets a key.
inline constexpr std::size_t kCopyBytesRead = 64 * 1024;

// What a folder is to the game.
struct FolderRole {
  std::filesystem::path folder;
  // The folder the plug-in reads its key file from: `folder` itself, or the one above when
  // `folder` is a scripts folder below it (inScripts).
  std::filesystem::path main;
  bool inScripts = false;
  bool gameFolder = false;       // the game loads from it: the script hook or the plug-in is there
  bool hook = false;             // in `main`
  bool plugin = false;           // in `main`
  bool pluginInScripts = false;  // in the scripts folder of `main`
  std::optional<std::string> zipFolder;  // the path goes through Windows' "Temp1_NAME.zip"
  bool download = false;  // the unpacked download: the guide or the checksums, no script hook
};
FolderRole RoleOf(const std::filesystem::path& folder);

namespace place {

// A possible copy of the key file: in the main folder or its scripts folder, named by the key
// file's stem first, ending in .ini or .txt, and setting a key. Saved after the key file, it may
// hold the player's edits, which the game never sees.
struct Copy {
  std::filesystem::path file;
  bool inScripts;  // in the scripts folder below the main folder
  bool savedLater;
  bool thanKeyFile;     // savedLater is against the key file; else against the file checked
  bool differs = true;  // its bytes are not the other file's: a copy saved later holds an edit
  bool Problem() const { return savedLater && differs; }
  bool operator==(const Copy&) const = default;
};

// Copies beyond those named; `savedLater` of them were saved after the key file, with other bytes.
struct MoreCopies {
  std::size_t count;
  std::size_t savedLater;
  bool thanKeyFile;
  bool Problem() const { return savedLater > 0; }
  bool operator==(const MoreCopies&) const = default;
};

// The file checked is not the one the plug-in reads, `keyFile`: it has another name, or it is in
// the scripts folder below the main folder.
struct NotTheKeyFile {
  std::filesystem::path file;
  std::filesystem::path keyFile;
  bool inScripts;
  bool keyFileThere;
  bool savedLater;  // keyFileThere: the file checked was saved after it
  // No key file there: the game, were it run, would read none. A problem in the game's folder,
  // in scripts, or for a file named like the key file; else (a file of another name, elsewhere)
  // the check simply reads it as if it were the key file.
  bool meantAsKeyFile;
  bool Problem() const { return keyFileThere ? savedLater : meantAsKeyFile; }
  bool operator==(const NotTheKeyFile&) const = default;
};

// The game's folder lacks `name`, the plug-in or the script hook: the game loads nothing.
struct Missing {
  std::string name;
  std::filesystem::path folder;
  bool Problem() const { return true; }
  bool operator==(const Missing&) const = default;
};

// The plug-in is in the scripts folder below, not beside the key file.
struct PluginInScripts {
  std::filesystem::path main;
  bool Problem() const { return false; }
  bool operator==(const PluginInScripts&) const = default;
};

// The folder is none the game loads from (neither the plug-in nor the script hook is there), and
// what it is instead, when that is known.
struct NotAGameFolder {
  std::optional<std::string> zipFolder;
  bool download;
  bool Problem() const { return false; }
  bool operator==(const NotAGameFolder&) const = default;
};

// A folder where copies are looked for, or a file named like a copy, that the system would not
// let the check read (`reason`, its words): a newer copy there is not ruled out, so the file is
// not called fine.
struct NotLookedAt {
  std::filesystem::path path;
  bool folder;
  std::string reason;
  bool Problem() const { return true; }
  bool operator==(const NotLookedAt&) const = default;
};

}  // namespace place

using PlaceFacts =
    std::variant<place::NotTheKeyFile, place::Copy, place::MoreCopies, place::Missing,
                 place::PluginInScripts, place::NotAGameFolder, place::NotLookedAt>;

struct PlaceFinding {
  PlaceFacts facts;
  bool IsProblem() const {
    return std::visit([](const auto& kind) { return kind.Problem(); }, facts);
  }
  bool operator==(const PlaceFinding&) const = default;
};

// What the name and the folder of `file`, a key file read, tell.
std::vector<PlaceFinding> PlaceFindings(const std::filesystem::path& file);

// There is no key file in a folder: what stands there instead.
struct NoKeyFile {
  FolderRole role;
  // role.inScripts: the main folder's key file, which the plug-in reads.
  std::optional<std::filesystem::path> mainKeyFile;
  // Possible copies, the one saved last first; `moreCopies` beyond those.
  std::vector<std::filesystem::path> copies;
  std::size_t moreCopies = 0;
  bool lastSavedIsSure = false;  // the first copy was saved after every other one
};
NoKeyFile WhatStandsInstead(const std::filesystem::path& folder);

// Whether anything stands by that name; one the system will not tell of counts as nothing.
bool Exists(const std::filesystem::path& path);

}  // namespace airdrift::tools
