#include "tools/airdrift-ini/key_file_place.h"

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "entry.h"
#include "input/key_bindings.h"

namespace airdrift::tools {

namespace {

// The files a player installs, by the names the plug-in and the script hook give them.
const std::string kKeyFile = plugin::kKeyBindingFileName;
const std::string kPlugin = kPluginFileName;
const std::string kHook = kScriptHookFileName;

namespace fs = std::filesystem;

// Folders can be huge; the look for a misnamed key file stops after this many entries.
constexpr std::size_t kEntriesLookedAt = 10000;

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsScripts(const fs::path& folder) { return Lower(Utf8(folder.filename())) == "scripts"; }

// The entry of `folder` whose name is `name` in any letter case.
std::optional<fs::path> FindAnyCase(const fs::path& folder, const std::string& name) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  const std::string wanted = Lower(name);
  std::size_t looked = 0;
  for (; !error && entries != fs::directory_iterator() && looked < kEntriesLookedAt;
       entries.increment(error), ++looked) {
    if (Lower(Utf8(entries->path().filename())) == wanted) return entries->path();
  }
  return std::nullopt;
}

// What stands in `folder` instead of its key file, which it lacks.
NoKeyFile FindMistake(const fs::path& folder) {
  const std::string stem = fs::path(kKeyFile).stem().string();
  for (const std::string& name : {kKeyFile + ".txt", stem + ".txt", kKeyFile}) {
    if (auto found = FindAnyCase(folder, name)) {
      const bool txt = Lower(Utf8(found->filename())).ends_with(".txt");
      return {folder, txt ? Misplaced::kNamedTxt : Misplaced::kOtherCase, *found};
    }
  }
  if (auto scripts = FindAnyCase(folder, "scripts")) {
    if (auto found = FindAnyCase(*scripts, kKeyFile))
      return {folder, Misplaced::kInScripts, *found};
  }
  return {folder, Misplaced::kNothing, {}};
}

// What the key file's folder tells. Players often put all of a plug-in's files in "scripts", the
// folder of other kinds of scripts, but the plug-in reads the key file from the game's main folder
// only: there the neighbours say nothing more. (A main folder that happens to be named "scripts"
// holds the script hook.)
void AddFolderFindings(const fs::path& folder, std::vector<Finding>& findings) {
  std::error_code error;
  if (IsScripts(folder) && !fs::exists(folder / kHook, error)) {
    findings.push_back({0, finding::InScripts{folder.parent_path()}});
    return;
  }
  if (!fs::exists(folder / kPlugin, error)) findings.push_back({0, finding::PluginMissing{}});
  if (!fs::exists(folder / kHook, error)) findings.push_back({0, finding::HookMissing{}});
  if (const auto scripts = FindAnyCase(folder, "scripts")) {
    if (FindAnyCase(*scripts, kKeyFile)) {
      findings.push_back({0, finding::ScriptsCopyIgnored{}});
    }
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

// The full path as a player reads it: no "." or ".." in it, and no separator at its end.
fs::path FullPath(const fs::path& path) {
  if (IsVerbatimPath(path)) return path;
  std::error_code error;
  fs::path full = fs::absolute(path, error).lexically_normal();
  if (!full.has_filename() && full.has_relative_path()) full = full.parent_path();
  return full;
}

}  // namespace

std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

KeyFilePlace FindKeyFile(const std::optional<fs::path>& given) {
  KeyFilePlace place;
  std::error_code error;
  if (given && !fs::is_directory(*given, error)) {
    const fs::path file = FullPath(*given);
    place.file = file;
    const std::string name = Lower(Utf8(file.filename()));
    if (name.ends_with(".txt")) {
      place.findings.push_back({0, finding::NamedTxt{file.filename()}});
    } else if (name != Lower(kKeyFile)) {
      place.findings.push_back({0, finding::OtherFileName{file.filename()}});
    }
    AddFolderFindings(file.parent_path(), place.findings);
    return place;
  }
  const fs::path folder = FullPath(given.value_or(fs::current_path(error)));
  const fs::path file = folder / kKeyFile;
  // Whatever stands there by that name is the key file, even one that cannot be opened (a link to
  // nothing, a folder that can be listed but not entered): opening it says why.
  if (fs::symlink_status(file, error).type() != fs::file_type::not_found) {
    place.file = file;
    AddFolderFindings(folder, place.findings);
    return place;
  }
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
