#include "tools/airdrift-ini/answer_texts.h"

#include <cstring>

#include "tools/airdrift-ini/console_text.h"
#include "tools/airdrift-ini/shared_phrases.h"

namespace airdrift::tools {

std::string CheckingText(const std::filesystem::path& file) {
  return WrapForConsole("Checking " + Shown(file)) + "\n";
}

std::string LookingInText(const std::filesystem::path& folder) {
  return WrapForConsole("Looking in " + Shown(folder)) + "\n";
}

// Explorer, hiding endings, would keep a hidden ".ini" or ".txt" through a rename.
constexpr const char* kSeeWholeNames =
    " (in Explorer, tick View, File name extensions first, to see whole names)";

// Files named like the key file, where it is missing: which to rename, if that is sure.
std::string TwinsText(const NoKeyFile& missing) {
  const std::string first = Shown(missing.twins.front());
  if (missing.twins.size() == 1) {
    if (EndsWithTxt(missing.twins.front())) {
      return ", but there is a file named " + first + ": " + HiddenTxtText(first);
    }
    return ", but there is a file named " + first + ", which the plug-in does not read: rename " +
           "it to exactly " + kKeyFile + kSeeWholeNames;
  }
  std::vector<std::string> names;
  for (const std::string& name : missing.twins) names.push_back(Shown(name));
  const std::string which = missing.twinSavedLastIsSure ? first + " was saved last: rename it"
                                                        : "Rename the one that holds your keys";
  return ", but there are files named " + Listed(names) + ", which the plug-in does not read. " +
         which + " to exactly " + kKeyFile + kSeeWholeNames;
}

std::string NoKeyFileText(const NoKeyFile& missing) {
  std::string text = "there is no " + kKeyFile + " in this folder";
  switch (missing.misplaced) {
    case Misplaced::kInScripts:
      text += ", but " + kKeyFile + " is in the scripts folder, where the plug-in does not look. " +
              MoveUpText(missing.folder);
      break;
    case Misplaced::kAboveScripts:
      text += ", and this is a scripts folder: the plug-in reads the " + kKeyFile +
              " in the game's main folder above it, " +
              FolderNameText(missing.folder.parent_path()) +
              ", which has one. Check that one: run this check in that folder";
      break;
    case Misplaced::kTwins:
      text += TwinsText(missing);
      break;
    case Misplaced::kNothing:
      if (missing.zipFolder) {
        text += ". This folder is " + Shown(*missing.zipFolder) +
                ", where Windows put the zip's files to open them. Unpack the zip first "
                "(right-click it, Extract All); " +
                TheFileThatCountsText();
        break;
      }
      if (missing.holdsHook) {
        text += ". Copy the " + kKeyFile + " that came with the plug-in into this folder, beside " +
                kPlugin;
        break;
      }
      // Said so that a player whose main folder holds an edited key file keeps it.
      text += ". Run this check in the game's main folder, beside " + kPlugin + "; if " + kKeyFile +
              " is not there either, copy there the one that came with the plug-in";
      break;
  }
  return WrapForConsole("airdrift-ini: " + text + ".") + "\n" + kNoFileVerdict;
}

std::string NotAFileText(NotAFile what) {
  std::string text;
  switch (what) {
    case NotAFile::kFolder:
      text = "this is a folder, not a file, so the plug-in cannot read it";
      break;
    case NotAFile::kPipe:
      text = "this is a named pipe (FIFO), not a file: the plug-in wants a file";
      break;
    case NotAFile::kDevice:
      text = "this is a device, not a file: the plug-in wants a file";
      break;
  }
  return WrapForConsole("airdrift-ini: " + text + ".") + "\n" + kNoFileVerdict;
}

std::string NotAKeyFileText(FileKind kind) {
  const std::string checkThat =
      ", not the key file, which is " + kKeyFile + ", a text file: check that one";
  std::string text;
  switch (kind) {
    case FileKind::kEmpty:
      return WrapForConsole(
                 "airdrift-ini: the file is empty, so the plug-in sets no key from "
                 "it. Copy the " +
                 kKeyFile +
                 " that came with the plug-in in its place, or write the settings into "
                 "it (the guide's Changing the keys).") +
             "\nVerdict: the file sets no key.\n";
    case FileKind::kPlugin:
      text = "this is a plug-in (a Windows DLL)" + checkThat;
      break;
    case FileKind::kProgram:
      text = "this is a Windows program or DLL" + checkThat;
      break;
    case FileKind::kGuide:
      text = "this is the plug-in's guide" + checkThat;
      break;
    case FileKind::kRichText:
      text =
          "this is a Rich Text document (WordPad's own format), not plain text, and the plug-in "
          "reads its formatting codes as text. In WordPad, choose File, Save as, Plain text "
          "document, and check the file saved";
      break;
    case FileKind::kText:
      break;
  }
  return WrapForConsole("airdrift-ini: " + text + ".") + "\n" + kNoFileVerdict;
}

int NotAKeyFileStatus(FileKind kind) {
  return kind == FileKind::kEmpty ? kBindingsHaveFindings : kBindingsUnreadable;
}

std::string CannotOpenText(const CannotOpen& why) {
  std::string reason = std::strerror(why.error);
  if (why.missingTarget) {
    reason = "it is a link to " + Shown(*why.missingTarget) + ", which does not exist";
  }
  return WrapForConsole("airdrift-ini: cannot read the file: " + reason + ".") + "\n" +
         kNoFileVerdict;
}

std::string ReadFailedText(int error) {
  return WrapForConsole(
             "airdrift-ini: reading the file failed: " + std::string(std::strerror(error)) + ".") +
         "\nVerdict: the file could not be checked.\n";
}

std::string CheckStoppedText(const char* why) {
  return "\n" + WrapForConsole("airdrift-ini: the check stopped: " + std::string(why) + ".") +
         "\n" + kNoFileVerdict;
}

std::string ReportNotWrittenText(int error) {
  return WrapForConsole(
      "airdrift-ini: the report could not be written: " + std::string(std::strerror(error)) + ".");
}

std::string UnknownOptionText(const std::string& shownOption) {
  return WrapForConsole("airdrift-ini: there is no option " + shownOption +
                        " (to check a file whose name starts with -, put -- before it)");
}

std::string EmptyNameText() {
  return WrapForConsole(
      "airdrift-ini: the name given is empty: give a file or folder, or nothing "
      "for " +
      kKeyFile + " in the current folder");
}

// The command to type goes on a line of its own, where no wrapping can break it.
std::string TooManyArgumentsText(int count, const std::optional<std::filesystem::path>& joined) {
  const std::string text = "airdrift-ini: give one file or folder, not " + std::to_string(count);
  if (!joined) return WrapForConsole(text);
  return WrapForConsole(text + "; a name with spaces needs quotes:") + "\n    airdrift-ini \"" +
         Shown(*joined) + "\"\n\n";
}

}  // namespace airdrift::tools
