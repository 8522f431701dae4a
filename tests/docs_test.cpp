// The docs say what the code holds. Their generated parts must be as the generator makes them
// (scripts/update-docs), and their hand-written rest must not restate a fact the code holds in a
// way that can go stale unseen. Each failure names the doc.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "test_files.h"
#include "tools/airdrift-docs/doc_regions.h"
#include "tools/airdrift-docs/plain_text.h"
#include "tools/airdrift-ini/virtual_keys.h"

namespace airdrift::test {
namespace {

using docs::Doc;
using docs::Filled;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

const Doc& DocAt(std::string_view path) {
  for (const Doc& doc : docs::kDocs) {
    if (doc.path == path) return doc;
  }
  ADD_FAILURE() << path << " is not in kDocs";
  return docs::kDocs[0];
}

// The doc's hand-written lines, with their numbers.
std::vector<std::pair<std::size_t, std::string>> HandWritten(const Doc& doc,
                                                             const docs::Pieces& pieces) {
  const std::string text = ReadFile(kSource / doc.path);
  const Filled filled = docs::Fill(doc, text, pieces);
  const std::vector<std::string> lines = Lines(text);
  std::vector<std::pair<std::size_t, std::string>> handWritten;
  for (const std::size_t number : filled.handWritten) {
    if (number <= lines.size()) handWritten.emplace_back(number, lines[number - 1]);
  }
  return handWritten;
}

// How a doc's regions are found and filled, on small docs: what lies outside them stays as
// written, line ends and a byte-order mark included, and a mark that cannot be filled is named.
TEST(GeneratedDocs, FillOnlyTheirRegionsAndNameABrokenMark) {
  docs::Pieces pieces;
  pieces.text = {{"p", "made\n"}, {"guide: Made", "made\n"}};
  constexpr Doc kMarked{"a.md", docs::DocForm::kMarked, nullptr, false};
  constexpr Doc kSections{"a.txt", docs::DocForm::kSections, nullptr, true};
  struct Case {
    const char* name;
    const Doc& doc;
    std::string given;
    std::string made;
    std::string problem;  // empty: none
  };
  const Case cases[] = {
      {"MarkedRegion", kMarked,
       "a\n<!-- generated: p -->\nold\nold\n<!-- end generated: p -->\nb\n",
       "a\n<!-- generated: p -->\nmade\n<!-- end generated: p -->\nb\n", ""},
      {"CrLfKept", kMarked, "<!-- generated: p -->\r\n<!-- end generated: p -->\r\n",
       "<!-- generated: p -->\r\nmade\r\n<!-- end generated: p -->\r\n", ""},
      {"UnknownPiece", kMarked, "<!-- generated: q -->\n<!-- end generated: q -->\n",
       "<!-- generated: q -->\n<!-- end generated: q -->\n", "line 1: no piece is named q"},
      {"NoEndMark", kMarked, "x\n<!-- generated: p -->\nold\n", "x\n<!-- generated: p -->\nold\n",
       "line 2: no `<!-- end generated: p -->`"},
      {"GuideSection", kSections,
       "\xEF\xBB\xBFTitle\r\n\r\n1. Made\r\n-------\r\nold\r\nold\r\n\r\n\r\n2. Kept\r\n"
       "-------\r\nkept\r\n",
       "\xEF\xBB\xBFTitle\r\n\r\n1. Made\r\n-------\r\nmade\r\n\r\n\r\n2. Kept\r\n"
       "-------\r\nkept\r\n",
       ""},
  };
  for (const Case& each : cases) {
    const Filled filled = docs::Fill(each.doc, each.given, pieces);
    EXPECT_EQ(filled.text, each.made) << each.name;
    if (each.problem.empty()) {
      EXPECT_TRUE(filled.problems.empty()) << each.name << ": " << filled.problems.front();
    } else {
      ASSERT_EQ(filled.problems.size(), 1u) << each.name;
      EXPECT_EQ(filled.problems.front(), each.problem) << each.name;
    }
  }
}

TEST(GeneratedDocs, AreAsTheCodeMakesThem) {
  const docs::Pieces pieces = docs::MakePieces();
  EXPECT_TRUE(pieces.problems.empty()) << pieces.problems.front();
  std::set<std::string> used;
  for (const Doc& doc : docs::kDocs) {
    const std::string current = ReadFile(kSource / doc.path);
    const Filled filled = docs::Fill(doc, current, pieces);
    for (const std::string& problem : filled.problems) ADD_FAILURE() << doc.path << ": " << problem;
    used.insert(filled.used.begin(), filled.used.end());
    if (filled.text == current) continue;
    const std::vector<std::string> have = Lines(current);
    const std::vector<std::string> want = Lines(filled.text);
    std::size_t line = 0;
    while (line < have.size() && line < want.size() && have[line] == want[line]) ++line;
    ADD_FAILURE() << doc.path << " is stale: run scripts/update-docs. First difference, line "
                  << line + 1 << ":\n  has:  " << (line < have.size() ? have[line] : "(end)")
                  << "\n  made: " << (line < want.size() ? want[line] : "(end)");
  }
  for (const auto& [name, text] : pieces.text) {
    EXPECT_TRUE(used.contains(name)) << "no doc holds the generated piece " << name;
  }
}

// What the zip holds for a player opens in any Notepad and fits an 80-column window.
TEST(PlayerFiles, HaveCrLfLinesWithinEightyColumns) {
  for (const Doc& doc : docs::kDocs) {
    if (!doc.playerFile) continue;
    const std::string text = ReadFile(kSource / doc.path);
    std::size_t number = 0;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
      ++number;
      EXPECT_TRUE(line.ends_with('\r')) << doc.path << ":" << number << ": not CR LF";
      if (line.ends_with('\r')) line.pop_back();
      EXPECT_LE(docs::Columns(line), docs::kMaxColumns)
          << doc.path << ":" << number << ": " << line;
    }
  }
}

// Every code that a key sends can be looked up in the guide, alone or in a run ("146 to 150").
TEST(GuideKeyCodes, ListEveryCodeAKeyboardSends) {
  const std::string list = docs::MakePieces().text.at("guide: Key codes");
  std::set<std::size_t> listed;
  const std::regex number(R"((\d+)(?: to (\d+))?)");
  for (auto it = std::sregex_iterator(list.begin(), list.end(), number);
       it != std::sregex_iterator(); ++it) {
    const std::size_t first = std::stoul((*it)[1]);
    const std::size_t last = (*it)[2].matched ? std::stoul((*it)[2]) : first;
    for (std::size_t code = first; code <= last && code < 1000; ++code) listed.insert(code);
  }
  for (std::size_t code = 0; code < tools::kKeyCodes.size(); ++code) {
    const tools::KeyReach reach = tools::kKeyCodes[code].reach;
    if (reach == tools::KeyReach::kNoKey || reach == tools::KeyReach::kMouse) continue;
    EXPECT_TRUE(listed.contains(code))
        << "package/Airdrift_MK-README.txt: the guide's code list lacks " << code << " ("
        << tools::kKeyCodes[code].name << ")";
  }
}

bool IsWordByte(char byte) {
  return std::isalnum(static_cast<unsigned char>(byte)) != 0 || byte == '_';
}

// A key named with its code in brackets, "F9 (120)", anywhere a person wrote it: the code must be
// that key's.
TEST(HandWrittenDocs, NameEachKeyWithItsOwnCode) {
  const docs::Pieces pieces = docs::MakePieces();
  const std::regex bracketed(R"( \((\d{1,3})\))");
  for (const Doc& doc : docs::kDocs) {
    for (const auto& [number, line] : HandWritten(doc, pieces)) {
      for (auto it = std::sregex_iterator(line.begin(), line.end(), bracketed);
           it != std::sregex_iterator(); ++it) {
        const std::string before = line.substr(0, static_cast<std::size_t>(it->position()));
        std::string_view named;  // the longest key name that ends the text before, as a word
        for (const tools::KeyCodeRow& row : tools::kKeyCodes) {
          if (row.name.empty() || !before.ends_with(row.name) || row.name.size() <= named.size()) {
            continue;
          }
          const std::size_t start = before.size() - row.name.size();
          if (start == 0 || !IsWordByte(before[start - 1])) named = row.name;
        }
        if (named.empty()) continue;
        const std::size_t code = std::stoul((*it)[1]);
        EXPECT_EQ(tools::KeyCodeOf(static_cast<std::int64_t>(code)).name, named)
            << doc.path << ":" << number << ": " << named << " (" << code << ") in: " << line;
      }
    }
  }
}

// Timings, the on-screen messages and the function keys the player presses change with the
// code: in what a player or tester reads they stand only in generated parts.
TEST(HandWrittenDocs, LeaveTimingsMessagesAndFunctionKeysToTheGenerator) {
  const docs::Pieces pieces = docs::MakePieces();
  const std::regex fact(
      R"((\b\d+(\.\d+)? ?(ms|s|seconds?)\b)|Airdrift_MK\(|\bF([1-9]|1\d|2[0-4])\b)");
  for (const char* path :
       {"README.md", "docs/release-checklist.md", "package/Airdrift_MK-README.txt"}) {
    for (const auto& [number, line] : HandWritten(DocAt(path), pieces)) {
      std::smatch found;
      EXPECT_FALSE(std::regex_search(line, found, fact))
          << path << ":" << number << ": '" << found.str()
          << "' belongs in a generated part (tools/airdrift-docs): " << line;
    }
  }
}

// The guide's version is the project's, and the changelog has a section for it; every section
// says whether that version was checked in the game.
TEST(Versions, AgreeAcrossTheProjectTheGuideAndTheChangelog) {
  std::smatch found;
  const std::string cmake = ReadFile(kSource / "CMakeLists.txt");
  ASSERT_TRUE(std::regex_search(cmake, found, std::regex(R"(project\(Airdrift_MK VERSION (\S+))")));
  const std::string version = found[1];
  const std::string guide = ReadFile(kSource / "package/Airdrift_MK-README.txt");
  const std::regex anyVersion(R"(\b\d+\.\d+\.\d+\b)");
  for (auto it = std::sregex_iterator(guide.begin(), guide.end(), anyVersion);
       it != std::sregex_iterator(); ++it) {
    EXPECT_EQ(it->str(), version) << "package/Airdrift_MK-README.txt names version " << it->str();
  }
  const std::vector<std::string> changelog = Lines(ReadFile(kSource / "CHANGELOG.md"));
  std::vector<std::string> sections;
  std::set<std::string> checked;
  for (const std::string& line : changelog) {
    if (line.starts_with("## ")) sections.push_back(line.substr(3));
    if (line.starts_with("Checked in the game: ") && !sections.empty()) {
      checked.insert(sections.back());
    }
  }
  ASSERT_FALSE(sections.empty());
  EXPECT_EQ(sections.front(), version) << "CHANGELOG.md's newest section";
  for (const std::string& section : sections) {
    EXPECT_TRUE(checked.contains(section))
        << "CHANGELOG.md: " << section << " has no line 'Checked in the game: ...'";
  }
}

}  // namespace
}  // namespace airdrift::test
