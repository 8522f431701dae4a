/*
 * Turns what the checker found about the key file's place, whether it opened and what kind of file
 * it is into the sentences a player reads on the console. SourceText picks one message by the
 * source's state, adds one sentence for each place finding and puts the header line first.
 * PlaceFindingText hands each finding's facts through std::visit to the Text overload for their
 * type. Names pass through Unbroken so that console wrapping never splits them, and each whole
 * message goes through WrapForConsole, which receives the full stop added here.
 */
#include "tools/airdrift-ini/place_texts.h"

#include <string_view>
#include <vector>

#include "common/ascii_case.h"
#include "common/listed.h"
#include "common/utf8.h"
#include "tools/airdrift-ini/console_text.h"

namespace airdrift::tools {

namespace {

namespace fs = std::filesystem;

// A name in a sentence, kept whole.
std::string Named(const fs::path& name) { return Unbroken(Shown(name)); }

// A folder by its name alone: the header's path shows where it is.
std::string FolderName(const fs::path& folder) {
  // A path whose last name is empty (a root, or one ending in a separator) is shown whole, so a
  // sentence never names an empty folder.
  return Named(folder.filename().empty() ? folder : folder.filename());
}

// A copy by its name, and for one in the scripts folder, that folder's name before it.
std::string CopyName(const place::Copy& copy) {
  // CopyName reads only `file` and `inScripts`: "game/scripts/old.txt" in the scripts folder gives
  // "scripts/old.txt", and anywhere else just "old.txt".
  const fs::path& file = copy.file;
  return Named(copy.inScripts ? file.parent_path().filename() / file.filename() : file.filename());
}

// Where Explorer, hiding endings, hides a .txt, a player sees the name without it.
std::string ShownAs(const fs::path& file) {
  const fs::path name = file.filename();
  // The ending is compared after ASCII lowering, so "Keys.TXT" counts too, and stem() drops only
  // the last ending: "x.ini.txt" is shown as "x.ini".
  if (!common::LowerAscii(common::Utf8(name)).ends_with(".txt")) return "";
  return " (Explorer, hiding file endings, shows it as " +
         Unbroken("\"" + Shown(name.stem()) + "\"") + ")";
}

// Explorer, hiding endings, would keep a hidden ".ini" or ".txt" through a rename.
const std::string kSeeWholeNames =
    " (in Explorer, tick View, File name extensions first, to see whole names)";

// Starts in lower case because it always follows a semicolon or a colon inside a longer sentence.
const std::string kFileThatCounts = "the " + kKeyFile +
                                    " that counts is the one in the game's main folder, beside " +
                                    kHook + ": check that one";

using common::Listed;

// What a folder that the game does not load from is instead.
std::string NotAGameFolderText(const std::optional<std::string>& zipFolder, bool download) {
  // A zip's folder is told before a download, so a download opened straight from its zip is
  // described as the zip folder.
  if (zipFolder) {
    return "this folder is " + Named(*zipFolder) +
           ", where Windows put the zip's files to open them: the game never reads them here. "
           "Unpack the zip first (right-click it, Extract All); " +
           kFileThatCounts;
  }
  if (download) {
    return "this is the unpacked download (" + std::string(kGuideFileName) + " or " +
           kChecksumsFileName + " is here, " + kHook +
           " is not), not the game's folder, so the game does not read the key file here; " +
           kFileThatCounts;
  }
  return "neither " + kPlugin + " nor " + kHook +
         " is in this folder, so the game does not load from it; " + kFileThatCounts;
}

// A copy that may be the player's, when there is no key file: which to rename, if that is sure.
// Nothing stands by the key file's name, so the rename replaces nothing.
std::string CopiesText(const NoKeyFile& missing) {
  // The caller passes `missing` only with at least one copy; copies.front() below relies on that.
  std::vector<std::string> names;
  for (const fs::path& copy : missing.copies) {
    // A copy counts as being in the scripts folder when its folder is not the main one; the other
    // Copy fields are placeholders, since CopyName never reads them.
    const bool inScripts = copy.parent_path() != missing.role.main;
    names.push_back(CopyName(place::Copy{copy, inScripts, false, false, true}));
  }
  // The uncounted rest becomes one more list entry, so one copy plus 2 more gives two entries and
  // the plural sentence.
  if (missing.moreCopies > 0) names.push_back(std::to_string(missing.moreCopies) + " more");
  const fs::path& first = missing.copies.front();
  // The comparison ignores ASCII case, so a copy in the scripts folder that is already named like
  // the key file only needs moving, not renaming.
  const bool sameName =
      common::LowerAscii(common::Utf8(first.filename())) == common::LowerAscii(kKeyFile);
  const std::string renamed = " to exactly " + kKeyFile + kSeeWholeNames;
  // A copy in the main folder is renamed in place; any other copy must be moved up into the main
  // folder.
  const std::string rename = first.parent_path() == missing.role.main
                                 ? "rename it" + renamed
                                 : "move it up into " + FolderName(missing.role.main) +
                                       (sameName ? "" : ", renamed" + renamed);
  // With one name the verb is singular and the Explorer hint applies to that copy; with more, it
  // is dropped.
  if (names.size() == 1) {
    return ", but " + names.front() + ShownAs(first) + " sets keys. The plug-in reads only " +
           kKeyFile + ": " + rename;
  }
  // The first copy is named as the one saved last only when lastSavedIsSure; otherwise the player
  // is asked to pick the copy that holds their keys.
  const std::string which = missing.lastSavedIsSure
                                ? names.front() + " was saved last: " + rename
                                : "Find the one that holds your keys, and " + rename;
  return ", but " + Listed(names) + " set keys. The plug-in reads only " + kKeyFile + ". " + which;
}

std::string NoKeyFileText(const NoKeyFile& missing) {
  const FolderRole& role = missing.role;
  std::string text = "there is no " + kKeyFile + " in this folder";
  // A scripts folder whose main folder has a key file gives three pieces, with the key file's path
  // on its own line between two wrapped sentences.
  if (missing.mainKeyFile) {
    return WrapForConsole("airdrift-ini: " + text +
                          ", and this is a scripts folder: the plug-in reads the " + kKeyFile +
                          " in the game's main folder above it:") +
           PathLine(*missing.mainKeyFile) + WrapForConsole("Check that one.");
  }
  if (!missing.copies.empty()) {
    text += CopiesText(missing);
  } else if (role.gameFolder) {
    text += ". Copy the " + kKeyFile + " that came with the plug-in into " +
            (role.inScripts ? FolderName(role.main) + ", the game's main folder above this one"
                            : "this folder");
  } else if (role.zipFolder || role.download) {
    // Reached only with zipFolder or download set, so the text starts with "this", never
    // "neither", and capitalizing its first byte is enough.
    std::string instead = NotAGameFolderText(role.zipFolder, role.download);
    instead[0] = 'T';  // "this ...", starting a sentence
    text += ". " + instead;
  } else {
    // Said so that a player whose main folder holds an edited key file keeps it.
    text += ". Run this check in the game's main folder, beside " + kHook + "; if " + kKeyFile +
            " is not there either, copy there the one that came with the plug-in";
  }
  return WrapForConsole("airdrift-ini: " + text + ".");
}

std::string NotAFileText(const KeyFileSource& source) {
  std::string text;
  switch (source.notAFile) {
    case NotAFile::kFolder:
      // A folder under some other name gets the short message with no rename advice.
      if (!source.namedAsKeyFile) {
        text = "this is a folder, not a file, so the plug-in cannot read it";
        break;
      }
      text = "this is a folder named " + kKeyFile +
             ", not a file, so the plug-in cannot read it. Rename the folder (or delete it, if "
             "nothing in it is needed), then put the key file in its place";
      // Only a folder named like the key file is looked into, so this is added only after the
      // rename advice.
      if (source.keyFileInside) {
        text +=
            ". The folder holds a key file: once the folder is renamed, move that file up "
            "into the folder above";
      }
      break;
    case NotAFile::kPipe:
      text = "this is a named pipe (FIFO), not a file: the plug-in wants a file";
      break;
    case NotAFile::kDevice:
      text = "this is a device, not a file: the plug-in wants a file";
      break;
    case NotAFile::kOther:
      text = "this is no file: the plug-in wants a file";
      break;
  }
  return WrapForConsole("airdrift-ini: " + text + ".");
}

std::string NotAKeyFileText(FileKind kind) {
  const std::string checkThat =
      ", not the key file, which is " + kKeyFile + ", a text file: check that one";
  std::string text;
  switch (kind) {
    case FileKind::kEmpty:
      text = "the file is empty, so the plug-in sets no key from it. Copy the " + kKeyFile +
             " that came with the plug-in in its place, or write the settings into it (the "
             "guide's Changing the keys)";
      break;
    case FileKind::kPluginDll:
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
  return WrapForConsole("airdrift-ini: " + text + ".");
}

// The system's words, and where another program holds the file, what to do.
std::string SystemErrorText(const std::string& what, const SystemError& error) {
  // heldOpen comes only from Windows' sharing or lock violations; every other error gives the
  // system's words alone.
  if (error.heldOpen) {
    return what +
           ": another program holds it open and keeps others out (the system says: " + error.text +
           "). Close the file in that program, then check again";
  }
  return what + ": " + error.text;
}

std::string CannotOpenText(const KeyFileSource& source) {
  // A dangling link is told by its target rather than by the system's error, since its own error
  // would only say that nothing was found.
  if (source.linkTarget) {
    return "cannot read the file: it is a link to " + Named(*source.linkTarget) +
           ", which does not exist";
  }
  return SystemErrorText("cannot read the file", source.error);
}

std::string Text(const place::NotTheKeyFile& f) {
  // Used only by the last two branches, for a file outside the scripts folder with no key file
  // beside it.
  const std::string name = Named(f.file.filename());
  if (f.inScripts) {
    const std::string where =
        "this file is in the scripts folder, where the plug-in does not "
        "look: it reads " +
        kKeyFile + " only from the game's main folder, " + FolderName(f.keyFile.parent_path());
    // The main folder has no key file, so moving this one up loses nothing; the rename is asked
    // for only when the names differ beyond ASCII case.
    if (!f.keyFileThere) {
      const bool sameName =
          common::LowerAscii(common::Utf8(f.file.filename())) == common::LowerAscii(kKeyFile);
      return where + ", which has none. Move this file up into " +
             FolderName(f.keyFile.parent_path()) +
             (sameName ? "" : ", renamed to exactly " + kKeyFile);
    }
    // Not saved later means the checked copy may match the key file, so the check goes on and
    // reads it in that one's place.
    if (!f.savedLater)
      return where + ", which has one; this check reads this one as if it were that one";
    return where + ", whose " + kKeyFile +
           " was saved before this one, so changes made here have no effect. If you edited this "
           "file, make the same changes in that one, then check it";
  }
  if (f.keyFileThere) {
    const std::string text =
        "the plug-in reads the " + kKeyFile + " beside this file, not this one";
    if (!f.savedLater) return text + "; this check reads this one as if it were that file";
    return text +
           ", and this one was saved after it, so changes made here have no effect. If "
           "you edited this file, make the same changes in " +
           kKeyFile + ", then check that one";
  }
  if (!f.meantAsKeyFile) {
    return "the plug-in reads only a file named " + kKeyFile + "; this check reads " + name +
           " as if it were that file";
  }
  return "this file is named " + name + ShownAs(f.file) + ", and the plug-in reads only " +
         kKeyFile + ": rename this file to exactly that" + kSeeWholeNames;
}

// What a copy's time is told against: the key file, or the file checked when there is none.
std::string Against(bool thanKeyFile) { return thanKeyFile ? kKeyFile : "this file"; }

std::string Text(const place::Copy& f) {
  const std::string name = CopyName(f) + ShownAs(f.file);
  if (!f.savedLater) {
    return name + " sets keys too, but the plug-in reads only " + kKeyFile +
           "; it was not saved after " + Against(f.thanKeyFile);
  }
  if (!f.differs) {
    return name + " sets keys too, and was saved after " + Against(f.thanKeyFile) +
           ", but holds the same bytes, so it holds no edit";
  }
  return name + " sets keys too, and was saved after " + Against(f.thanKeyFile) +
         ", but the plug-in reads only " + kKeyFile +
         ", so changes made in it have no effect. If you edited it, make the same changes in " +
         kKeyFile + " and check again";
}

std::string Text(const place::MoreCopies& f) {
  // With count 1 and savedLater 1 this gives "1 more file named like … sets keys too; the plug-in
  // does not read it. 1 of them was saved after …".
  const bool one = f.count == 1;
  std::string text = std::to_string(f.count) +
                     (one ? " more file named like " : " more files named like ") + kKeyFile +
                     (one ? " sets keys too; the plug-in does not read it"
                          : " set keys too; the plug-in reads none of them");
  if (f.savedLater > 0) {
    text += ". " + std::to_string(f.savedLater) + " of them " +
            (f.savedLater == 1 ? "was" : "were") + " saved after " + Against(f.thanKeyFile) +
            ", so changes made there have no effect";
  }
  return text;
}

std::string Text(const place::Missing& f) {
  const std::string where = FolderName(f.folder);
  // A missing script hook is told first, because without it no plug-in loads at all, whatever else
  // is missing.
  if (f.name == kHook) {
    return kHook + " is not in " + where + ", the folder the game loads " + kPlugin +
           " from: without the script hook the game loads no plug-in, so no key works. Install " +
           "the script hook there";
  }
  return f.name + " is not in " + where + ", so the game loads no plug-in that reads this " +
         "file. Copy it there from the download";
}

std::string Text(const place::PluginInScripts& f) {
  const std::string main = FolderName(f.main);
  return kPlugin + " is in the scripts folder, not in " + main +
         ", the game's main folder, where the plug-in and its key file belong: move " + kPlugin +
         " up into " + main;
}

std::string Text(const place::NotAGameFolder& f) {
  return NotAGameFolderText(f.zipFolder, f.download);
}

}  // namespace

std::string HeaderText(const KeyFileSource& source) {
  // With no key file, the checked path is the folder that was searched, hence "Looking in" instead
  // of "Checking".
  const bool lookedIn = source.state == SourceState::kNoKeyFile;
  return WrapForConsole(lookedIn ? "Looking in" : "Checking") + PathLine(source.checked);
}

std::string SourceText(const KeyFileSource& source) {
  std::string text;
  switch (source.state) {
    // A file that was read gives the header only; its findings are not added by this function.
    case SourceState::kRead:
      return HeaderText(source);
    case SourceState::kNoKeyFile:
      text = NoKeyFileText(source.missing);
      break;
    case SourceState::kCannotOpen:
      text = WrapForConsole("airdrift-ini: " + CannotOpenText(source) + ".");
      break;
    case SourceState::kNotAFile:
      text = NotAFileText(source);
      break;
    case SourceState::kReadFailed:
      text = WrapForConsole(
          "airdrift-ini: " + SystemErrorText("reading the file failed", source.error) + ".");
      break;
    case SourceState::kNotAKeyFile:
      text = NotAKeyFileText(source.kind);
      break;
  }
  // Each finding adds its own wrapped sentence after the state's message, in the order the
  // findings were stored.
  for (const PlaceFinding& finding : source.findings) text += PlaceFindingText(finding);
  return HeaderText(source) + "\n" + text;
}

std::string Text(const place::NotLookedAt& f) {
  // A folder that could not be listed may still hold a newer copy, so the player is given two ways
  // to rule one out.
  if (f.folder) {
    return "the check could not look in " + FolderName(f.path) + " (" + f.reason +
           "), so a newer copy of " + kKeyFile +
           " there, with edits the game never sees, is not "
           "ruled out: let your account read that folder, or look in it yourself";
  }
  return Named(f.path.filename()) + " is named like a copy of " + kKeyFile +
         " but could not be read (" + f.reason +
         "), so whether it holds edits the game never sees is not known";
}

std::string PlaceFindingText(const PlaceFinding& finding) {
  // Each alternative of `facts` needs a Text overload visible here, or this does not compile; a
  // new kind of finding needs one as well.
  const std::string text = std::visit([](const auto& facts) { return Text(facts); }, finding.facts);
  // Findings that are not problems are marked "note: " so the player can tell them from the ones
  // that need action.
  return WrapForConsole((finding.IsProblem() ? "" : "note: ") + text + ".");
}

}  // namespace airdrift::tools
