/*
 * Builds phrases the report and airdrift-ini's other answers share: a list joined with commas and
 * a final "and", and sentences for a key file whose .txt ending Explorer hides or that sits in a
 * folder the game does not read. They are plain string builders with no state of their own.
 */
#include "tools/airdrift-ini/shared_phrases.h"

#include "tools/airdrift-ini/console_text.h"
#include "tools/airdrift-ini/key_file_place.h"

namespace airdrift::tools {

std::string Listed(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    // Every item but the first gets ", " before it, and the last gets " and ": one item stands
    // alone, and none gives "".
    if (i > 0) list += i + 1 == items.size() ? " and " : ", ";
    list += items[i];
  }
  return list;
}

std::string HiddenTxtText(const std::string& name) {
  // Dropping the last four characters assumes the name ends in ".txt", as EndsWithTxt checks for
  // ShownAsText.
  return "Windows hides the ending .txt, so it shows as \"" + name.substr(0, name.size() - 4) +
         "\". The plug-in reads only " + kKeyFile +
         ": rename the file to exactly that (in Explorer, tick View, File name extensions first, "
         "to see the whole name)";
}

bool EndsWithTxt(const std::string& name) { return LowerAscii(name).ends_with(".txt"); }

std::string ShownAsText(const std::string& name) {
  if (!EndsWithTxt(name)) return "";
  return " (Explorer, hiding file endings, shows it as \"" + name.substr(0, name.size() - 4) +
         "\")";
}

std::string FolderNameText(const std::filesystem::path& mainFolder) {
  const std::filesystem::path name = mainFolder.filename();
  // A path with no file-name part, such as a drive root, is shown whole.
  return Shown(name.empty() ? mainFolder : name);
}

std::string MoveUpText(const std::filesystem::path& mainFolder) {
  return "Move it (and " + kPlugin + ", if it is there too) up into " + FolderNameText(mainFolder) +
         ", beside the game's program";
}

std::string TheFileThatCountsText() {
  return "the " + kKeyFile + " that counts is the one in the game's main folder, beside " + kHook +
         ": check that one. If the plug-in is not installed yet, copy " + kPlugin + " and " +
         kKeyFile + " there first (the guide's Installing)";
}

}  // namespace airdrift::tools
