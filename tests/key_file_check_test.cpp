// airdrift-ini's table is the plug-in's record, byte for byte, for any file: the files that once
// made them disagree (byte-order marks before plain text, UTF-16 in part), and every fixture. And
// what the check finds of how a file was saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <type_traits>
#include <vector>

#include "finding_helpers.h"
#include "key_binding_helpers.h"
#include "sim/key_file_folder.h"
#include "test_files.h"
#include "tools/airdrift-ini/key_binding_report.h"
#include "tools/airdrift-ini/key_binding_texts.h"

namespace airdrift::tools {
namespace {

using test::AllSet;
using test::Fields;
using test::KeyNamed;

static_assert(!std::is_copy_constructible_v<KeyFileCheck> &&
                  !std::is_copy_assignable_v<KeyFileCheck>,
              "a check's parser hands its lines to the check by a pointer");

// A key is a plugin::Key wherever the check carries one: a line number, a count or a code does
// not compile where a key belongs.
template <typename Index>
concept LooksUpACode = requires(const KeyBindingReport& report, Index index) {
  report.codes[index];
};
static_assert(LooksUpACode<plugin::Key> && !LooksUpACode<std::uint64_t> &&
                  !LooksUpACode<std::size_t> && !LooksUpACode<std::int32_t>,
              "a report's codes are looked up by a key");
static_assert(std::is_constructible_v<finding::Unset, plugin::Key> &&
                  !std::is_constructible_v<finding::Unset, std::uint64_t> &&
                  !std::is_constructible_v<finding::Unset, std::int32_t>,
              "a finding names its key as a key");

// Every key on a line of its own, with its shipped code.
const std::string kWorking = [] {
  std::string lines;
  for (const plugin::KeyEntry& entry : plugin::kKeys) {
    lines += std::string(entry.name) + ": " + std::to_string(entry.shippedCode) + "\r\n";
  }
  return lines;
}();

// `text` as UTF-16 in either byte order, with or without the mark, as Notepad saves it.
std::string Utf16(const std::string& text, bool bigEndian = false, bool mark = true) {
  std::string wide = mark ? (bigEndian ? "\xFE\xFF" : "\xFF\xFE") : "";
  for (char c : text) wide += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
  return wide;
}

// `text` as UTF-32, which some editors offer, with its mark.
std::string Utf32(const std::string& text, bool bigEndian) {
  std::string wide = bigEndian ? std::string("\0\0\xFE\xFF", 4) : std::string("\xFF\xFE\0\0", 4);
  const std::string zeros(3, '\0');
  for (char c : text) wide += bigEndian ? zeros + c : c + zeros;
  return wide;
}

std::string Pairs(int count) {
  std::string pairs;
  for (int i = 0; i < count; ++i) pairs += std::string("a\0", 2);
  return pairs;
}

struct File {
  std::string name;
  std::string bytes;
};

void PrintTo(const File& file, std::ostream* out) { *out << file.name; }

std::vector<File> Files() {
  std::vector<File> files = {
      {"LittleEndianMarkThenText", "\xFF\xFE" + kWorking},
      {"BigEndianMarkThenText", "\xFE\xFF" + kWorking},
      {"ZeroPairsThenText", Pairs(24) + "bEnableDisable: 117\n" + kWorking},
      {"Utf16ThenAPlainLine", Utf16(kWorking) + "bBackward: 83\n"},
      {"Utf16WithoutAFinalLineEndThenAPlainLine",
       Utf16("bForward: 1\r\nbYewLeft: 2") + "bBackward: 83\n"},
      {"Utf16BigEndian", Utf16(kWorking, true)},
      {"Utf16WithoutMark", Utf16(kWorking, false, false)},
      {"PlainLinesThenUtf16", "bForward: 87\r\n" + Utf16(kWorking)},
      {"MarkSpoilingTheFirstLine",
       "\xFF\xFE"
       "120 bEnableDisable\r\n" +
           kWorking},
      {"LongLines",
       std::string(300, 'x') + "bForward: 87\r\n" + std::string(5000, ' ') + "bYewLeft:1"},
      {"CrLfCutByTheSubstitute",
       "bForward: 87\r\x1A"
       "bBackward: 83\n"},
      {"NegativeAndHugeCodes", "bForward: -1\nbBackward: -2147483648\nbYewLeft: 2147483648\n"},
  };
  for (const char* folder : {"fuzz/corpus", "package"}) {
    for (const auto& entry : std::filesystem::directory_iterator(test::kSource / folder)) {
      if (entry.path().extension() != ".ini") continue;
      std::string name = entry.path().stem().string();
      std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
      files.push_back({std::string(folder) == "package" ? "Shipped" : "Corpus" + name,
                       test::ReadFile(entry.path())});
    }
  }
  return files;
}

// The report's codes as the record they stand for: a key not set keeps the record's value.
std::vector<std::int32_t> TableOf(const KeyBindingReport& report, plugin::KeyBindings record) {
  for (const plugin::Key key : kEveryKey) {
    if (report.codes[key]) plugin::Field(record, key) = *report.codes[key];
  }
  return Fields(record);
}

class KeyFileCheckTable : public ::testing::TestWithParam<File> {};

TEST_P(KeyFileCheckTable, IsWhatTheLoaderStores) {
  const std::string& bytes = GetParam().bytes;
  const plugin::KeyBindings parsed = test::Apply(bytes);
  sim::KeyFileFolder folder;
  folder.Write(bytes);
  plugin::KeyBindings loaded = AllSet();
  plugin::LoadKeyBindings(loaded);
  EXPECT_EQ(Fields(loaded), Fields(parsed));

  const KeyBindingReport report = CheckKeyBindings(bytes);
  EXPECT_EQ(TableOf(report, AllSet()), Fields(parsed));

  // Byte by byte, as the check's own answer.
  KeyFileCheck check;
  for (char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    check.Feed(std::span(&value, 1));
  }
  EXPECT_EQ(check.Finish(), report);
  plugin::KeyBindings fed = AllSet();
  for (const plugin::Key key : kEveryKey) {
    if (const auto code = check.Code(key)) plugin::Field(fed, key) = *code;
  }
  EXPECT_EQ(Fields(fed), Fields(parsed));
}

INSTANTIATE_TEST_SUITE_P(Files, KeyFileCheckTable, ::testing::ValuesIn(Files()),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

// What the check finds of how a file was saved.
struct SavedCase {
  const char* name;
  std::string file;
  std::vector<Finding> must;
  std::vector<std::size_t> mustNotKinds = {};
  std::vector<Finding> mustNot = {};
  std::optional<std::int32_t> toggle = {};  // the toggle's code, when it matters
  std::int64_t problems = -1;
};

void PrintTo(const SavedCase& c, std::ostream* out) { *out << c.name; }

using test::KindOf;
namespace fd = finding;
constexpr std::uint64_t kKeyLines = plugin::kKeyCount;  // one line a key in the saved files

const SavedCase kSavedCases[] = {
    {"LittleEndianMarkBeforePlainText",
     "\xFF\xFE"
     "bEnableDisable: 117\n",
     {{1, fd::HarmlessMark{ByteOrderMark::kUtf16LittleEndian}}},
     {KindOf<fd::Utf16>()},
     {},
     117},
    {"BigEndianMarkBeforePlainText",
     "\xFE\xFF"
     "bEnableDisable: 117\n",
     {{1, fd::HarmlessMark{ByteOrderMark::kUtf16BigEndian}}},
     {KindOf<fd::Utf16>()},
     {},
     117},
    {"MarkWhereTheFirstLinesNumberIsLookedFor",
     "\xFF\xFE"
     "120 bEnableDisable\r\n",
     {{1, fd::MarkSpoilsFirstLine{KeyNamed("bEnableDisable"), ByteOrderMark::kUtf16LittleEndian,
                                  120}}},
     {KindOf<fd::HarmlessMark>()}},
    {"ZeroPairsBeforePlainText",
     Pairs(24) + "bEnableDisable: 117\n",
     {},
     {KindOf<fd::Utf16>(), KindOf<fd::HarmlessMark>(), KindOf<fd::MarkSpoilsFirstLine>()},
     {},
     117},
    // Told once, as the one problem: no key it hides is told of as unset.
    {"Utf16ThenAnAppendedLine",
     Utf16(kWorking) + "bBackward: 83\n",
     {{0, fd::Utf16{{kKeyLines, 1, kKeyLines}, {1, kKeyLines + 1, kKeyLines + 1}}}},
     {KindOf<fd::Unset>(), KindOf<fd::LoneCr>(), KindOf<fd::HarmlessMark>()},
     {},
     {},
     1},
    {"PlainLineThenUtf16",
     "bForward: 87\r\n" + Utf16("bForward: 1\r\nbBackward: 2\r\n", false, false),
     {{0, fd::Utf16{{3, 2, 4}, {1, 1, 1}}}},
     {},
     {{0, fd::Unset{KeyNamed("bBackward")}}}},
    {"Utf16ApartFromTwoPlainLines",
     "bForward: 87\n" + Utf16("bForward: 1\r\n", false, false) + "\nbYewLeft: 65\n",
     {{0, fd::Utf16{{2, 2, 3}, {2, 1, 4}}}}},
    {"WholeFileInUtf16BigEndian",
     Utf16(kWorking, true),
     {{0, fd::Utf16{{kKeyLines, 1, kKeyLines}, {}, kUtf16Bytes, true}}},
     {KindOf<fd::Unset>(), KindOf<fd::HarmlessMark>()},
     {},
     {},
     1},
    // Named as UTF-32, in either byte order, not as UTF-16 from the start of its mark.
    {"WholeFileInUtf32",
     Utf32(kWorking, false),
     {{0, fd::Utf16{{kKeyLines + 1, 1, kKeyLines + 1}, {}, kUtf32Bytes, false}}},
     {KindOf<fd::Unset>(), KindOf<fd::HarmlessMark>()},
     {},
     {},
     1},
    {"WholeFileInUtf32BigEndian",
     Utf32(kWorking, true),
     {{0, fd::Utf16{{kKeyLines, 1, kKeyLines}, {}, kUtf32Bytes, true}}},
     {KindOf<fd::Unset>(), KindOf<fd::HarmlessMark>()},
     {},
     {},
     1},
    // A heading saved as UTF-16 names no key: the plug-in would find none there anyway.
    {"Utf16HeadingHidesNoName",
     Utf16("[keys]\r\n") + "\n" + kWorking,
     {},
     {KindOf<fd::Utf16>(), KindOf<fd::LoneCr>()},
     {},
     {},
     0},
};

class KeyFileCheckFinds : public ::testing::TestWithParam<SavedCase> {};

TEST_P(KeyFileCheckFinds, WhatTheBytesTellOfTheFile) {
  const SavedCase& c = GetParam();
  const KeyBindingReport report = CheckKeyBindings(c.file);
  test::ExpectFindings(report.findings, c.must, c.mustNotKinds, c.mustNot);
  if (c.toggle) {
    EXPECT_EQ(report.codes[KeyNamed("bEnableDisable")], c.toggle);
  }
  if (c.problems >= 0) {
    EXPECT_EQ(report.problems, static_cast<std::uint64_t>(c.problems));
  }
}

INSTANTIATE_TEST_SUITE_P(Files, KeyFileCheckFinds, ::testing::ValuesIn(kSavedCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace airdrift::tools
