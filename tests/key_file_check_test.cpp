// airdrift-ini's table is the plug-in's record, byte for byte, for any file: the files that once
// made them disagree (byte-order marks before plain text, UTF-16 in part), and every fixture. And
// what the check says of how a file was saved, and of its size.
#include <gtest/gtest.h>

#include <cctype>
#include <sstream>
#include <type_traits>
#include <vector>

#include "key_binding_helpers.h"
#include "sim/key_file_folder.h"
#include "test_files.h"
#include "tools/key_binding_report.h"

namespace airdrift::tools {
namespace {

using test::AllSet;
using test::Fields;

static_assert(!std::is_copy_constructible_v<KeyFileCheck> &&
                  !std::is_copy_assignable_v<KeyFileCheck>,
              "a check's parser hands its lines to the check by a pointer");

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

// The report's table as the record it shows: a key "not set" keeps the record's value.
std::vector<std::int32_t> TableOf(const std::string& report, plugin::KeyBindings record) {
  std::istringstream lines(report);
  std::string line;
  for (const plugin::KeyEntry& entry : plugin::kKeys) {
    std::getline(lines, line);
    EXPECT_TRUE(line.starts_with(entry.name)) << line;
    const std::string shown = line.substr(16);
    if (!shown.starts_with("not set")) record.*entry.field = std::stoi(shown);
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

  std::string report;
  ExplainKeyBindings(bytes, report);
  EXPECT_EQ(TableOf(report, AllSet()), Fields(parsed)) << report;

  // Byte by byte, as the check's own answer.
  KeyFileCheck check;
  for (char byte : bytes) {
    const auto value = static_cast<unsigned char>(byte);
    check.Feed(std::span(&value, 1));
  }
  std::string again;
  check.Finish(again);
  EXPECT_EQ(again, report);
  plugin::KeyBindings fed = AllSet();
  for (std::size_t key = 0; key < plugin::kKeyCount; ++key) {
    if (const auto code = check.Code(key)) fed.*plugin::kKeys[key].field = *code;
  }
  EXPECT_EQ(Fields(fed), Fields(parsed));
}

INSTANTIATE_TEST_SUITE_P(Files, KeyFileCheckTable, ::testing::ValuesIn(Files()),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

// What the report says of how a file was saved and how large it is.
struct SaidCase {
  const char* name;
  std::string file;
  std::vector<std::string> must;
  std::vector<std::string> mustNot;
};

void PrintTo(const SaidCase& c, std::ostream* out) { *out << c.name; }

const SaidCase kSaidCases[] = {
    {"LittleEndianMarkBeforePlainText",
     "\xFF\xFE"
     "bEnableDisable: 117\n",
     {"bEnableDisable  117 (F6)\n",
      "line 1: note: the file starts with a UTF-16 byte-order mark (FF FE), though its text is not "
      "UTF-16; the plug-in reads it as part of the first line, which does no harm here"},
     {"saved as UTF-16", "finds no key name"}},
    {"BigEndianMarkBeforePlainText",
     "\xFE\xFF"
     "bEnableDisable: 117\n",
     {"bEnableDisable  117 (F6)\n", "a UTF-16 byte-order mark (FE FF)"},
     {"saved as UTF-16"}},
    {"MarkWhereTheFirstLinesNumberIsLookedFor",
     "\xFF\xFE"
     "120 bEnableDisable\r\n",
     {"line 1: the file starts with a UTF-16 byte-order mark (FF FE), and this first line has no "
      "colon"},
     {"does no harm"}},
    {"ZeroPairsBeforePlainText",
     Pairs(24) + "bEnableDisable: 117\n",
     {"bEnableDisable  117 (F6)\n"},
     {"UTF-16", "byte-order mark"}},
    {"Utf16ThenAnAppendedLine",
     Utf16(kWorking) + "bBackward: 83\n",
     {"bBackward       83 (S)\n",
      "lines 1 to " + std::to_string(plugin::kKeyCount) +
          " are saved as UTF-16 (Notepad's \"Unicode\"), where the plug-in finds no key "
          "name: it reads only line " +
          std::to_string(plugin::kKeyCount + 1) + ".",
      "Verdict: 1 problem found"},
     {"the file is saved as UTF-16", "not set by any line", "CR alone", "byte-order mark"}},
    {"PlainLineThenUtf16",
     "bForward: 87\r\n" + Utf16("bForward: 1\r\nbBackward: 2\r\n", false, false),
     {"lines 2 to 4 are saved as UTF-16", "it reads only line 1.", "bForward        87 (W)\n"},
     {"is not set by any line, so there is no key for slowing down"}},
    {"Utf16ApartFromTwoPlainLines",
     "bForward: 87\n" + Utf16("bForward: 1\r\n", false, false) + "\nbYewLeft: 65\n",
     {"lines 2 and 3 are saved as UTF-16", "it reads only 2 lines from line 1 to line 4."},
     {}},
    {"WholeFileInUtf16BigEndian",
     Utf16(kWorking, true),
     {"the file is saved as UTF-16 (Notepad's \"Unicode\"): the plug-in finds no key name in it",
      "Verdict: 1 problem found"},
     {"line 1", "not set by any line", "byte-order mark"}},
    // A heading saved as UTF-16 names no key: the plug-in would find none there anyway.
    {"Utf16HeadingHidesNoName",
     Utf16("[keys]\r\n") + "\n" + kWorking,
     {"This file is fine"},
     {"UTF-16", "CR alone"}},
    {"SizeJustBelowTheReadLimitIsNotRoundedDown",
     kWorking + std::string(4194300 - kWorking.size(), ' '),
     {"the file is 4 MiB."},
     {"3 MiB", "more than"}},
    {"SizeJustOverTheLargeFileLimitReadsAsOverIt",
     kWorking + std::string(65537 - kWorking.size(), ' '),
     {"the file is 65 KiB."},
     {"64 KiB"}},
};

class KeyFileCheckSays : public ::testing::TestWithParam<SaidCase> {};

TEST_P(KeyFileCheckSays, WhatTheBytesTellOfTheFile) {
  std::string report;
  ExplainKeyBindings(GetParam().file, report);
  report = test::Unwrapped(report);
  for (const std::string& phrase : GetParam().must) {
    EXPECT_NE(report.find(phrase), std::string::npos) << "missing: " << phrase << "\n" << report;
  }
  for (const std::string& phrase : GetParam().mustNot) {
    EXPECT_EQ(report.find(phrase), std::string::npos) << "unwanted: " << phrase << "\n" << report;
  }
}

INSTANTIATE_TEST_SUITE_P(Files, KeyFileCheckSays, ::testing::ValuesIn(kSaidCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace airdrift::tools
