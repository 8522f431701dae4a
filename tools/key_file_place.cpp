#include "tools/key_file_place.h"

#include "sim/quoted_text.h"

#include <algorithm>
#include <cctype>

#include "input/key_bindings.h"

namespace airdrift::tools {

namespace {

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
         "\". The plug-in reads only Airdrift_MK.ini: rename the file to exactly that (in "
         "Explorer, tick View, File name extensions first, to see the whole name)";
}

std::string MisplacedText(const fs::path& folder, const fs::path& found) {
  const std::string name = Shown(found.filename());
  const std::string lower = Lower(name);
  if (Lower(Utf8(found.parent_path().filename())) == "scripts") {
    return "Airdrift_MK.ini is in the scripts folder, where the plug-in does not look. Move it "
           "(and Airdrift_MK.asi, if it is there too) up into " +
           Shown(folder) + ", beside the game's program";
  }
  if (lower.ends_with(".txt")) return "there is a file named " + name + ": " + HiddenTxtText(name);
  return "there is a file named " + name +
         ": rename it to Airdrift_MK.ini, in exactly this "
         "letter case";
}

std::optional<fs::path> FindMistake(const fs::path& folder) {
  for (const char* name : {"Airdrift_MK.ini.txt", "Airdrift_MK.txt", plugin::kKeyBindingFileName}) {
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
  if (Lower(Utf8(folder.filename())) == "scripts" &&
      !fs::exists(folder / "ScriptHookV.dll", error)) {
    findings.push_back(
        {"this file is in the scripts folder, where the plug-in does not look: it reads "
         "Airdrift_MK.ini only from the game's main folder. Move it (and Airdrift_MK.asi, if it "
         "is there too) up into " +
             Shown(folder.parent_path()) + ", beside the game's program",
         false});
    return;
  }
  if (!fs::exists(folder / "Airdrift_MK.asi", error)) {
    findings.push_back(
        {"Airdrift_MK.asi is not in this folder: in the game, the key file must be "
         "beside it, in the game's main folder",
         true});
  }
  if (!fs::exists(folder / "ScriptHookV.dll", error)) {
    findings.push_back(
        {"ScriptHookV.dll is not in this folder: the plug-in needs the script "
         "hook, installed in the game's main folder beside the key file",
         true});
  }
  if (const auto scripts = FindAnyCase(folder, "scripts")) {
    if (FindAnyCase(*scripts, plugin::kKeyBindingFileName)) {
      findings.push_back(
          {"the Airdrift_MK.ini in the scripts folder is not read; only this one is", true});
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
      place.findings.push_back(
          {"the plug-in reads only a file named Airdrift_MK.ini; this "
           "check reads " +
               Shown(file.filename()) + " as if it were that file",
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
  place.missing = "there is no Airdrift_MK.ini in " + Shown(folder);
  if (const auto mistake = FindMistake(folder)) {
    place.missing += ", but " + MisplacedText(folder, *mistake);
  } else {
    place.missing +=
        ". Copy the Airdrift_MK.ini that came with the plug-in into the game's main "
        "folder, beside Airdrift_MK.asi, and run this check there";
  }
  return place;
}

}  // namespace airdrift::tools
