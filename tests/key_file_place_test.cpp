// What airdrift-ini finds before it reads a key file's lines, on small folders made for each rule:
// the file to check or what stands instead, how the open file is read, what its name and folder
// tell, and that every printed line fits a console.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <vector>

#include "test_files.h"
#include "tools/airdrift-ini/answer_texts.h"
#include "tools/airdrift-ini/console_text.h"
#include "tools/airdrift-ini/key_file_kind.h"
#include "tools/airdrift-ini/key_file_source.h"
#include "tools/airdrift-ini/place_texts.h"

namespace airdrift::tools {
namespace {

namespace fs = std::filesystem;

const std::string kSettings = "bEnableDisable: 120\r\nbForward: 87\r\n";
// The same with an edit: a copy that holds one.
const std::string kEdited = kSettings + "bBackward: 83\r\n";
const auto kStart = fs::file_time_type::clock::now() - std::chrono::hours(1);

// A file in `folder`, saved `minute` minutes after the start (a later minute: a later edit).
void Make(const fs::path& folder, const std::string& name, const std::string& content = kSettings,
          int minute = 0) {
  const fs::path file = folder / name;
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << content;
  fs::last_write_time(file, kStart + std::chrono::minutes(minute));
}

std::string Said(const std::vector<PlaceFinding>& findings) {
  std::string text;
  for (const PlaceFinding& finding : findings) text += PlaceFindingText(finding);
  return text;
}

template <typename Kind>
std::vector<Kind> All(const std::vector<PlaceFinding>& findings) {
  std::vector<Kind> found;
  for (const PlaceFinding& finding : findings) {
    if (const auto* kind = std::get_if<Kind>(&finding.facts)) found.push_back(*kind);
  }
  return found;
}

const std::vector<std::string> kInstalled = {"Airdrift_MK.asi", "ScriptHookV.dll"};

void Install(const fs::path& folder) {
  for (const std::string& name : kInstalled) Make(folder, name, "MZ\x90");
}

// Any file named by the key file's stem first, ending in .ini or .txt, that sets a key is a copy,
// whatever its suffix says in whatever language; nothing else is one.
TEST(KeyFilePlace, TellsACopyByOneRule) {
  const struct {
    std::string name;
    std::string content;
    bool copy;
  } cases[] = {
      {"Airdrift_MK - Kopia.ini", kEdited, true},
      {"Airdrift_MK - C\u00F3pia.ini", kEdited, true},
      {"Airdrift_MK - \u30B3\u30D4\u30FC.ini", kEdited, true},
      {"Airdrift_MK (1).ini", kEdited, true},
      {"Airdrift_MK.ini.txt", kEdited, true},
      {"AIRDRIFT_MK.ini.TXT", kEdited, true},
      {"Airdrift_MK.txt", kEdited, true},
      {"Airdrift_MK-README.txt", "Read me first: bForward is W.\r\n", false},
      // The guide shows settings as examples: a file of the package is never a copy.
      {"Airdrift_MK-README.txt", kSettings, false},
      {"Airdrift_MK (1).ini", "", false},
      {"Airdrift_MK.ini.bak", kSettings, false},
      {"Copy of Airdrift_MK.ini", kEdited, true},
      {"Copy (2) of Airdrift_MK.ini", kEdited, true},
      {"My Airdrift_MK.ini", kEdited, true},
      {"Airdrift_MK.asi", kSettings, false},
  };
  for (const auto& [name, content, copy] : cases) {
    const test::PrivateFolder folder("place-copy");
    Install(folder.path());
    Make(folder.path(), "Airdrift_MK.ini");
    Make(folder.path(), name, content, 1);
    const KeyFileSource source = FindAndRead(folder.path());
    ASSERT_EQ(source.state, SourceState::kRead) << name;
    const auto copies = All<place::Copy>(source.findings);
    const std::vector<place::Copy> expected = {{folder.path() / name, false, true, true, true}};
    EXPECT_EQ(copies, copy ? expected : std::vector<place::Copy>{}) << name << "\n"
                                                                    << Said(source.findings);
  }
}

// A copy saved after the key file may hold the player's edits: a problem, in the folder or in
// scripts. An older one is a note. Either way the advice moves, renames or copies no file.
TEST(KeyFilePlace, ACopySavedLaterIsAProblem) {
  const test::PrivateFolder folder("place-copies");
  Install(folder.path());
  Make(folder.path(), "Airdrift_MK (1).ini", kSettings, 0);
  Make(folder.path(), "Airdrift_MK.ini", kSettings, 1);
  Make(folder.path(), "scripts/Airdrift_MK.ini", kEdited, 2);
  const KeyFileSource source = FindAndRead(folder.path());
  ASSERT_EQ(source.state, SourceState::kRead);
  EXPECT_TRUE(source.gameFolder);
  const std::vector<PlaceFinding> expected = {
      {place::Copy{folder.path() / "scripts/Airdrift_MK.ini", true, true, true, true}},
      {place::Copy{folder.path() / "Airdrift_MK (1).ini", false, false, true, true}}};
  EXPECT_EQ(source.findings, expected) << Said(source.findings);
  EXPECT_TRUE(source.findings[0].IsProblem());
  EXPECT_FALSE(source.findings[1].IsProblem());
  for (const char* word : {"move", "Move", "rename", "Rename", "copy ", "Copy "}) {
    EXPECT_EQ(Said(source.findings).find(word), std::string::npos) << word;
  }
}

// A copy saved later with the key file's own bytes holds no edit: a note, not a problem.
TEST(KeyFilePlace, ANewerCopyWithTheSameBytesIsANote) {
  const test::PrivateFolder folder("place-same-copy");
  Install(folder.path());
  Make(folder.path(), "Airdrift_MK.ini", kSettings, 0);
  Make(folder.path(), "Airdrift_MK - Kopie.ini", kSettings, 1);
  const KeyFileSource source = FindAndRead(folder.path());
  const std::vector<PlaceFinding> expected = {
      {place::Copy{folder.path() / "Airdrift_MK - Kopie.ini", false, true, true, false}}};
  EXPECT_EQ(source.findings, expected) << Said(source.findings);
  EXPECT_FALSE(source.findings.front().IsProblem());
}

// Beyond the copies named, the rest are counted, and a later one among them is still a problem.
TEST(KeyFilePlace, CountsTheCopiesItDoesNotName) {
  const test::PrivateFolder folder("place-many-copies");
  Install(folder.path());
  Make(folder.path(), "Airdrift_MK.ini", kSettings, 5);
  for (int i = 0; i <= static_cast<int>(kCopiesTold); ++i) {
    Make(folder.path(), "Airdrift_MK (" + std::to_string(i + 1) + ").ini", kEdited, 6 + i);
  }
  const KeyFileSource source = FindAndRead(folder.path());
  EXPECT_EQ(All<place::Copy>(source.findings).size(), kCopiesTold);
  const std::vector<place::MoreCopies> more = {{1, 1, true}};
  EXPECT_EQ(All<place::MoreCopies>(source.findings), more) << Said(source.findings);
}

// Where the game loads from (the script hook or the plug-in is there, or this is scripts below
// such a folder), both must be there; a folder with neither is none the game loads from, which is
// a fact for the verdict, not a problem.
TEST(KeyFilePlace, SaysWhetherTheGameLoadsFromTheFolder) {
  using Findings = std::vector<PlaceFinding>;
  const struct {
    const char* name;
    std::vector<std::string> files;
    std::string checked;
    bool gameFolder;
    Findings findings;  // with FOLDER for the folder made
  } cases[] = {
      {"Installed", {"Airdrift_MK.asi", "ScriptHookV.dll"}, "Airdrift_MK.ini", true, {}},
      {"NoHook", {"Airdrift_MK.asi"}, "Airdrift_MK.ini", true, {{place::Missing{kHook, "F"}}}},
      {"NoPlugin", {"ScriptHookV.dll"}, "Airdrift_MK.ini", true, {{place::Missing{kPlugin, "F"}}}},
      {"PluginInScripts",
       {"ScriptHookV.dll", "scripts/Airdrift_MK.asi"},
       "Airdrift_MK.ini",
       true,
       {{place::PluginInScripts{"F"}}}},
      {"Neither", {}, "Airdrift_MK.ini", false, {{place::NotAGameFolder{std::nullopt, false}}}},
      {"TheDownload",
       {"Airdrift_MK.asi", "Airdrift_MK-README.txt", "SHA256SUMS.txt"},
       "Airdrift_MK.ini",
       false,
       {{place::NotAGameFolder{std::nullopt, true}}}},
      {"TheZipOpenedByExplorer",
       {"Temp1_Airdrift_MK-1.1.0.zip/Airdrift_MK.asi"},
       "Temp1_Airdrift_MK-1.1.0.zip/Airdrift_MK.ini",
       false,
       {{place::NotAGameFolder{"Temp1_Airdrift_MK-1.1.0.zip", false}}}},
      // A main folder that happens to be named "scripts" holds the script hook.
      {"AMainFolderNamedScripts",
       {"scripts/Airdrift_MK.asi", "scripts/ScriptHookV.dll"},
       "scripts/Airdrift_MK.ini",
       true,
       {}},
      {"InScriptsBelowTheGame",
       {"Airdrift_MK.asi", "ScriptHookV.dll"},
       "scripts/Airdrift_MK.ini",
       true,
       {{place::NotTheKeyFile{"C", "K", true, false, false, true}}}},
      {"OtherNameNoKeyFileElsewhere",
       {},
       "keys.ini",
       false,
       {{place::NotTheKeyFile{"C", "K", false, false, false, false}},
        {place::NotAGameFolder{std::nullopt, false}}}},
      {"OtherNameNoKeyFileInTheGame",
       {"Airdrift_MK.asi", "ScriptHookV.dll"},
       "keys.ini",
       true,
       {{place::NotTheKeyFile{"C", "K", false, false, false, true}}}},
  };
  for (const auto& c : cases) {
    const test::PrivateFolder folder(std::string("place-") + c.name);
    for (const std::string& file : c.files) Make(folder.path(), file, "MZ\x90");
    Make(folder.path(), c.checked);
    const KeyFileSource source = FindAndRead(folder.path() / c.checked);
    ASSERT_EQ(source.state, SourceState::kRead) << c.name;
    EXPECT_EQ(source.gameFolder, c.gameFolder) << c.name;
    // The folder and file names stand for the ones made.
    Findings expected = c.findings;
    const fs::path checked = folder.path() / c.checked;
    for (PlaceFinding& finding : expected) {
      if (auto* missing = std::get_if<place::Missing>(&finding.facts)) {
        missing->folder = folder.path();
      } else if (auto* scripts = std::get_if<place::PluginInScripts>(&finding.facts)) {
        scripts->main = folder.path();
      } else if (auto* other = std::get_if<place::NotTheKeyFile>(&finding.facts)) {
        other->file = checked;
        other->keyFile = folder.path() / kKeyFile;
      }
    }
    EXPECT_EQ(source.findings, expected) << c.name << "\n" << Said(source.findings);
  }
}

// Run inside scripts, with the main folder's key file saved later: the answer points to that one,
// and never says to move this one up over it.
TEST(KeyFilePlace, NeverMovesAFileUpOverANewerOne) {
  const test::PrivateFolder folder("place-scripts");
  Install(folder.path());
  Make(folder.path(), "scripts/Airdrift_MK.ini", kSettings, 0);
  Make(folder.path(), "Airdrift_MK.ini", kSettings, 1);
  const KeyFileSource file = FindAndRead(folder.path() / "scripts/Airdrift_MK.ini");
  ASSERT_EQ(file.state, SourceState::kRead);
  const std::vector<PlaceFinding> told = {
      {place::NotTheKeyFile{folder.path() / "scripts/Airdrift_MK.ini", folder.path() / kKeyFile,
                            true, true, false, true}}};
  EXPECT_EQ(file.findings, told) << Said(file.findings);
  EXPECT_FALSE(file.findings[0].IsProblem());
  fs::rename(folder.path() / "scripts/Airdrift_MK.ini",
             folder.path() / "scripts/Airdrift_MK (1).ini");
  const KeyFileSource none = FindAndRead(folder.path() / "scripts");
  ASSERT_EQ(none.state, SourceState::kNoKeyFile);
  EXPECT_EQ(none.missing.mainKeyFile, folder.path() / kKeyFile);
  EXPECT_EQ(SourceText(none).find("ove it"), std::string::npos) << SourceText(none);
  // Without one in the main folder, a copy may be moved up: nothing stands there to be replaced.
  fs::remove(folder.path() / kKeyFile);
  const KeyFileSource moved = FindAndRead(folder.path() / "scripts");
  ASSERT_EQ(moved.state, SourceState::kNoKeyFile);
  const std::vector<fs::path> copies = {folder.path() / "scripts/Airdrift_MK (1).ini"};
  EXPECT_EQ(moved.missing.copies, copies);
  EXPECT_NE(SourceText(moved).find("move it up into"), std::string::npos) << SourceText(moved);
}

// What stands by the key file's name is asked of the open file: a folder, a pipe or a device is
// named for what it is, at once and unread; a folder given is looked in.
TEST(KeyFileSource, AsksTheOpenFileWhatItIs) {
  const test::PrivateFolder folder("source-kinds");
  fs::create_directories(folder.path() / "named/Airdrift_MK.ini");
  Make(folder.path(), "named/Airdrift_MK.ini/Airdrift_MK.ini");
  fs::create_directories(folder.path() / "pipe");
  ASSERT_EQ(::mkfifo((folder.path() / "pipe/Airdrift_MK.ini").c_str(), 0600), 0);
  Make(folder.path(), "game/Airdrift_MK.ini");
  fs::create_symlink("gone.ini", folder.path() / "Airdrift_MK.ini");
  const struct {
    fs::path given;
    SourceState state;
    fs::path checked;
    NotAFile what = NotAFile::kOther;
  } cases[] = {
      {folder.path() / "named", SourceState::kNotAFile, folder.path() / "named/Airdrift_MK.ini",
       NotAFile::kFolder},
      {folder.path() / "named/Airdrift_MK.ini/", SourceState::kNotAFile,
       folder.path() / "named/Airdrift_MK.ini", NotAFile::kFolder},
      {folder.path() / "pipe", SourceState::kNotAFile, folder.path() / "pipe/Airdrift_MK.ini",
       NotAFile::kPipe},
      {"/dev/zero", SourceState::kNotAFile, "/dev/zero", NotAFile::kDevice},
      {folder.path() / "game/", SourceState::kRead, folder.path() / "game/Airdrift_MK.ini"},
      // A file's name with a separator after it is refused by the system, not read as the file.
      {folder.path() / "game/Airdrift_MK.ini/", SourceState::kCannotOpen,
       folder.path() / "game/Airdrift_MK.ini/"},
      {folder.path(), SourceState::kCannotOpen, folder.path() / "Airdrift_MK.ini"},
      {folder.path() / "pipe/x", SourceState::kCannotOpen, folder.path() / "pipe/x"},
  };
  for (const auto& c : cases) {
    const KeyFileSource source = FindAndRead(c.given);
    EXPECT_EQ(source.state, c.state) << c.given;
    EXPECT_EQ(source.checked, c.checked) << c.given;
    if (c.state == SourceState::kNotAFile) {
      EXPECT_EQ(source.notAFile, c.what) << c.given;
    }
  }
  // The folder named like the key file: what to do, and that the file inside it may go up then.
  const KeyFileSource named = FindAndRead(folder.path() / "named");
  EXPECT_TRUE(named.namedAsKeyFile);
  EXPECT_EQ(named.keyFileInside, folder.path() / "named/Airdrift_MK.ini/Airdrift_MK.ini");
  EXPECT_NE(SourceText(named).find("Rename the folder"), std::string::npos) << SourceText(named);
  EXPECT_EQ(FindAndRead(folder.path() / "game/Airdrift_MK.ini/").error.code, ENOTDIR);
  // A link to nothing: the system's "no such file", and where the link leads.
  const KeyFileSource link = FindAndRead(folder.path());
  EXPECT_EQ(link.error.code, ENOENT);
  EXPECT_EQ(link.linkTarget, fs::path("gone.ini"));
  EXPECT_EQ(FindAndRead(folder.path() / "pipe/x").linkTarget, std::nullopt);
}

// A file is read whole up to the limit; a byte beyond it is told, not kept.
TEST(KeyFileSource, ReadsUpToTheLimitAndSaysWhetherItCut) {
  const test::PrivateFolder folder("source-limit");
  for (const std::uint64_t size : {kReadLimitBytes, kReadLimitBytes + 1}) {
    Make(folder.path(), "Airdrift_MK.ini", kSettings + std::string(size - kSettings.size(), ' '));
    const KeyFileSource source = FindAndRead(folder.path());
    ASSERT_EQ(source.state, SourceState::kRead);
    EXPECT_EQ(source.bytes.size(), kReadLimitBytes);
    EXPECT_EQ(source.cutAtLimit, size > kReadLimitBytes);
  }
  Make(folder.path(), "Airdrift_MK.ini", "");
  const KeyFileSource empty = FindAndRead(folder.path());
  EXPECT_EQ(empty.state, SourceState::kNotAKeyFile);
  EXPECT_EQ(empty.kind, FileKind::kEmpty);
}

// A read that fails is told with the system's words, never taken for the file's end; a file another
// program holds shut (Windows' sharing violation) is said to be so, with what to do.
TEST(KeyFileSource, TellsAFailedReadAndAFileHeldOpen) {
  const KeyFileSource failed = FindAndRead("/proc/self/mem");
  ASSERT_EQ(failed.state, SourceState::kReadFailed);
  EXPECT_EQ(failed.error.code, EIO);
  EXPECT_NE(SourceText(failed).find(std::strerror(EIO)), std::string::npos) << SourceText(failed);
  KeyFileSource held;
  held.state = SourceState::kCannotOpen;
  held.checked = "C:\\Games\\My Game\\Airdrift_MK.ini";
  held.error = {
      32, "The process cannot access the file because it is being used by another process", true};
  const std::string text = test::Unwrapped(SourceText(held));
  EXPECT_NE(text.find("another program holds it open"), std::string::npos) << text;
  EXPECT_NE(text.find("Close the file in that program, then check again"), std::string::npos)
      << text;
}

// A file that is no key file is told by its first bytes, or the guide by its name; text that
// merely starts alike is a key file.
TEST(KeyFileKind, TellsAFileThatIsNoKeyFile) {
  using namespace std::string_view_literals;
  const struct {
    const char* name;
    std::string_view start;
    FileKind kind;
  } cases[] = {
      {"Airdrift_MK.ini", "", FileKind::kEmpty},
      {"Airdrift_MK.ini", "MZ\x90\0\3"sv, FileKind::kProgram},
      {"Airdrift_MK.asi", "MZ\x90\0\3"sv, FileKind::kPluginDll},
      {"Other.ASI", "MZP\0\2"sv, FileKind::kPluginDll},
      {"Airdrift_MK.ini", "{\\rtf", FileKind::kRichText},
      {"Airdrift_MK-README.txt", "Airdr", FileKind::kGuide},
      {"airdrift_mk-readme.TXT", "Airdr", FileKind::kGuide},
      {"Airdrift_MK.ini", "MZ: b", FileKind::kText},
      {"Airdrift_MK.asi", "bForw", FileKind::kText},
      {"Airdrift_MK.ini", "{\\rt", FileKind::kText},
      {"Airdrift_MK.ini", "\n", FileKind::kText},
  };
  for (const auto& [name, start, kind] : cases) {
    EXPECT_EQ(KindOfFile(name, start), kind) << name << " " << start;
  }
}

// The file checked is the one the system opens: ".." after a link leads out of the folder the
// link points to, not back to where the link stands. The key file itself keeps its name, a link
// or not.
TEST(KeyFileSource, NamesThePathAsTheSystemOpensIt) {
  const test::PrivateFolder folder("source-resolved");
  fs::create_directories(folder.path() / "A/B");
  Make(folder.path(), "Airdrift_MK.ini");
  Make(folder.path(), "A/Airdrift_MK.ini");
  fs::create_directory_symlink("A/B", folder.path() / "L");
  fs::create_symlink("A/Airdrift_MK.ini", folder.path() / "link.ini");
  const struct {
    std::string given;
    std::string checked;
  } cases[] = {{"L/../Airdrift_MK.ini", "A/Airdrift_MK.ini"},
               {"L/..", "A/Airdrift_MK.ini"},
               {"L/../", "A/Airdrift_MK.ini"},
               {"A/B/./../../link.ini", "link.ini"}};
  for (const auto& [given, checked] : cases) {
    const KeyFileSource source = FindAndRead(folder.path() / given);
    EXPECT_EQ(source.state, SourceState::kRead) << given;
    EXPECT_EQ(source.checked, folder.path() / checked) << given;
  }
}

// Every line fits the console; a path, or a name kept whole, is never broken, however long; and
// spaces inside a line that fits are kept.
TEST(ConsoleText, FitsEveryLineAndBreaksNoPath) {
  const std::string longName(120, 'x');
  const fs::path path = "/games/" + longName + "/My Game/Airdrift_MK.ini";
  const std::string words =
      "airdrift-ini: there is no Airdrift_MK.ini in this folder, but " +
      Unbroken("My Game (2).ini") +
      " sets keys, and so on and so forth until the line must break somewhere near here";
  for (const std::string& text : {PathLine(path), WrapForConsole(words), UsageText(),
                                  WrapForConsole(std::string(200, 'y')), PressEnterText()}) {
    for (const std::string& line : test::Lines(text)) {
      const bool whole = line.find(longName) != std::string::npos;
      EXPECT_TRUE(Columns(line) <= kConsoleColumns || whole) << line;
    }
  }
  EXPECT_EQ(PathLine(path), "  " + path.string() + "\n");
  EXPECT_NE(WrapForConsole(words).find("My Game (2).ini"), std::string::npos)
      << WrapForConsole(words);
  EXPECT_EQ(WrapForConsole("bForward        87 (W)"), "bForward        87 (W)\n");
  // A wide character takes two columns: eleven six-column words and their spaces fill 76.
  std::string wide;
  for (int i = 0; i < 20; ++i) wide += "\u30B3\u30D4\u30FC ";
  const std::string firstLine = test::Lines(WrapForConsole(wide)).front();
  EXPECT_EQ(std::count(firstLine.begin(), firstLine.end(), ' '), 10) << firstLine;
  EXPECT_EQ(WrapForConsole("a\n\nb"), "a\n\nb\n");
}

}  // namespace
}  // namespace airdrift::tools
