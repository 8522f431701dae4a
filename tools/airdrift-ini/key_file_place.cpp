#include "tools/airdrift-ini/key_file_place.h"

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <optional>
#include <set>
#include <utility>

#include "common/ascii_case.h"
#include "common/system_files.h"
#include "common/utf8.h"
#include "common/whole_file.h"

namespace airdrift::tools {

namespace {

namespace fs = std::filesystem;

// Folders can be huge; each look through one stops after this many entries, and at most this many
// files named like a copy are read.
constexpr std::size_t kEntriesLookedAt = 10000;
constexpr std::size_t kCopiesRead = 64;

std::string LowerName(const fs::path& path) {
  return common::LowerAscii(common::Utf8(path.filename()));
}

// The names in `folder`, in small letters: Windows finds a file by its name in any letter case.
// A folder's names in small letters, as far as it can be listed.
struct Listing {
  fs::path folder;
  std::set<std::string> names;
};

Listing NamesIn(const fs::path& folder) {
  Listing listing{folder, {}};
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (std::size_t looked = 0;
       !error && entries != fs::directory_iterator() && looked < kEntriesLookedAt;
       entries.increment(error), ++looked) {
    listing.names.insert(LowerName(entries->path()));
  }
  return listing;
}

// Whether the folder holds `name`, in any letter case; a folder that may be entered but not
// listed is asked for the name itself, so that what it holds is never denied unseen.
bool Holds(const Listing& listing, const std::string& name) {
  return listing.names.contains(common::LowerAscii(name)) || Exists(listing.folder / name);
}

// The entry of `folder` named `name`, else one so named in another letter case, else
// `folder / name`.
fs::path InAnyCase(const fs::path& folder, const std::string& name) {
  if (Exists(folder / name)) return folder / name;
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (std::size_t looked = 0;
       !error && entries != fs::directory_iterator() && looked < kEntriesLookedAt;
       entries.increment(error), ++looked) {
    if (LowerName(entries->path()) == common::LowerAscii(name)) return entries->path();
  }
  return folder / name;
}

// Explorer opens a program inside a zip by unpacking the zip into a folder of its own in the
// temporary folder, named "Temp1_" and the zip's name.
std::optional<std::string> ZipFolderOf(const fs::path& folder) {
  for (const fs::path& part : folder) {
    const std::string name = common::LowerAscii(common::Utf8(part));
    const std::size_t underscore = name.find('_');
    if (!name.starts_with("temp") || !name.ends_with(".zip") || underscore == std::string::npos ||
        underscore == 4) {
      continue;
    }
    const auto digits = std::string_view(name).substr(4, underscore - 4);
    if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return common::Utf8(part);
    }
  }
  return std::nullopt;
}

bool SavedAfter(const fs::path& file, const fs::path& other) {
  const auto time = SavedAt(file);
  const auto otherTime = SavedAt(other);
  return time && otherTime && *time > *otherTime;
}

// Whether the plug-in's own parser sets a key from the file's first bytes.
// A file's first bytes, as many as a copy is read for; none when it cannot be read.
std::optional<std::string> FirstBytes(const fs::path& file) {
  OpenedFile opened(file);
  if (opened.Failure() || opened.Kind() != OpenedKind::kFile) return std::nullopt;
  ReadBytes read = opened.Read(kCopyBytesRead);
  if (read.failure) return std::nullopt;
  return std::move(read.bytes);
}

// Whether two files hold the same bytes (as far as a copy is read): a copy like that holds no
// edit, whenever it was saved.
bool SameBytes(const fs::path& a, const fs::path& b) {
  const std::optional<std::string> first = FirstBytes(a);
  return first && first == FirstBytes(b);
}

// Whether the plug-in's own parser sets a key from the file's first bytes; none when the file
// cannot be read (`reason` says why).
std::optional<bool> SetsAKey(const fs::path& file, std::string& reason) {
  OpenedFile opened(file);
  if (opened.Failure()) {
    reason = opened.Failure()->text;
    return std::nullopt;
  }
  if (opened.Kind() != OpenedKind::kFile) return false;
  const ReadBytes read = opened.Read(kCopyBytesRead);
  if (read.failure) {
    reason = read.failure->text;
    return std::nullopt;
  }
  bool sets = false;
  plugin::ParseKeyBindings(read.bytes, [&sets](const plugin::KeyBindingLine& line) {
    sets = sets || (line.key && line.status == plugin::ValueStatus::kValid);
  });
  return sets;
}

// Named like a copy: the key file's stem anywhere in the name (in any letter case, as Windows
// compares), ending in .ini or .txt. What a copy's words say ("Copy of", " - Kopie"), before or
// after the stem and in any language, is not looked at.
// Another file of the package is what it is (the guide shows settings as examples), never a copy.
bool NamedLikeACopy(const fs::path& file) {
  const std::string name = LowerName(file);
  const std::string stem = common::LowerAscii(common::Utf8(fs::path(kKeyFile).stem()));
  const bool packaged =
      std::any_of(std::begin(package::kPackageFileNames), std::end(package::kPackageFileNames),
                  [&](std::string_view shipped) {
                    return shipped != kKeyFile && name == common::LowerAscii(std::string(shipped));
                  });
  return !packaged && name.find(stem) != std::string::npos &&
         (name.ends_with(".ini") || name.ends_with(".txt"));
}

// Whether `file` is one of `others` (however each is named), or may be: when the system will not
// say which file it is, it might be the very file checked, so it is not named as a copy.
bool MayBeOneOf(const fs::path& file, const std::vector<fs::path>& others) {
  common::FileStatus status;
  if (!common::StatPath(file, status)) return true;
  return std::any_of(others.begin(), others.end(), [&status](const fs::path& other) {
    common::FileStatus otherStatus;
    if (!common::StatPath(other, otherStatus)) return errno != ENOENT;  // none there: not it
    return common::SameFile(status, otherStatus);
  });
}

// The possible copies in `main` and its scripts folder, but neither of `notThese`.
std::vector<fs::path> CopiesIn(const fs::path& main, const std::vector<fs::path>& notThese,
                               std::vector<place::NotLookedAt>& notLookedAt) {
  std::vector<fs::path> copies;
  std::size_t read = 0;
  for (const fs::path& folder : {main, InAnyCase(main, "scripts")}) {
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    for (std::size_t looked = 0;
         !error && entries != fs::directory_iterator() && looked < kEntriesLookedAt;
         entries.increment(error), ++looked) {
      const fs::path& file = entries->path();
      if (!NamedLikeACopy(file) || read == kCopiesRead) continue;
      if (MayBeOneOf(file, notThese)) continue;
      ++read;
      std::string reason;
      const std::optional<bool> sets = SetsAKey(file, reason);
      if (!sets) notLookedAt.push_back({file, false, reason});
      if (sets.value_or(false)) copies.push_back(file);
    }
    // A folder that is not there holds no copy; one that is there but cannot be listed may.
    if (error && error != std::errc::no_such_file_or_directory) {
      notLookedAt.push_back({folder, true, common::SystemReason(error.value())});
    }
  }
  return copies;
}

// The one saved last first, then by name.
void SortSavedLastFirst(std::vector<fs::path>& files) {
  std::sort(files.begin(), files.end());
  std::stable_sort(files.begin(), files.end(),
                   [](const fs::path& a, const fs::path& b) { return SavedAfter(a, b); });
}

void AddCopies(const fs::path& checked, const fs::path& keyFile, bool keyFileThere,
               std::vector<PlaceFinding>& findings) {
  std::vector<place::NotLookedAt> notLookedAt;
  std::vector<fs::path> copies = CopiesIn(keyFile.parent_path(), {checked, keyFile}, notLookedAt);
  SortSavedLastFirst(copies);
  // Compared with the file the plug-in reads, or if there is none, the file checked.
  const fs::path& reference = keyFileThere ? keyFile : checked;
  place::MoreCopies more{0, 0, keyFileThere};
  for (std::size_t i = 0; i < copies.size(); ++i) {
    const bool later = SavedAfter(copies[i], reference);
    const bool differs = !later || !SameBytes(copies[i], reference);
    if (i < kCopiesTold) {
      // A copy's path is the folder it was listed in and its name: no call is asked which folder.
      const bool inScripts = copies[i].parent_path() != keyFile.parent_path();
      findings.push_back({place::Copy{copies[i], inScripts, later, keyFileThere, differs}});
    } else {
      ++more.count;
      more.savedLater += later && differs ? 1 : 0;
    }
  }
  if (more.count > 0) findings.push_back({more});
  for (place::NotLookedAt& unseen : notLookedAt) findings.push_back({std::move(unseen)});
}

}  // namespace

FolderRole RoleOf(const fs::path& folder) {
  FolderRole role;
  role.folder = folder;
  const Listing here = NamesIn(folder);
  const fs::path above = folder.parent_path();
  // The game's main folder may be named "scripts" too: it holds the script hook.
  if (LowerName(folder) == "scripts" && !Holds(here, kHook) && above != folder) {
    const Listing names = NamesIn(above);
    role.inScripts = Holds(here, kPlugin) || Holds(names, kHook) || Holds(names, kPlugin) ||
                     Holds(names, kKeyFile);
  }
  role.main = role.inScripts ? above : folder;
  const Listing main = role.inScripts ? NamesIn(role.main) : here;
  role.hook = Holds(main, kHook);
  role.plugin = Holds(main, kPlugin);
  role.pluginInScripts =
      role.inScripts ? Holds(here, kPlugin) : Holds(NamesIn(InAnyCase(folder, "scripts")), kPlugin);
  role.zipFolder = ZipFolderOf(folder);
  role.download = !role.hook && (Holds(main, kChecksumsFileName) || Holds(main, kGuideFileName));
  // The download and Explorer's look into the zip hold the plug-in too, but no game loads it there.
  role.gameFolder =
      !role.zipFolder && (role.hook || ((role.plugin || role.pluginInScripts) && !role.download));
  return role;
}

std::vector<PlaceFinding> PlaceFindings(const fs::path& file) {
  const FolderRole role = RoleOf(file.parent_path());
  std::vector<PlaceFinding> findings;
  const fs::path keyFile = InAnyCase(role.main, kKeyFile);
  std::error_code error;
  const bool keyFileThere = fs::is_regular_file(keyFile, error);
  const bool isKeyFile = !role.inScripts && (LowerName(file) == common::LowerAscii(kKeyFile) ||
                                             common::SameFile(file, keyFile));
  if (!isKeyFile) {
    findings.push_back({place::NotTheKeyFile{
        file, keyFile, role.inScripts, keyFileThere, keyFileThere && SavedAfter(file, keyFile),
        role.gameFolder || role.inScripts || NamedLikeACopy(file)}});
  }
  AddCopies(file, keyFile, keyFileThere, findings);
  if (!role.gameFolder) {
    findings.push_back({place::NotAGameFolder{role.zipFolder, role.download}});
    return findings;
  }
  if (!role.hook) findings.push_back({place::Missing{kHook, role.main}});
  if (!role.plugin) {
    findings.push_back(role.pluginInScripts ? PlaceFinding{place::PluginInScripts{role.main}}
                                            : PlaceFinding{place::Missing{kPlugin, role.main}});
  }
  return findings;
}

NoKeyFile WhatStandsInstead(const fs::path& folder) {
  NoKeyFile missing;
  missing.role = RoleOf(folder);
  // Run in a scripts folder, the key file that counts is the main folder's: copying or moving one
  // up could replace the player's keys there.
  if (missing.role.inScripts) {
    const fs::path keyFile = InAnyCase(missing.role.main, kKeyFile);
    if (Exists(keyFile)) {
      missing.mainKeyFile = keyFile;
      return missing;
    }
  }
  std::vector<place::NotLookedAt> notLookedAt;  // no key file there: told of by what is missing
  std::vector<fs::path> copies = CopiesIn(missing.role.main, {}, notLookedAt);
  SortSavedLastFirst(copies);
  missing.lastSavedIsSure =
      copies.size() == 1 || (copies.size() > 1 && SavedAfter(copies[0], copies[1]));
  if (copies.size() > kCopiesTold) {
    missing.moreCopies = copies.size() - kCopiesTold;
    copies.resize(kCopiesTold);
  }
  missing.copies = std::move(copies);
  return missing;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

}  // namespace airdrift::tools
