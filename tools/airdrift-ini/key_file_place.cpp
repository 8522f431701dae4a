#include "tools/airdrift-ini/key_file_place.h"

#include <algorithm>
#include <cerrno>
#include <utility>

namespace airdrift::tools {

namespace {

namespace fs = std::filesystem;

// Folders can be huge; each look through one stops after this many entries.
constexpr std::size_t kEntriesLookedAt = 10000;

std::string Lower(std::string text) { return LowerAscii(std::move(text)); }

bool IsScripts(const fs::path& folder) { return Lower(Utf8(folder.filename())) == "scripts"; }

// The entries of `folder`, as far as a look goes.
template <typename Visit>
void ForEntries(const fs::path& folder, Visit visit) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  std::size_t looked = 0;
  for (; !error && entries != fs::directory_iterator() && looked < kEntriesLookedAt;
       entries.increment(error), ++looked) {
    if (!visit(*entries)) return;
  }
}

// The entry of `folder` whose name is `name` in any letter case.
std::optional<fs::path> FindAnyCase(const fs::path& folder, const std::string& name) {
  const std::string wanted = Lower(name);
  std::optional<fs::path> found;
  ForEntries(folder, [&](const fs::directory_entry& entry) {
    if (Lower(Utf8(entry.path().filename())) == wanted) found = entry.path();
    return !found;
  });
  return found;
}

bool EndsWithAndCut(std::string& text, std::string_view end) {
  if (!text.ends_with(end)) return false;
  text.resize(text.size() - end.size());
  return true;
}

// " (2)" at the end, as Windows numbers a second download or copy.
bool CutCopyNumber(std::string& name) {
  if (!name.ends_with(')')) return false;
  const std::size_t open = name.rfind(" (");
  if (open == std::string::npos || open + 3 > name.size() - 1) return false;
  const std::string_view digits(name.data() + open + 2, name.size() - open - 3);
  if (!std::all_of(digits.begin(), digits.end(), IsDigit)) {
    return false;
  }
  name.resize(open);
  return true;
}

// Whether a file's name is the key file's with what saving and copying add or change: the endings
// .txt and .ini (Notepad's Save As, hidden endings), a copy's " (2)" or " - Copy" (also in the
// words of other Windows languages), "Copy of " before it, and letter case, dashes, spaces and
// underscores.
bool IsTwinName(const std::string& fileName) {
  constexpr std::string_view kCopyWords[] = {" - copy", " - kopie", " - copie", " - copia"};
  std::string name = Lower(fileName);
  if (name.starts_with("copy of ")) name.erase(0, 8);
  for (bool cut = true; cut;) {
    cut = EndsWithAndCut(name, ".txt") || EndsWithAndCut(name, ".ini") || CutCopyNumber(name);
    for (const std::string_view word : kCopyWords) cut = cut || EndsWithAndCut(name, word);
  }
  std::erase_if(name, [](char c) { return c == ' ' || c == '_' || c == '-' || c == '.'; });
  std::string core = Lower(fs::path(kKeyFile).stem().string());
  std::erase_if(core, [](char c) { return c == '_'; });
  return name == core;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code error;
  return fs::equivalent(a, b, error);
}

bool SavedAfter(const fs::path& file, const fs::path& other) {
  std::error_code error, otherError;
  const auto time = fs::last_write_time(file, error);
  const auto otherTime = fs::last_write_time(other, otherError);
  return !error && !otherError && time > otherTime;
}

// The files in `folder` named like the key file, but not `keyFile` itself, sorted by name.
std::vector<fs::path> Twins(const fs::path& folder, const fs::path& keyFile) {
  std::vector<fs::path> twins;
  ForEntries(folder, [&](const fs::directory_entry& entry) {
    std::error_code error;
    if (entry.is_regular_file(error) && IsTwinName(Utf8(entry.path().filename())) &&
        !SameFile(entry.path(), keyFile)) {
      twins.push_back(entry.path());
    }
    return true;
  });
  std::sort(twins.begin(), twins.end());
  return twins;
}

void AddTwinFindings(const fs::path& keyFile, std::vector<Finding>& findings) {
  std::vector<fs::path> twins = Twins(keyFile.parent_path(), keyFile);
  if (twins.size() > kTwinsTold) twins.resize(kTwinsTold);
  for (const fs::path& twin : twins) {
    const bool later = SavedAfter(twin, keyFile);
    findings.push_back({0, finding::Twin{Utf8(twin.filename()), later}});
  }
}

// Explorer opens a program inside a zip by unpacking the zip into a folder of its own in the
// temporary folder, named "Temp1_" and the zip's name.
std::optional<std::string> ZipFolderOf(const fs::path& folder) {
  for (const fs::path& part : folder) {
    const std::string name = Lower(Utf8(part));
    if (!name.starts_with("temp") || !name.ends_with(".zip")) continue;
    const std::size_t underscore = name.find('_');
    if (underscore == std::string::npos || underscore == 4) continue;
    if (std::all_of(name.begin() + 4, name.begin() + static_cast<std::ptrdiff_t>(underscore),
                    IsDigit)) {
      return Utf8(part);
    }
  }
  return std::nullopt;
}

// What stands in `folder` instead of its key file, which it lacks.
NoKeyFile FindMistake(const fs::path& folder) {
  NoKeyFile missing;
  missing.folder = folder;
  missing.zipFolder = ZipFolderOf(folder);
  missing.holdsHook = Exists(folder / kHook);
  // A checker copied into "scripts" beside other plug-ins' files: the key file that counts is the
  // main folder's, and copying a fresh one there would undo the player's keys.
  if (IsScripts(folder) && !missing.holdsHook) {
    if (auto found = FindAnyCase(folder.parent_path(), kKeyFile)) {
      missing.misplaced = Misplaced::kAboveScripts;
      missing.found = *found;
      return missing;
    }
  }
  std::vector<fs::path> twins = Twins(folder, folder / kKeyFile);
  if (!twins.empty()) {
    // The one saved last first: that is the one the player edited.
    std::stable_sort(twins.begin(), twins.end(),
                     [](const fs::path& a, const fs::path& b) { return SavedAfter(a, b); });
    missing.misplaced = Misplaced::kTwins;
    missing.twinSavedLastIsSure = twins.size() == 1 || SavedAfter(twins[0], twins[1]);
    for (std::size_t i = 0; i < twins.size() && i < kTwinsTold; ++i) {
      missing.twins.push_back(Utf8(twins[i].filename()));
    }
    return missing;
  }
  if (auto scripts = FindAnyCase(folder, "scripts")) {
    if (auto found = FindAnyCase(*scripts, kKeyFile)) {
      missing.misplaced = Misplaced::kInScripts;
      missing.found = *found;
    }
  }
  return missing;
}

// What the key file's folder tells. Players often put all of a plug-in's files in "scripts", the
// folder of other kinds of scripts, but the plug-in reads the key file from the game's main folder
// only. (A main folder that happens to be named "scripts" holds the script hook.) Where the
// download was unpacked, or where Explorer opened the zip, the key file does nothing at all.
void AddFolderFindings(const fs::path& folder, std::vector<Finding>& findings) {
  const bool hook = Exists(folder / kHook);
  if (IsScripts(folder) && !hook) {
    findings.push_back({0, finding::InScripts{folder.parent_path()}});
    return;
  }
  if (const auto zip = ZipFolderOf(folder)) {
    findings.push_back({0, finding::InsideZip{*zip}});
    return;
  }
  if (!hook && Exists(folder / kChecksumsFileName)) {
    findings.push_back({0, finding::DownloadFolder{}});
    return;
  }
  const auto scripts = FindAnyCase(folder, "scripts");
  if (!Exists(folder / kPlugin)) {
    const bool below = scripts && FindAnyCase(*scripts, kPlugin);
    findings.push_back({0, below ? FindingFacts(finding::PluginInScripts{})
                                 : FindingFacts(finding::PluginMissing{})});
  }
  if (!hook) findings.push_back({0, finding::HookMissing{}});
  if (scripts && FindAnyCase(*scripts, kKeyFile)) {
    findings.push_back({0, finding::ScriptsCopyIgnored{}});
  }
}

// A Windows path that starts with \\?\ is full already, and asks to be taken exactly as written;
// MinGW's std::filesystem::absolute mangles it ("Z:\?\Z:\...").
bool IsVerbatimPath(const fs::path& path) {
#ifdef _WIN32
  return path.native().starts_with(L"\\\\?\\");
#else
  (void)path;
  return false;
#endif
}

// The full path of the file the system opens by `path`, as a player reads it: no "." or ".." in
// it, and no separator at its end. Windows takes ".." by the path's text; elsewhere ".." after a
// link leads out of the folder the link points to, so the folders are asked. A key file that is a
// link stays named as such: opening it tells where it leads.
fs::path FullPath(const fs::path& path) {
  if (IsVerbatimPath(path)) return path;
  std::error_code error;
  fs::path full = fs::absolute(path, error);
#ifdef _WIN32
  full = full.lexically_normal();
#else
  const fs::path name = full.filename();
  const bool folder = name.empty() || name == "." || name == "..";
  fs::path resolved = fs::weakly_canonical(folder ? full : full.parent_path(), error);
  // A folder the system will not tell about (no permission): opening the file will say so.
  if (error) resolved = (folder ? full : full.parent_path()).lexically_normal();
  full = folder ? resolved : resolved / name;
#endif
  if (!full.has_filename() && full.has_relative_path()) full = full.parent_path();
  return full;
}

// Windows opens these names as devices in any folder and with any ending (CON waits for the
// keyboard); its file system calls say nothing of it.
bool IsWindowsDeviceName(const fs::path& path) {
#ifdef _WIN32
  std::string stem = Lower(Utf8(path.filename()));
  stem = stem.substr(0, stem.find('.'));
  while (stem.ends_with(' ')) stem.pop_back();
  if (stem == "con" || stem == "prn" || stem == "aux" || stem == "nul" || stem == "conin$" ||
      stem == "conout$") {
    return true;
  }
  return stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) &&
         IsDigit(stem[3]);
#else
  (void)path;
  return false;
#endif
}

std::optional<NotAFile> NotAFileAt(const fs::path& path) {
  if (IsWindowsDeviceName(path)) return NotAFile::kDevice;
  std::error_code error;
  switch (fs::status(path, error).type()) {
    case fs::file_type::directory:
      return NotAFile::kFolder;
    case fs::file_type::fifo:
      return NotAFile::kPipe;
    case fs::file_type::character:
    case fs::file_type::block:
      return NotAFile::kDevice;
    default:
      return std::nullopt;
  }
}

// The file to check, found: what stands by its name, and what its name and folder tell.
KeyFilePlace At(const fs::path& file) {
  KeyFilePlace place;
  place.file = file;
  place.notAFile = NotAFileAt(file);
  if (place.notAFile) return place;
  const fs::path folder = file.parent_path();
  const fs::path keyFile = folder / kKeyFile;
  if (Utf8(file.filename()) == kKeyFile || SameFile(file, keyFile)) {
    AddTwinFindings(file, place.findings);
  } else if (std::error_code error; fs::is_regular_file(keyFile, error)) {
    const bool later = SavedAfter(file, keyFile);
    place.findings.push_back({0, finding::KeyFileBeside{later}});
  } else if (Lower(Utf8(file.filename())).ends_with(".txt")) {
    place.findings.push_back({0, finding::NamedTxt{file.filename()}});
  } else {
    place.findings.push_back({0, finding::OtherFileName{file.filename()}});
  }
  AddFolderFindings(folder, place.findings);
  return place;
}

}  // namespace

std::string LowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  });
  return text;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

KeyFilePlace FindKeyFile(const std::optional<fs::path>& given) {
  std::error_code error;
  // A device has no folder to show: it is named as given, not as MinGW makes it ("\CON").
  if (given && IsWindowsDeviceName(*given)) {
    KeyFilePlace place;
    place.file = *given;
    place.notAFile = NotAFile::kDevice;
    return place;
  }
  if (given && !fs::is_directory(*given, error)) return At(FullPath(*given));
  const fs::path folder = FullPath(given.value_or(fs::current_path(error)));
  const fs::path file = folder / kKeyFile;
  // Whatever stands there by that name is the key file, even one that cannot be opened (a link to
  // nothing, a folder that can be listed but not entered): opening it says why.
  if (fs::symlink_status(file, error).type() != fs::file_type::not_found) return At(file);
  // A folder given by the key file's name was meant as the key file.
  if (given && Lower(Utf8(folder.filename())) == Lower(kKeyFile)) {
    KeyFilePlace place;
    place.file = folder;
    place.notAFile = NotAFile::kFolder;
    return place;
  }
  KeyFilePlace place;
  place.missing = FindMistake(folder);
  return place;
}

CannotOpen WhyNotOpened(const fs::path& file, int error) {
  std::error_code unused;
  // The system says "no such file" of a link to nothing, while a listing shows the link.
  if (error == ENOENT && fs::is_symlink(file, unused)) {
    const fs::path target = fs::read_symlink(file, unused);
    if (!target.empty()) return {error, target};
  }
  return {error, std::nullopt};
}

}  // namespace airdrift::tools
