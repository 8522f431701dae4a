// What airdrift-ini says about a key file's bytes: the exit status, and phrases that must or must
// not appear in its report.
#include <gtest/gtest.h>

#include <vector>

#include "key_binding_helpers.h"
#include "test_files.h"
#include "tools/key_binding_report.h"

namespace airdrift::tools {
namespace {

struct ReportCase {
  const char* name;
  std::string file;
  int status;
  std::vector<std::string> must;
  std::vector<std::string> mustNot;
};

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

// Each key's line in the shipped file, in table order, so a case can replace or drop one of them.
std::vector<std::string> ShippedLines() {
  std::vector<std::string> lines;
  for (const plugin::KeyEntry& entry : plugin::kKeys) {
    lines.push_back(std::string(entry.name) + ": " + std::to_string(entry.shippedCode));
  }
  return lines;
}
const std::vector<std::string> kShippedLines = ShippedLines();

std::string Lines(const std::vector<std::string>& lines, const std::string& end = "\r\n") {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The shipped keys with the line of `key` replaced (an empty text leaves the line empty).
std::string With(std::string_view key, const std::string& line) {
  std::vector<std::string> lines = kShippedLines;
  lines[static_cast<std::size_t>(test::KeyNamed(key))] = line;
  return Lines(lines);
}

// The number of the line `n` lines after the shipped keys' lines.
std::size_t AfterTheKeys(std::size_t n) { return plugin::kKeyCount + n; }
// How the report begins a finding on line `line`, and on the line of `key` in the shipped keys.
std::string At(std::size_t line) { return "line " + std::to_string(line) + ": "; }
std::string At(std::string_view key) {
  return At(static_cast<std::size_t>(test::KeyNamed(key)) + 1);
}

const std::string kWorking = Lines(kShippedLines);

std::string Utf16(const std::string& text, bool mark) {
  std::string wide = mark ? "\xFF\xFE" : "";
  for (char c : text) wide += std::string{c, '\0'};
  return wide;
}

const std::string kFine = "This file is fine";

std::size_t RequiredKeys() {
  std::size_t required = 0;
  for (const plugin::KeyEntry& entry : plugin::kKeys) {
    required += entry.need == plugin::KeyNeed::kRequired ? 1 : 0;
  }
  return required;
}
const std::string kProblem = "found above";

const ReportCase kCases[] = {
    {"Working", "Keys for flight\r\n" + kWorking, kBindingsFine, {kFine, "Num Lock on"}, {"line"}},
    // One key on the number pad is "it", not "they".
    {"OneKeyOnTheNumberPad",
     Lines({"bEnableDisable: 120", "bForward: 105"}),
     kBindingsFine,
     {"1 key is on the number pad: it works only with Num Lock on"},
     {"they work"}},
    // Blank lines, CR LF ones too, are no lines at all: nothing is said of them.
    {"BlankCrLfLines", "\r\n" + kWorking + "\r\n\r\n", kBindingsFine, {kFine}, {"line"}},
    {"HexadecimalReadsAsZero",
     With("bYewLeft", "bYewLeft: 0x64"),
     kBindingsHaveFindings,
     {At("bYewLeft") + "the number stops at 'x'",
      "reads bYewLeft as 0 and there is no key for turning left", "hexadecimal is not read",
      "bYewLeft: 100", "bYewLeft        0 (no key sends it)\n", kProblem},
     {kFine, "no keyboard key sends this code"}},
    {"LetterOInsteadOfZero",
     With("bForward", "bForward: 1O5"),
     kBindingsHaveFindings,
     {"stops at 'O'", "bForward: 105 (with a zero for the letter O)", "mouse button",
      "no key for speeding up"},
     {kFine}},
    {"NumberCutByAComma",
     With("bForward", "bForward: 1,05"),
     kBindingsHaveFindings,
     {"stops at ','", "decimal digits only"},
     {kFine}},
    {"NumberRightBeforeText",
     With("bForward", "bForward: 105#Num 9"),
     kBindingsHaveFindings,
     {"stops at '#'"},
     {kFine, "no key for"}},
    // The plug-in reads "1 05" as 1: the digits after the blank are ignored.
    {"NumberSplitByABlank",
     With("bForward", "bForward: 1 05"),
     kBindingsHaveFindings,
     {"the number stops at a space, so the plug-in reads bForward as 1",
      "bForward: 105 (one number, with no space in it)"},
     {kFine}},
    {"NumberSplitByATab",
     With("bBackward", "bBackward: 9\t9 ; Num 3"),
     kBindingsHaveFindings,
     {"the number stops at a tab, so the plug-in reads bBackward as 9 (Tab)",
      "bBackward: 99 (one number"},
     {kFine}},
    // A remark that starts with a digit is no second half of the number.
    {"NumberThenARemarkWithADigit",
     With("bForward", "bForward: 105 2nd choice"),
     kBindingsFine,
     {kFine},
     {"stops at"}},
    {"NumberThenBlankIsFine",
     With("bForward", "bForward: 105  Num 9"),
     kBindingsFine,
     {kFine},
     {"stops at"}},
    {"CodeZero",
     With("bBackward", "bBackward: 0"),
     kBindingsHaveFindings,
     {"no keyboard key sends this code", "bBackward: 99 for Num 3"},
     {kFine}},
    {"MouseButtons",
     With("bPitchForward", "bPitchForward: 5"),
     kBindingsHaveFindings,
     {"bPitchForward: 5 (mouse side button 1) is a mouse button"},
     {kFine}},
    {"UnassignedCode",
     With("bHandBrake", "bHandBrake: 7"),
     kBindingsHaveFindings,
     {"no keyboard key sends this code"},
     {kFine}},
    {"CodeOutOfTheTable",
     With("bHandBrake", "bHandBrake: 300"),
     kBindingsHaveFindings,
     {"only codes 0 to 254 can be held"},
     {kFine}},
    {"ForwardAndBackwardTogether",
     With("bBackward", "bBackward: 105"),
     kBindingsHaveFindings,
     {"bForward and bBackward both use 105 (Num 9)", "steps cancel"},
     {kFine}},
    {"YawLeftAndRightTogether",
     With("bYewRight", "bYewRight: 100"),
     kBindingsHaveFindings,
     {"left and right turns cancel"},
     {kFine}},
    {"ToggleAndAControlTogether",
     With("bPitchBack", "bPitchBack: 120"),
     kBindingsHaveFindings,
     {"the toggle wins", "bPitchBack never acts"},
     {kFine}},
    {"HandBrakeAndSpeedTogether",
     With("bHandBrake", "bHandBrake: 105"),
     kBindingsHaveFindings,
     {"the hand brake wins"},
     {kFine}},
    {"CommentLookingLinesSetKeys",
     kWorking + "# bForward: 87\r\n; bYewLeft: 65\r\n  // bHandBrake: 32\r\n",
     kBindingsHaveFindings,
     {At(AfterTheKeys(1)) + "this line looks like a comment",
      At(AfterTheKeys(2)) + "this line looks like a comment",
      At(AfterTheKeys(3)) + "this line looks like a comment", "it sets bHandBrake: 32"},
     {kFine}},
    {"ACommentLookingLineThatALaterLineOverrides",
     "# bForward: 87\r\n" + kWorking,
     kBindingsFine,
     // The note gives the code the overridden line set, not the one that replaces it.
     {kFine, "line 1: note: bForward: 87 here is replaced by line 3"},
     {"looks like a comment"}},
    {"NearNames",
     With("bForward", "bFoward: 105") + "BPitchBack: 98\r\nbYawLeft 100\r\n",
     kBindingsHaveFindings,
     {"\"bFoward\" is not a key name", "Did you mean bForward?", "Did you mean bPitchBack?",
      "Did you mean bYewLeft?", "bForward        not set"},
     // One mistake, one piece of advice: not a second one naming another code.
     {kFine, "Add the line"}},
    {"SwappedLettersAreANearName",
     With("bForward", "bFroward: 105") + "bYewLfet: 100\r\n",
     kBindingsHaveFindings,
     {"\"bFroward\" is not a key name", "Did you mean bForward?", "Did you mean bYewLeft?"},
     {kFine}},
    {"ProseIsNotANearName",
     "Fly forward, yaw left and pitch back with the number pad\r\n" + kWorking,
     kBindingsFine,
     {kFine},
     {"Did you mean"}},
    {"ByteOrderMarkIsANote",
     "\xEF\xBB\xBF" + kWorking,
     kBindingsFine,
     {"note: the file starts with a UTF-8 byte-order mark", kFine},
     {"problem"}},
    {"ByteOrderMarkSpoilingTheFirstLine",
     "\xEF\xBB\xBF"
     "120 bEnableDisable\r\n" +
         With("bEnableDisable", ""),
     kBindingsHaveFindings,
     {"line 1: the file starts with a UTF-8 byte-order mark", "not set"},
     {kFine, "does no harm"}},
    {"Utf16WithMark",
     Utf16(kWorking, true),
     kBindingsHaveFindings,
     {"saved as UTF-16", "Verdict: 1 problem found"},
     {"CR alone", "line 1", "not set by any line", "Num Lock"}},
    {"Utf16WithoutMark",
     Utf16(kWorking, false),
     kBindingsHaveFindings,
     {"saved as UTF-16"},
     {"CR alone", "line 1"}},
    {"LoneCarriageReturns",
     Lines(kShippedLines, "\r"),
     kBindingsHaveFindings,
     {"line 1: a line ends with CR alone"},
     {kFine}},
    {"SubstituteAtTheEndIsANote",
     kWorking + "\x1A",
     kBindingsFine,
     {"note: the file ends with a 0x1A byte", kFine},
     {}},
    {"SubstituteHidingLines",
     With("bHandBrake", "") + "\x1A\r\nbHandBrake: 101\r\n",
     kBindingsHaveFindings,
     {At(AfterTheKeys(1)) + "a 0x1A byte (an old end-of-file mark) ends the file here",
      "ignores it and 19 bytes after it", "bHandBrake is not set by any line"},
     {kFine}},
    {"BrokenValues",
     kWorking + "bForward:\r\nbBackward: + 99\r\nbYewRight: 99999999999\r\n",
     kBindingsHaveFindings,
     {"nothing but blanks follows the colon", "a + or - must be followed directly by a digit",
      "far too big"},
     {kFine}},
    {"KeyNameInsteadOfCode",
     With("bForward", "bForward: w") + "bBackward: Num 3\r\n",
     kBindingsHaveFindings,
     {"Write it as bForward: 87 for W", "Write it as bBackward: 99 for Num 3"},
     {kFine, "Add the line"}},
    {"NoColon",
     With("bYewLeft", "bYewLeft = 65"),
     kBindingsHaveFindings,
     {"the line has no colon", "Write it as bYewLeft: 65 for A"},
     {kFine, "Add the line"}},
    {"TwoNamesOnALine",
     With("bHandBrake", "bHandBrake: 101 was bForward"),
     kBindingsHaveFindings,
     {"this line sets bForward, not bHandBrake"},
     {kFine}},
    {"GameFunctionKeyIsANote",
     With("bEnableDisable", "bEnableDisable: 117"),
     kBindingsFine,
     {"note: bEnableDisable: 117 (F6): in story mode the game uses", "120 (F9) is free", kFine},
     {}},
    {"SideOfShiftIsANote",
     With("bHandBrake", "bHandBrake: 160"),
     kBindingsFine,
     {"note: bHandBrake: 160 (Left Shift)", kFine},
     {}},
    // A control key left out is the player's choice; without the toggle nothing flies.
    {"AControlKeyLeftOut",
     With("bHandBrake", ""),
     kBindingsFine,
     {"note: bHandBrake is not set by any line, so there is no key for stopping the vehicle",
      "add the line bHandBrake: 101 for Num 5",
      "Verdict: 1 key left out; those set are keyboard keys and work together. This file is fine."},
     {"problem"}},
    {"TheToggleLeftOut",
     With("bEnableDisable", ""),
     kBindingsHaveFindings,
     {"bEnableDisable is not set by any line", "only leaving the vehicle switches it off",
      "Add the line bEnableDisable: 120 for F9", "Verdict: 1 problem found"},
     {kFine, "note: bEnableDisable"}},
    {"Empty",
     "",
     kBindingsHaveFindings,
     {"bEnableDisable is not set by any line", "only leaving the vehicle switches it off",
      "Add the line bEnableDisable: 120 for F9",
      "Verdict: " + std::to_string(RequiredKeys()) + " problem"},
     {kFine}},
    {"RepeatedFindingsAreCounted",
     kWorking + Lines(std::vector<std::string>(1000, "bForward: x")),
     kBindingsHaveFindings,
     {"... and 997 more lines like line " + std::to_string(AfterTheKeys(3)) +
      ", the last of them line " + std::to_string(AfterTheKeys(1000))},
     {At(AfterTheKeys(4))}},
    {"LargeFile",
     std::string(kLargeFileBytes, '\n') + kWorking,
     kBindingsHaveFindings,
     {"reads all of it again on every frame"},
     {kFine}},
};

class KeyBindingReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(KeyBindingReportTest, SaysWhatMattersAndNothingMisleading) {
  std::string report;
  EXPECT_EQ(ExplainKeyBindings(GetParam().file, report), GetParam().status) << report;
  report = airdrift::test::Unwrapped(report);
  for (const std::string& phrase : GetParam().must) {
    EXPECT_NE(report.find(phrase), std::string::npos) << "missing: " << phrase << "\n" << report;
  }
  for (const std::string& phrase : GetParam().mustNot) {
    EXPECT_EQ(report.find(phrase), std::string::npos) << "unwanted: " << phrase << "\n" << report;
  }
}

// The file arrives in pieces of any size; a line or a number split between two says the same.
TEST_P(KeyBindingReportTest, ByteByByteSaysTheSame) {
  std::string whole;
  ExplainKeyBindings(GetParam().file, whole);
  KeyFileCheck check;
  for (char byte : GetParam().file) {
    const auto value = static_cast<unsigned char>(byte);
    check.Feed(std::span(&value, 1));
  }
  std::string pieces;
  check.Finish(pieces);
  EXPECT_EQ(pieces, whole);
}

// Up to the read limit the file is read whole and its size told as it is; one byte more, and the
// report says it stopped there.
TEST(KeyBindingReport, ReadsAFileOfExactlyTheReadLimitWhole) {
  const std::string file = kWorking + std::string(kReadLimitBytes - kWorking.size(), ' ');
  const auto bytes = std::span(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  KeyFileCheck check;
  EXPECT_TRUE(check.Feed(bytes));
  std::string whole;
  check.Finish(whole);
  whole = airdrift::test::Unwrapped(whole);
  EXPECT_NE(whole.find("the file is 4 MiB."), std::string::npos) << whole;
  EXPECT_EQ(whole.find("read only the first"), std::string::npos) << whole;
  EXPECT_EQ(whole.find("a line further on can change them"), std::string::npos) << whole;

  const unsigned char beyond = ' ';
  KeyFileCheck longer;
  EXPECT_TRUE(longer.Feed(bytes));
  EXPECT_FALSE(longer.Feed(std::span(&beyond, 1)));
  std::string cut;
  longer.Finish(cut);
  cut = airdrift::test::Unwrapped(cut);
  EXPECT_NE(cut.find("the file is more than 4 MiB."), std::string::npos) << cut;
  EXPECT_NE(cut.find("read only the first 4 MiB"), std::string::npos) << cut;
  // The table shows the keys as far as the check read: it says so, right under its last line.
  const std::string lastKey(plugin::kKeys.back().name);
  const std::size_t said = cut.find("\n(as the first 4 MiB of the file sets them");
  ASSERT_NE(said, std::string::npos) << cut;
  EXPECT_EQ(cut.rfind(lastKey + " ", said), cut.rfind('\n', said - 1) + 1) << cut;
}

// The count of a kind's further findings follows the last one shown, before what concerns the
// file as a whole.
TEST(KeyBindingReport, CountsTheRestOfAKindRightAfterItsLastShownFinding) {
  std::string report;
  ExplainKeyBindings(kWorking + Lines(std::vector<std::string>(10, "bForward: x")), report);
  report = airdrift::test::Unwrapped(report);
  const std::size_t lastShown = report.find(At(AfterTheKeys(3)));
  const std::size_t more = report.find("... and 7 more lines like line");
  const std::size_t numLock = report.find("Num Lock");
  ASSERT_NE(lastShown, std::string::npos) << report;
  ASSERT_NE(more, std::string::npos) << report;
  ASSERT_NE(numLock, std::string::npos) << report;
  EXPECT_LT(lastShown, more) << report;
  EXPECT_LT(more, numLock) << report;
}

// The line that the read limit cuts is read whole in the game: the check says nothing of its
// first part, and does not apply it.
TEST(KeyBindingReport, SaysNothingOfTheLineTheReadLimitCuts) {
  const std::string head = "bEnableDisable: 120\r\n";
  const std::string cutLine = "bForward: 105\r\n";
  std::string file = head + std::string(kReadLimitBytes - head.size() - 11, ' ') + "\r\n";
  file += cutLine;  // the limit falls after "bForward:"
  std::string report;
  ExplainKeyBindings(file, report);
  report = airdrift::test::Unwrapped(report);
  EXPECT_EQ(report.find("bForward is not set by this line"), std::string::npos) << report;
  EXPECT_NE(report.find("bForward        not set"), std::string::npos) << report;
  EXPECT_NE(report.find("a line further on can change them"), std::string::npos) << report;
}

INSTANTIATE_TEST_SUITE_P(Files, KeyBindingReportTest, ::testing::ValuesIn(kCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace airdrift::tools
