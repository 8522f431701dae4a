#include "tools/key_file_place.h"

#include <algorithm>
#include <cctype>

#include "entry.h"
#include "input/key_bindings.h"
#include "sim/quoted_text.h"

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

// Of a key file named NAME.txt: why a player may not see the .txt, and what to do.
std::string HiddenTxtText(const std::string& name) {
  return "Windows hides the ending .txt, so it shows as \"" + name.substr(0, name.size() - 4) +
         "\". The plug-in reads only " + kKeyFile +
         ": rename the file to exactly that (in Explorer, tick View, File name extensions first, "
         "to see the whole name)";
}

std::string MisplacedText(const fs::path& folder, const fs::path& found) {
  const std::string name = Shown(found.filename());
  const std::string lower = Lower(name);
  if (Lower(Utf8(found.parent_path().filename())) == "scripts") {
    return kKeyFile + " is in the scripts folder, where the plug-in does not look. Move it (and " +
           kPlugin + ", if it is there too) up into " + Shown(folder) +
           ", beside the game's program";
  }
  if (lower.ends_with(".txt")) return "there is a file named " + name + ": " + HiddenTxtText(name);
  return "there is a file named " + name + ": rename it to " + kKeyFile +
         ", in exactly this letter case";
}

std::optional<fs::path> FindMistake(const fs::path& folder) {
  const std::string stem = fs::path(kKeyFile).stem().string();
  for (const std::string& name : {kKeyFile + ".txt", stem + ".txt", kKeyFile}) {
    if (auto found = FindAnyCase(folder, name)) return found;
  }
  if (auto scripts = FindAnyCase(folder, "scripts"))
    return FindAnyCase(*scripts, plugin::kKeyBindingFileName);
  return std::nullopt;
}

// What the key file's folder tells. Players often put all of a plug-in's files in "scripts", the
// folder of other kinds of scripts, but the plug-in reads the key file from the game's main folder
// only: there the neighbours say nothing more. (A main folder that happens to be named "scripts"
// holds the script hook.)
void AddFolderFindings(const fs::path& folder, std::vector<PlaceFinding>& findings) {
  std::error_code error;
  if (Lower(Utf8(folder.filename())) == "scripts" && !fs::exists(folder / kHook, error)) {
    findings.push_back(
        {"this file is in the scripts folder, where the plug-in does not look: it reads " +
             kKeyFile + " only from the game's main folder. Move it (and " + kPlugin +
             ", if it is there too) up into " + Shown(folder.parent_path()) +
             ", beside the game's program",
         false});
    return;
  }
  if (!fs::exists(folder / kPlugin, error)) {
    findings.push_back(
        {kPlugin + " is not in this folder: in the game, the key file must be beside it, in the "
                   "game's main folder",
         true});
  }
  if (!fs::exists(folder / kHook, error)) {
    findings.push_back(
        {kHook + " is not in this folder: the plug-in needs the script hook, installed in the "
                 "game's main folder beside the key file",
         true});
  }
  if (const auto scripts = FindAnyCase(folder, "scripts")) {
    if (FindAnyCase(*scripts, plugin::kKeyBindingFileName)) {
      findings.push_back(
          {"the " + kKeyFile + " in the scripts folder is not read; only this one is", true});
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

std::string Shown(const fs::path& path) { return sim::Escaped(Utf8(path)); }

KeyFilePlace FindKeyFile(const std::optional<fs::path>& given) {
  KeyFilePlace place;
  std::error_code error;
  fs::path folder = given.value_or(fs::current_path(error));
  if (given && !fs::is_directory(*given, error)) {
    const fs::path file = FullPath(*given);
    place.file = file;
    const std::string name = Lower(Utf8(file.filename()));
    if (name.ends_with(".txt")) {
      place.findings.push_back({"this file is named " + Shown(file.filename()) + ": " +
                                    HiddenTxtText(Shown(file.filename())),
                                false});
    } else if (name != Lower(plugin::kKeyBindingFileName)) {
      place.findings.push_back({"the plug-in reads only a file named " + kKeyFile +
                                    "; this check reads " + Shown(file.filename()) +
                                    " as if it were that file",
                                true});
    }
    AddFolderFindings(file.parent_path(), place.findings);
    return place;
  }
  folder = FullPath(folder);
  const fs::path file = folder / plugin::kKeyBindingFileName;
  if (fs::exists(file, error)) {
    place.file = file;
    AddFolderFindings(folder, place.findings);
    return place;
  }
  place.missing = "there is no " + kKeyFile + " in " + Shown(folder);
  if (const auto mistake = FindMistake(folder)) {
    place.missing += ", but " + MisplacedText(folder, *mistake);
  } else {
    place.missing += ". Copy the " + kKeyFile +
                     " that came with the plug-in into the game's main folder, beside " + kPlugin +
                     ", and run this check there";
  }
  return place;
}

}  // namespace airdrift::tools
