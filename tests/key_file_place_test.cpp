// What airdrift-ini finds in a game folder: the file to check, or what stands there instead of it,
// and what the file's name, its folder and its first bytes tell; and why a file could not be
// opened. Facts only: the words are the renderer's.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <vector>

#include "finding_helpers.h"
#include "test_files.h"
#include "tools/airdrift-ini/key_file_kind.h"
#include "tools/airdrift-ini/key_file_place.h"

namespace airdrift::tools {
namespace {

namespace fs = std::filesystem;
using test::KindOf;
namespace fd = finding;

// A finding about the file's name or folder: its kind, and whether it is a note.
struct Told {
  std::size_t kind;
  bool note;
  bool operator==(const Told&) const = default;
};

void PrintTo(const Told& told, std::ostream* out) {
  *out << "{kind " << told.kind << (told.note ? ", note}" : ", problem}");
}

struct PlaceCase {
  const char* name;
  // Made empty, relative to the folder, each saved a minute after the one before it.
  std::vector<std::string> files;
  std::string given;       // relative to the folder; empty: the folder itself
  std::string checked;     // the file to check, relative to the folder; empty: none
  std::vector<Told> told;  // what the file's name and folder tell, in order
  Misplaced misplaced = Misplaced::kNothing;  // when there is no file to check
  std::vector<std::string> found = {};        // and what stands there instead
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

const Told kNoPlugin{KindOf<fd::PluginMissing>(), true};
const Told kNoHook{KindOf<fd::HookMissing>(), true};
const Told kNewerTwin{KindOf<fd::Twin>(), false};
const Told kOlderTwin{KindOf<fd::Twin>(), true};
const std::vector<std::string> kInstalled = {"Airdrift_MK.asi", "ScriptHookV.dll"};

std::vector<std::string> With(std::vector<std::string> files,
                              const std::vector<std::string>& more) {
  files.insert(files.end(), more.begin(), more.end());
  return files;
}

const PlaceCase kPlaceCases[] = {
    {"BesideThePlugin", With(kInstalled, {"Airdrift_MK.ini"}), "", "Airdrift_MK.ini", {}},
    {"AloneInItsFolder", {"Airdrift_MK.ini"}, "", "Airdrift_MK.ini", {kNoPlugin, kNoHook}},
    {"ACopyInScriptsToo",
     With(kInstalled, {"Airdrift_MK.ini", "scripts/Airdrift_MK.ini"}),
     "",
     "Airdrift_MK.ini",
     {{KindOf<fd::ScriptsCopyIgnored>(), true}}},
    {"GivenInsideScripts",
     {"scripts/Airdrift_MK.ini", "scripts/Airdrift_MK.asi"},
     "scripts",
     "scripts/Airdrift_MK.ini",
     {{KindOf<fd::InScripts>(), false}}},
    // A main folder that happens to be named "scripts" holds the script hook.
    {"AMainFolderNamedScripts",
     {"scripts/Airdrift_MK.ini", "scripts/Airdrift_MK.asi", "scripts/ScriptHookV.dll"},
     "scripts",
     "scripts/Airdrift_MK.ini",
     {}},
    {"ThePluginInScriptsBelow",
     {"Airdrift_MK.ini", "ScriptHookV.dll", "scripts/Airdrift_MK.asi"},
     "",
     "Airdrift_MK.ini",
     {{KindOf<fd::PluginInScripts>(), true}}},
    // Twins beside the key file: saved after it, the player's edit is lost; before, only a note.
    {"ATwinSavedAfterTheKeyFile",
     With(kInstalled, {"Airdrift_MK.ini", "Airdrift_MK.ini.txt"}),
     "",
     "Airdrift_MK.ini",
     {kNewerTwin}},
    {"TwinsSavedBeforeAndAfter",
     With(kInstalled, {"Airdrift_MK (1).ini", "Airdrift_MK.ini", "airdrift-mk.ini"}),
     "Airdrift_MK.ini",
     "Airdrift_MK.ini",
     {kOlderTwin, kNewerTwin}},
    {"TwinGivenByNameBesideTheKeyFile",
     With(kInstalled, {"Airdrift_MK.ini", "Airdrift_MK.ini.txt"}),
     "Airdrift_MK.ini.txt",
     "Airdrift_MK.ini.txt",
     {{KindOf<fd::KeyFileBeside>(), false}}},
    {"OlderFileGivenByNameBesideTheKeyFile",
     With(kInstalled, {"keys.ini", "Airdrift_MK.ini"}),
     "keys.ini",
     "keys.ini",
     {{KindOf<fd::KeyFileBeside>(), true}}},
    {"OtherNameGivenByNameBesideAFolderByTheKeyFilesName",
     {"keys.ini", "Airdrift_MK.ini/x"},
     "keys.ini",
     "keys.ini",
     {{KindOf<fd::OtherFileName>(), true}, kNoPlugin, kNoHook}},
    {"TxtGivenByName",
     {"Airdrift_MK.ini.txt"},
     "Airdrift_MK.ini.txt",
     "Airdrift_MK.ini.txt",
     {{KindOf<fd::NamedTxt>(), false}, kNoPlugin, kNoHook}},
    {"OtherNameGivenByName",
     {"keys.ini"},
     "keys.ini",
     "keys.ini",
     {{KindOf<fd::OtherFileName>(), true}, kNoPlugin, kNoHook}},
    // Not the game's folder: where Explorer opened the zip, or where the download was unpacked.
    {"InsideTheZipsTemporaryFolder",
     {"Temp1_Airdrift_MK-1.1.0.zip/Airdrift_MK.ini", "Temp1_Airdrift_MK-1.1.0.zip/SHA256SUMS.txt"},
     "Temp1_Airdrift_MK-1.1.0.zip",
     "Temp1_Airdrift_MK-1.1.0.zip/Airdrift_MK.ini",
     {{KindOf<fd::InsideZip>(), false}}},
    {"TheUnpackedDownload",
     {"Airdrift_MK.asi", "Airdrift_MK.ini", "Airdrift_MK-README.txt", "SHA256SUMS.txt"},
     "",
     "Airdrift_MK.ini",
     {{KindOf<fd::DownloadFolder>(), false}}},
    {"TheDownloadsFilesInTheGamesFolder",
     With(kInstalled, {"Airdrift_MK.ini", "Airdrift_MK-README.txt", "SHA256SUMS.txt"}),
     "",
     "Airdrift_MK.ini",
     {}},
    // No key file: what stands instead, the one saved last first.
    {"OnlyATxtFile",
     {"Airdrift_MK.ini.txt"},
     "",
     "",
     {},
     Misplaced::kTwins,
     {"Airdrift_MK.ini.txt"}},
    {"OnlyAnIniNamedTxt", {"Airdrift_MK.txt"}, "", "", {}, Misplaced::kTwins, {"Airdrift_MK.txt"}},
    {"OtherLetterCase", {"airdrift_mk.INI"}, "", "", {}, Misplaced::kTwins, {"airdrift_mk.INI"}},
    {"NearMisses",
     {"Airdrift_MK.ini.ini", "Airdrift_MK (1).ini", "Airdrift_MK - Copy.ini", "Airdrift-MK.ini"},
     "",
     "",
     {},
     Misplaced::kTwins,
     {"Airdrift-MK.ini", "Airdrift_MK - Copy.ini", "Airdrift_MK (1).ini"}},
    {"NoNearMisses",
     {"Airdrift_MK.asi", "Airdrift_MK-README.txt", "Airdrift_MKII.ini", "Airdrift_MK (a).ini"},
     "",
     "",
     {}},
    {"OnlyInScripts",
     {"scripts/Airdrift_MK.ini"},
     "",
     "",
     {},
     Misplaced::kInScripts,
     {"scripts/Airdrift_MK.ini"}},
    {"NothingAtAll", {"x"}, "", "", {}, Misplaced::kNothing, {}},
};

void Make(const fs::path& folder, const std::vector<std::string>& files) {
  const auto start = fs::file_time_type::clock::now() - std::chrono::hours(1);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const fs::path file = folder / files[i];
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "";
    fs::last_write_time(file, start + std::chrono::minutes(i));
  }
}

class KeyFilePlaceFinds : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(KeyFilePlaceFinds, TheFileOrWhatStandsInstead) {
  const PlaceCase& c = GetParam();
  const test::PrivateFolder folder(std::string("place-") + c.name);
  Make(folder.path(), c.files);
  const KeyFilePlace place = FindKeyFile(folder.path() / c.given);
  if (c.checked.empty()) {
    EXPECT_FALSE(place.file) << place.file->string();
    EXPECT_EQ(place.missing.folder, folder.path());
    EXPECT_EQ(place.missing.misplaced, c.misplaced);
    if (c.misplaced == Misplaced::kInScripts) {
      EXPECT_EQ(place.missing.found, folder.path() / c.found.front());
    } else {
      EXPECT_EQ(place.missing.twins, c.found);
      EXPECT_TRUE(place.missing.twinSavedLastIsSure || c.found.empty());
    }
    return;
  }
  ASSERT_TRUE(place.file);
  EXPECT_EQ(*place.file, folder.path() / c.checked);
  EXPECT_FALSE(place.notAFile);
  std::vector<Told> told;
  for (const Finding& finding : place.findings) {
    EXPECT_EQ(finding.line, 0u);  // about the file and its folder, never a line
    told.push_back({finding.facts.index(), IsNote(finding)});
    if (const auto* scripts = As<fd::InScripts>(finding)) {
      EXPECT_EQ(scripts->mainFolder, folder.path());
    }
  }
  EXPECT_EQ(told, c.told) << test::Said(place.findings);
}

INSTANTIATE_TEST_SUITE_P(Folders, KeyFilePlaceFinds, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Files that are twins of the key file are named, at most kTwinsTold of them.
TEST(KeyFilePlace, TellsOfAFewTwinsOnly) {
  const test::PrivateFolder folder("place-many-twins");
  std::vector<std::string> files = kInstalled;
  for (std::size_t i = 0; i <= kTwinsTold; ++i) {
    files.push_back("Airdrift_MK (" + std::to_string(i + 1) + ").ini");
  }
  files.push_back("Airdrift_MK.ini");
  Make(folder.path(), files);
  const KeyFilePlace place = FindKeyFile(folder.path());
  EXPECT_EQ(place.findings.size(), kTwinsTold) << test::Said(place.findings);
  // With no key file, which was saved last is sure only where one was saved after the others.
  fs::remove(folder.path() / "Airdrift_MK.ini");
  const auto time = fs::last_write_time(folder.path() / "Airdrift_MK (1).ini");
  for (std::size_t i = 0; i <= kTwinsTold; ++i) {
    fs::last_write_time(folder.path() / ("Airdrift_MK (" + std::to_string(i + 1) + ").ini"), time);
  }
  const KeyFilePlace missing = FindKeyFile(folder.path());
  EXPECT_EQ(missing.missing.twins.size(), kTwinsTold);
  EXPECT_FALSE(missing.missing.twinSavedLastIsSure);
}

// The file checked is the one the system opens: ".." after a link leads out of the folder the
// link points to, not back to where the link stands. The key file itself keeps its name, a link
// or not.
TEST(KeyFilePlace, ResolvesAPathAsTheSystemDoes) {
  const test::PrivateFolder folder("place-resolved");
  fs::create_directories(folder.path() / "A/B");
  Make(folder.path(), {"Airdrift_MK.ini", "A/Airdrift_MK.ini"});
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
    const KeyFilePlace place = FindKeyFile(folder.path() / given);
    ASSERT_TRUE(place.file) << given;
    EXPECT_EQ(*place.file, folder.path() / checked) << given;
  }
}

// What stands by the key file's name and is no file is named for what it is, before any read: a
// pipe would keep the check waiting.
TEST(KeyFilePlace, NamesWhatIsNoFile) {
  const test::PrivateFolder folder("place-not-a-file");
  fs::create_directories(folder.path() / "game/Airdrift_MK.ini");
  fs::create_directories(folder.path() / "pipe");
  ASSERT_EQ(::mkfifo((folder.path() / "pipe/Airdrift_MK.ini").c_str(), 0600), 0);
  const struct {
    fs::path given;
    fs::path checked;
    NotAFile what;
  } cases[] = {{folder.path() / "game", folder.path() / "game/Airdrift_MK.ini", NotAFile::kFolder},
               {folder.path() / "game/Airdrift_MK.ini", folder.path() / "game/Airdrift_MK.ini",
                NotAFile::kFolder},
               {folder.path() / "pipe", folder.path() / "pipe/Airdrift_MK.ini", NotAFile::kPipe},
               {folder.path() / "pipe/Airdrift_MK.ini", folder.path() / "pipe/Airdrift_MK.ini",
                NotAFile::kPipe},
               {"/dev/null", "/dev/null", NotAFile::kDevice}};
  for (const auto& [given, checked, what] : cases) {
    const KeyFilePlace place = FindKeyFile(given);
    ASSERT_TRUE(place.file) << given;
    EXPECT_EQ(*place.file, checked);
    EXPECT_EQ(place.notAFile, what) << given;
  }
}

// Whatever stands by the key file's name is the file to check, even a link to nothing: opening it
// says why it cannot be read, and for a link to nothing, where the link leads.
TEST(KeyFilePlace, TakesALinkToNothingAsTheFileAndSaysWhereItLeads) {
  const test::PrivateFolder folder("place-link");
  fs::create_symlink("gone.ini", folder.path() / "Airdrift_MK.ini");
  const KeyFilePlace place = FindKeyFile(folder.path());
  ASSERT_TRUE(place.file);
  EXPECT_EQ(*place.file, folder.path() / "Airdrift_MK.ini");
  const CannotOpen why = WhyNotOpened(*place.file, ENOENT);
  EXPECT_EQ(why.error, ENOENT);
  EXPECT_EQ(why.missingTarget, fs::path("gone.ini"));
  // A file that is there but cannot be read has only the system's reason.
  std::ofstream(folder.path() / "locked.ini") << "";
  EXPECT_EQ(WhyNotOpened(folder.path() / "locked.ini", EACCES).missingTarget, std::nullopt);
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
      {"Airdrift_MK.asi", "MZ\x90\0\3"sv, FileKind::kPlugin},
      {"Other.ASI", "MZP\0\2"sv, FileKind::kPlugin},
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

}  // namespace
}  // namespace airdrift::tools
