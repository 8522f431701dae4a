// The player's package as shipped: what its own texts say of it must follow the lists in the code
// (plugin/package_files.def, plugin/input/taken_keys.h), and a text that did not follow is named.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>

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

// The guide with the layout table's other layouts blanked. Its rows give a key by where it sits,
// then the character and code on US keyboards, then on other layouts: only the US cell is a name
// of the key-code table with its code ("; 186"); a French "; 190" is the French ';', another key.
// The other layouts begin where the header's column after "US" does.
std::string WithUsLayoutOnly(std::string guide) {
  const std::size_t header = guide.find("Where the key sits");
  const std::size_t us = guide.find(" US ", header);
  if (header == std::string::npos || us == std::string::npos) return guide;
  const std::size_t lineStart = guide.rfind('\n', header) + 1;  // npos + 1 is 0
  const std::size_t column = guide.find_first_not_of(' ', us + 3) - lineStart;
  for (std::size_t line = lineStart; line < guide.size();) {
    std::size_t end = guide.find('\n', line);
    if (end == std::string::npos) end = guide.size();
    if (end > line && guide[end - 1] == '\r') --end;
    if (end == line) break;  // the blank line after the table
    if (end - line > column) guide.erase(line + column, end - line - column);
    line = guide.find('\n', line);
    line = line == std::string::npos ? guide.size() : line + 1;
  }
  return guide;
}

// Wherever the guide gives a key's name and then its code ("Page Down 34", "F9 120"), the code is
// the key's in the checker's key-code table. A name is read as the longest one that stands there,
// so that "Page Down 34" is not read as "Down 34".
TEST(ShippedProse, TheGuideGivesEachKeyNamedWithACodeItsCode) {
  std::map<std::string_view, std::set<std::size_t>, std::greater<>> codesOf;  // longest first
  for (std::size_t code = 0; code < tools::kKeyCodes.size(); ++code) {
    if (!tools::kKeyCodes[code].name.empty()) codesOf[tools::kKeyCodes[code].name].insert(code);
  }
  const std::string source = SourceOf(PackageFile::kGuide);
  const std::string guide = WithUsLayoutOnly(ReadFile(kSource / source));
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t pairs = 0;
  for (std::size_t at = 0; at < guide.size(); ++at) {
    if (at > 0 && std::string_view(" (\n").find(guide[at - 1]) == std::string_view::npos) continue;
    std::string_view name;
    for (const auto& [candidate, codes] : codesOf) {
      if (guide.compare(at, candidate.size(), candidate) == 0 && candidate.size() > name.size()) {
        name = candidate;
      }
    }
    if (name.empty()) continue;
    std::size_t digits = at + name.size();
    while (digits < guide.size() && guide[digits] == ' ') ++digits;
    if (digits == at + name.size() || digits == guide.size() || !isDigit(guide[digits])) continue;
    std::size_t end = digits;
    while (end < guide.size() && isDigit(guide[end])) ++end;
    if (end < guide.size() && guide[end] == '-') continue;  // a range: "0-9 (top row) 48-57"
    const std::size_t code = std::stoul(guide.substr(digits, end - digits));
    ++pairs;
    EXPECT_TRUE(codesOf[name].count(code) > 0)
        << source << " gives " << name << " the code " << code << ", which is "
        << tools::VirtualKeyName(static_cast<std::int64_t>(code));
    at = end;
  }
  EXPECT_GT(pairs, 0u) << source << ": no key named with its code was found to check";
}

}  // namespace
}  // namespace airdrift::test
