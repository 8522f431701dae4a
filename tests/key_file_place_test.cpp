// What airdrift-ini finds in a game folder: the file to check, or what stands there instead of it,
// and what the file's name and folder tell; and why a file could not be opened. Facts only: the
// words are the renderer's.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <vector>

#include "finding_helpers.h"
#include "test_files.h"
#include "tools/airdrift-ini/key_file_place.h"

namespace airdrift::tools {
namespace {

namespace fs = std::filesystem;
using test::KindOf;
namespace fd = finding;

struct PlaceCase {
  const char* name;
  std::vector<std::string> files;  // made empty, relative to the folder
  std::string given;               // relative to the folder; empty: the folder itself
  std::string checked;             // the file to check, relative to the folder; empty: none
  std::vector<std::size_t> kinds;  // what the file's name and folder tell, in order
  Misplaced misplaced = Misplaced::kNothing;  // when there is no file to check
  std::string found = {};                     // and what stands there instead
};

void PrintTo(const PlaceCase& c, std::ostream* out) { *out << c.name; }

const std::size_t kNoPlugin = KindOf<fd::PluginMissing>();
const std::size_t kNoHook = KindOf<fd::HookMissing>();

const PlaceCase kPlaceCases[] = {
    {"BesideThePlugin",
     {"Airdrift_MK.ini", "Airdrift_MK.asi", "ScriptHookV.dll"},
     "",
     "Airdrift_MK.ini",
     {}},
    {"AloneInItsFolder", {"Airdrift_MK.ini"}, "", "Airdrift_MK.ini", {kNoPlugin, kNoHook}},
    {"ACopyInScriptsToo",
     {"Airdrift_MK.ini", "Airdrift_MK.asi", "ScriptHookV.dll", "scripts/Airdrift_MK.ini"},
     "",
     "Airdrift_MK.ini",
     {KindOf<fd::ScriptsCopyIgnored>()}},
    {"GivenInsideScripts",
     {"scripts/Airdrift_MK.ini", "scripts/Airdrift_MK.asi"},
     "scripts",
     "scripts/Airdrift_MK.ini",
     {KindOf<fd::InScripts>()}},
    // A main folder that happens to be named "scripts" holds the script hook.
    {"AMainFolderNamedScripts",
     {"scripts/Airdrift_MK.ini", "scripts/Airdrift_MK.asi", "scripts/ScriptHookV.dll"},
     "scripts",
     "scripts/Airdrift_MK.ini",
     {}},
    {"TxtGivenByName",
     {"Airdrift_MK.ini.txt"},
     "Airdrift_MK.ini.txt",
     "Airdrift_MK.ini.txt",
     {KindOf<fd::NamedTxt>(), kNoPlugin, kNoHook}},
    {"OtherNameGivenByName",
     {"keys.ini"},
     "keys.ini",
     "keys.ini",
     {KindOf<fd::OtherFileName>(), kNoPlugin, kNoHook}},
    {"OnlyATxtFile",
     {"Airdrift_MK.ini.txt"},
     "",
     "",
     {},
     Misplaced::kNamedTxt,
     "Airdrift_MK.ini.txt"},
    {"OnlyAnIniNamedTxt", {"Airdrift_MK.txt"}, "", "", {}, Misplaced::kNamedTxt, "Airdrift_MK.txt"},
    {"OtherLetterCase", {"airdrift_mk.INI"}, "", "", {}, Misplaced::kOtherCase, "airdrift_mk.INI"},
    {"OnlyInScripts",
     {"scripts/Airdrift_MK.ini"},
     "",
     "",
     {},
     Misplaced::kInScripts,
     "scripts/Airdrift_MK.ini"},
    {"NothingAtAll", {"x"}, "", "", {}, Misplaced::kNothing, ""},
};

class KeyFilePlaceFinds : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(KeyFilePlaceFinds, TheFileOrWhatStandsInstead) {
  const PlaceCase& c = GetParam();
  const test::PrivateFolder folder(std::string("place-") + c.name);
  for (const std::string& name : c.files) {
    fs::create_directories((folder.path() / name).parent_path());
    std::ofstream(folder.path() / name, std::ios::binary) << "";
  }
  const KeyFilePlace place = FindKeyFile(folder.path() / c.given);
  if (c.checked.empty()) {
    EXPECT_FALSE(place.file) << place.file->string();
    EXPECT_EQ(place.missing.folder, folder.path());
    EXPECT_EQ(place.missing.misplaced, c.misplaced);
    EXPECT_EQ(place.missing.found, c.found.empty() ? fs::path() : folder.path() / c.found);
    return;
  }
  ASSERT_TRUE(place.file);
  EXPECT_EQ(*place.file, folder.path() / c.checked);
  std::vector<std::size_t> kinds;
  for (const Finding& finding : place.findings) kinds.push_back(finding.facts.index());
  EXPECT_EQ(kinds, c.kinds) << test::Said(place.findings);
  for (const Finding& finding : place.findings) {
    // About the file and its folder, never a line; only a file out of the main folder is a problem.
    EXPECT_EQ(finding.line, 0u);
    const bool problem = As<fd::InScripts>(finding) || As<fd::NamedTxt>(finding);
    EXPECT_EQ(IsNote(finding), !problem) << test::Said({finding});
    if (const auto* scripts = As<fd::InScripts>(finding)) {
      EXPECT_EQ(scripts->mainFolder, folder.path());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Folders, KeyFilePlaceFinds, ::testing::ValuesIn(kPlaceCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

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

}  // namespace
}  // namespace airdrift::tools
