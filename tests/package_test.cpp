// The player's package as shipped: what its own texts say of it must follow the lists in the code
// (plugin/package_files.def, plugin/input/taken_keys.h), and a text that did not follow is named.
#include <gtest/gtest.h>

#include <string>

#include "input/taken_keys.h"
#include "package_files.h"
#include "test_files.h"
#include "tools/airdrift-ini/virtual_keys.h"

namespace airdrift::test {
namespace {

using package::PackageFile;

// Where the build takes each file of the source tree from.
struct Copied {
  PackageFile file;
  const char* source;
};
constexpr Copied kCopied[] = {
#define AIRDRIFT_PACKAGE_COPIED(Name, name, source) {PackageFile::k##Name, source},
#include "package_files.def"
};

std::string SourceOf(PackageFile file) {
  for (const Copied& copied : kCopied) {
    if (copied.file == file) return copied.source;
  }
  ADD_FAILURE() << "not copied from the source tree: " << package::PackageFileName(file);
  return "";
}

// The text with each run of blanks and line ends made one space, as wrapped prose reads.
std::string Flowing(const std::string& text) {
  std::string flowing;
  for (const char c : text) {
    const bool blank = c == ' ' || c == '\t' || c == '\r' || c == '\n';
    if (!blank) {
      flowing += c;
    } else if (!flowing.empty() && flowing.back() != ' ') {
      flowing += ' ';
    }
  }
  return flowing;
}

// Both say why the toggle is where it is: which keys story mode takes, and what for.
TEST(ShippedProse, NamesEachKeyStoryModeTakesAndWhatTakesIt) {
  for (const PackageFile file : {PackageFile::kKeyFile, PackageFile::kGuide}) {
    const std::string source = SourceOf(file);
    const std::string text = Flowing(ReadFile(kSource / source));
    for (const plugin::TakenKeys& taken : plugin::kTakenKeys) {
      std::string keys = tools::VirtualKeyName(taken.first);
      if (taken.last != taken.first) keys += " to " + tools::VirtualKeyName(taken.last);
      EXPECT_NE(text.find(keys), std::string::npos)
          << source << " does not name " << keys << ", which the " << taken.use << " takes";
      EXPECT_NE(text.find(taken.use), std::string::npos)
          << source << " does not say that the " << taken.use << " takes " << keys;
    }
  }
}

// The guide is where a player reads what each other file of the zip is for.
TEST(ShippedProse, TheGuideNamesEveryOtherFileOfThePackage) {
  const std::string source = SourceOf(PackageFile::kGuide);
  const std::string guide = ReadFile(kSource / source);
  for (const std::string_view name : package::kPackageFileNames) {
    if (name == package::PackageFileName(PackageFile::kGuide)) continue;
    EXPECT_NE(guide.find(name), std::string::npos) << source << " does not name " << name;
  }
}

}  // namespace
}  // namespace airdrift::test
