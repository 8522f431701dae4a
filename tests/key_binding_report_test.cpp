// What airdrift-ini finds in a key file's bytes: the exit status, and the findings (their kinds,
// lines and facts) that must or must not be among them. The words are held by the recorded
// reports in tests/reports/ (see tools_test).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <sstream>
#include <vector>

#include "finding_helpers.h"
#include "key_binding_helpers.h"
#include "test_files.h"
#include "tools/airdrift-ini/console_text.h"
#include "tools/airdrift-ini/key_binding_report.h"
#include "tools/airdrift-ini/key_binding_texts.h"
#include "tools/airdrift-ini/key_line_text.h"

namespace airdrift::tools {
namespace {

using plugin::ValueStatus;
using test::ExpectFindings;
using test::KeyNamed;
using test::KindOf;
using test::Said;
namespace fd = finding;

// The line of `key` among the shipped keys' lines, which are in table order.
std::uint64_t LineOf(std::string_view key) { return static_cast<std::uint64_t>(KeyNamed(key)) + 1; }

struct ReportCase {
  const char* name;
  std::string file;
  int status;
  std::vector<Finding> must;                   // each among the findings, line, facts and all
  std::vector<std::size_t> mustNotKinds = {};  // no finding of these kinds
  std::vector<Finding> mustNot = {};
  std::int64_t problems = -1;  // how many, when it matters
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
  lines[static_cast<std::size_t>(KeyNamed(key))] = line;
  return Lines(lines);
}

// The shipped keys with the lines of several keys replaced.
std::string With(const std::vector<std::pair<std::string_view, std::string>>& replaced) {
  std::vector<std::string> lines = kShippedLines;
  for (const auto& [key, line] : replaced) lines[static_cast<std::size_t>(KeyNamed(key))] = line;
  return Lines(lines);
}

// The number of the line `n` lines after the shipped keys' lines.
std::uint64_t AfterTheKeys(std::uint64_t n) { return plugin::kKeyCount + n; }

const std::string kWorking = Lines(kShippedLines);

std::string Utf16(const std::string& text, bool mark) {
  std::string wide = mark ? "\xFF\xFE" : "";
  for (char c : text) wide += std::string{c, '\0'};
  return wide;
}

std::int64_t RequiredKeys() {
  std::int64_t required = 0;
  for (const plugin::KeyEntry& entry : plugin::kKeys) {
    required += entry.need == plugin::KeyNeed::kRequired ? 1 : 0;
  }
  return required;
}

// The keys whose shipped codes are on the number pad.
std::vector<plugin::Key> PadKeys() {
  std::vector<plugin::Key> keys;
  for (const plugin::Key key : kEveryKey) {
    if (KeyReachOf(plugin::Entry(key).shippedCode) == KeyReach::kNumberPad) keys.push_back(key);
  }
  return keys;
}

const ReportCase kCases[] = {
    {"Working",
     "Keys for flight\r\n" + kWorking,
     kBindingsFine,
     {{0, fd::NumberPad{PadKeys()}}},
     {},
     {},
     0},
    {"OneKeyOnTheNumberPad",
     Lines({"bEnableDisable: 120", "bForward: 105"}),
     kBindingsFine,
     {{0, fd::NumberPad{{KeyNamed("bForward")}}}}},
    // Blank lines, CR LF ones too, are no lines at all: nothing is said of them.
    {"BlankCrLfLines",
     "\r\n" + kWorking + "\r\n\r\n",
     kBindingsFine,
     {},
     {KindOf<fd::NoNameWithColon>(), KindOf<fd::LoneCr>()}},
    {"HexadecimalReadsAsZero",
     With("bYewLeft", "bYewLeft: 0x64"),
     kBindingsHaveFindings,
     {{LineOf("bYewLeft"),
       fd::NumberCut{KeyNamed("bYewLeft"), 0, 'x', {MeantFrom::kHexadecimal, "100", "64"}}}},
     // One mistake, one piece of advice: the code it reads is no finding of its own.
     {KindOf<fd::Code>()}},
    {"LetterOInsteadOfZero",
     With("bForward", "bForward: 1O5"),
     kBindingsHaveFindings,
     {{LineOf("bForward"),
       fd::NumberCut{KeyNamed("bForward"), 1, 'O', {MeantFrom::kLetterO, "105", ""}}}},
     {KindOf<fd::Code>()}},
    {"NumberCutByAComma",
     With("bForward", "bForward: 1,05"),
     kBindingsHaveFindings,
     {{LineOf("bForward"), fd::NumberCut{KeyNamed("bForward"), 1, ',', {}}}}},
    {"NumberRightBeforeText",
     With("bForward", "bForward: 105#Num 9"),
     kBindingsHaveFindings,
     {{LineOf("bForward"), fd::NumberCut{KeyNamed("bForward"), 105, '#', {}}}}},
    // The plug-in reads "1 05" as 1: the digits after the blank are ignored.
    {"NumberSplitByABlank",
     With("bForward", "bForward: 1 05"),
     kBindingsHaveFindings,
     {{LineOf("bForward"),
       fd::NumberCut{KeyNamed("bForward"), 1, ' ', {MeantFrom::kSplit, "105", ""}}}}},
    {"NumberSplitByATab",
     With("bBackward", "bBackward: 9\t9 ; Num 3"),
     kBindingsHaveFindings,
     {{LineOf("bBackward"),
       fd::NumberCut{KeyNamed("bBackward"), 9, '\t', {MeantFrom::kSplit, "99", ""}}}}},
    // A remark that starts with a digit is no second half of the number.
    {"NumberThenARemarkWithADigit",
     With("bForward", "bForward: 105 2nd choice"),
     kBindingsFine,
     {},
     {KindOf<fd::NumberCut>()}},
    {"NumberThenBlankIsFine",
     With("bForward", "bForward: 105  Num 9"),
     kBindingsFine,
     {},
     {KindOf<fd::NumberCut>()}},
    {"CodeZero",
     With("bBackward", "bBackward: 0"),
     kBindingsHaveFindings,
     {{LineOf("bBackward"), fd::Code{KeyNamed("bBackward"), 0, KeyReach::kNoKey}}}},
    {"MouseButtons",
     With("bPitchForward", "bPitchForward: 5"),
     kBindingsHaveFindings,
     {{LineOf("bPitchForward"), fd::Code{KeyNamed("bPitchForward"), 5, KeyReach::kMouse}}}},
    {"UnassignedCode",
     With("bHandBrake", "bHandBrake: 7"),
     kBindingsHaveFindings,
     {{LineOf("bHandBrake"), fd::Code{KeyNamed("bHandBrake"), 7, KeyReach::kNoKey}}}},
    {"CodeOutOfTheTable",
     With("bHandBrake", "bHandBrake: 300"),
     kBindingsHaveFindings,
     {{LineOf("bHandBrake"), fd::Code{KeyNamed("bHandBrake"), 300, KeyReach::kNoKey}}}},
    // Told at the later of the lines.
    {"ForwardAndBackwardTogether",
     With("bBackward", "bBackward: 105"),
     kBindingsHaveFindings,
     {{LineOf("bBackward"), fd::SharedCode{{KeyNamed("bForward"), KeyNamed("bBackward")}, 105}}}},
    {"YawLeftAndRightTogether",
     With("bYewRight", "bYewRight: 100"),
     kBindingsHaveFindings,
     {{LineOf("bYewRight"), fd::SharedCode{{KeyNamed("bYewLeft"), KeyNamed("bYewRight")}, 100}}}},
    {"HandBrakeAndSpeedTogether",
     With("bHandBrake", "bHandBrake: 105"),
     kBindingsHaveFindings,
     {{LineOf("bHandBrake"), fd::SharedCode{{KeyNamed("bForward"), KeyNamed("bHandBrake")}, 105}}}},
    {"SharedCodeToldAtTheLaterLineInAnyOrder",
     With("bHandBrake", "") + "bHandBrake: 101\r\nbPitchForward: 101\r\n",
     kBindingsHaveFindings,
     {{AfterTheKeys(2), fd::SharedCode{{KeyNamed("bPitchForward"), KeyNamed("bHandBrake")}, 101}}}},
    {"ToggleAndAControlTogether",
     With("bPitchBack", "bPitchBack: 120"),
     kBindingsHaveFindings,
     {{LineOf("bPitchBack"),
       fd::SharedCode{{KeyNamed("bEnableDisable"), KeyNamed("bPitchBack")}, 120}}}},
    // A code that no key sends is told of for each key, not as shared.
    {"TwoKeysOnACodeNoKeySends",
     With("bForward", "bForward: 7") + "bBackward: 7\r\n",
     kBindingsHaveFindings,
     {{LineOf("bForward"), fd::Code{KeyNamed("bForward"), 7, KeyReach::kNoKey}},
      {AfterTheKeys(1), fd::Code{KeyNamed("bBackward"), 7, KeyReach::kNoKey}}},
     {KindOf<fd::SharedCode>()}},
    {"CommentLookingLinesSetKeys",
     kWorking + "# bForward: 87\r\n; bYewLeft: 65\r\n  // bHandBrake: 32\r\n",
     kBindingsHaveFindings,
     {{AfterTheKeys(1), fd::LooksLikeComment{KeyNamed("bForward"), 87}},
      {AfterTheKeys(2), fd::LooksLikeComment{KeyNamed("bYewLeft"), 65}},
      {AfterTheKeys(3), fd::LooksLikeComment{KeyNamed("bHandBrake"), 32}}}},
    // The note gives the code the overridden line set, not the one that replaces it.
    {"ACommentLookingLineThatALaterLineOverrides",
     "# bForward: 87\r\n" + kWorking,
     kBindingsFine,
     {{1, fd::Overridden{KeyNamed("bForward"), 87, 1 + LineOf("bForward"), 105, true}}},
     {KindOf<fd::LooksLikeComment>()}},
    // A line added at the top that a later one undoes: the player's edit does nothing.
    {"AnEditOnTopThatALaterLineUndoes",
     "bForward: 87\r\n" + kWorking,
     kBindingsHaveFindings,
     {{1, fd::Overridden{KeyNamed("bForward"), 87, 1 + LineOf("bForward"), 105}}},
     {},
     {},
     1},
    // A line that sets its key by accident: deleting the other line would keep a code nobody meant.
    // Undone by a later line, it does no harm; undoing a line, it is the one to mend.
    {"AnotherProgramsLineThatALaterLineUndoes",
     "bForwardSpeedMax: 300\r\n" + kWorking,
     kBindingsFine,
     {{1, fd::Overridden{KeyNamed("bForward"), 300, 1 + LineOf("bForward"), 105, false, true}}},
     {KindOf<fd::NameInLongerWord>()}},
    {"ALineWithTwoNamesThatUndoesAnother",
     kWorking + "bHandBrake: 32 was bForward\r\n",
     kBindingsHaveFindings,
     {{LineOf("bForward"),
       fd::Overridden{KeyNamed("bForward"), 105, AfterTheKeys(1), 32, false, false, true}},
      {AfterTheKeys(1), fd::OtherName{KeyNamed("bForward"), KeyNamed("bHandBrake")}}}},
    // A later line whose number is cut short must be mended too: deleting the first would leave 0.
    {"ALineWithACutNumberThatUndoesAnother",
     kWorking + "bForward: 0x1FF\r\n",
     kBindingsHaveFindings,
     {{LineOf("bForward"),
       fd::Overridden{KeyNamed("bForward"), 105, AfterTheKeys(1), 0, false, false, true}}}},
    // An earlier line whose number is cut short (1O5 read as 1): its code is nobody's to keep.
    {"ACutNumberThatALaterLineUndoes",
     "bForward: 1O5\r\n" + kWorking,
     kBindingsFine,
     {{1, fd::Overridden{KeyNamed("bForward"), 1, 1 + LineOf("bForward"), 105, false, true}}},
     {KindOf<fd::NumberCut>()}},
    {"TheSameSettingTwice",
     "bForward: 105\r\n" + kWorking,
     kBindingsFine,
     {{1, fd::Overridden{KeyNamed("bForward"), 105, 1 + LineOf("bForward"), 105}}}},
    {"NearNames",
     With("bForward", "bFoward: 105") + "BPitchBack: 98\r\nbYawLeft 100\r\n",
     kBindingsHaveFindings,
     {{LineOf("bForward"), fd::NearName{"bFoward", KeyNamed("bForward")}},
      {AfterTheKeys(1), fd::NearName{"BPitchBack", KeyNamed("bPitchBack")}},
      {AfterTheKeys(2), fd::NearName{"bYawLeft", KeyNamed("bYewLeft")}}},
     // One mistake, one piece of advice: not a second one naming another code.
     {KindOf<fd::Unset>()}},
    {"SwappedLettersAreANearName",
     With("bForward", "bFroward: 105") + "bYewLfet: 100\r\n",
     kBindingsHaveFindings,
     {{LineOf("bForward"), fd::NearName{"bFroward", KeyNamed("bForward")}},
      {AfterTheKeys(1), fd::NearName{"bYewLfet", KeyNamed("bYewLeft")}}}},
    {"ProseIsNotANearName",
     "Fly forward, yaw left and pitch back with the number pad\r\n" + kWorking,
     kBindingsFine,
     {},
     {KindOf<fd::NearName>()}},
    {"ByteOrderMarkIsANote",
     "\xEF\xBB\xBF" + kWorking,
     kBindingsFine,
     {{1, fd::HarmlessMark{ByteOrderMark::kUtf8}}}},
    {"ByteOrderMarkSpoilingTheFirstLine",
     "\xEF\xBB\xBF"
     "120 bEnableDisable\r\n" +
         With("bEnableDisable", ""),
     kBindingsHaveFindings,
     {{1, fd::MarkSpoilsFirstLine{KeyNamed("bEnableDisable"), ByteOrderMark::kUtf8, 120}}},
     {KindOf<fd::HarmlessMark>(), KindOf<fd::Unset>()}},
    // Told once, as the one problem: the keys it hides are no findings of their own.
    {"Utf16WithMark",
     Utf16(kWorking, true),
     kBindingsHaveFindings,
     {{0, fd::Utf16{{plugin::kKeyCount + 1, 1, plugin::kKeyCount + 1}, {}}}},
     {KindOf<fd::LoneCr>(), KindOf<fd::Unset>(), KindOf<fd::NumberPad>(),
      KindOf<fd::HarmlessMark>()},
     {},
     1},
    {"Utf16WithoutMark",
     Utf16(kWorking, false),
     kBindingsHaveFindings,
     {{0, fd::Utf16{{plugin::kKeyCount + 1, 1, plugin::kKeyCount + 1}, {}}}},
     {KindOf<fd::LoneCr>(), KindOf<fd::HarmlessMark>()}},
    // Lines joined by CRs: the one finding says so, not each name that the joining hides.
    {"LoneCarriageReturns",
     Lines(kShippedLines, "\r"),
     kBindingsHaveFindings,
     {{1, fd::LoneCr{}}},
     {KindOf<fd::OtherName>(), KindOf<fd::MoreLikeThis>(), KindOf<fd::Unset>()},
     {},
     1},
    // A text above the keys longer than the bytes kept of a line: the names stand past them.
    {"LoneCarriageReturnsAfterALongText",
     "About these keys\r" + std::string(kLineTextBytes, 'w') + "\r" + Lines(kShippedLines, "\r"),
     kBindingsHaveFindings,
     {{1, fd::LoneCr{}}},
     {KindOf<fd::OtherName>(), KindOf<fd::MoreLikeThis>(), KindOf<fd::Unset>()},
     {},
     1},
    // LF CR: each CR begins the next line, which the plug-in reads as if it were a blank.
    {"LineFeedThenCarriageReturn",
     Lines(kShippedLines, "\n\r"),
     kBindingsFine,
     {},
     {KindOf<fd::LoneCr>()}},
    {"CarriageReturnBeforeARemark",
     With("bForward", "bForward: 105\rmy favourite: W"),
     kBindingsFine,
     {},
     {KindOf<fd::LoneCr>()}},
    {"CarriageReturnJoiningTwoKeys",
     With("bForward", "bForward: 105\rbBackward: 99"),
     kBindingsHaveFindings,
     {{LineOf("bForward"), fd::LoneCr{}}}},
    {"CarriageReturnAfterAColonWithoutKey",
     With("bForward", "new: \rbForward: 105"),
     kBindingsHaveFindings,
     {{LineOf("bForward"), fd::LoneCr{}}}},
    {"SubstituteAtTheEndIsANote",
     kWorking + "\x1A",
     kBindingsFine,
     {{AfterTheKeys(1), fd::Substitute{0, true}}}},
    {"SubstituteHidingLines",
     With("bHandBrake", "") + "\x1A\r\nbHandBrake: 101\r\n",
     kBindingsHaveFindings,
     {{AfterTheKeys(1), fd::Substitute{19, false}}, {0, fd::Unset{KeyNamed("bHandBrake")}}}},
    {"BrokenValues",
     kWorking + "bForward:\r\nbBackward: + 99\r\nbYewRight: 99999999999\r\n",
     kBindingsHaveFindings,
     {{AfterTheKeys(1),
       fd::ValueNotRead{
           KeyNamed("bForward"), ValueStatus::kEmpty, true, {}, false, false, LineOf("bForward")}},
      {AfterTheKeys(2), fd::ValueNotRead{KeyNamed("bBackward"),
                                         ValueStatus::kSignWithoutDigit,
                                         true,
                                         {},
                                         false,
                                         false,
                                         LineOf("bBackward")}},
      {AfterTheKeys(3), fd::ValueNotRead{KeyNamed("bYewRight"),
                                         ValueStatus::kOutOfRange,
                                         true,
                                         {},
                                         false,
                                         false,
                                         LineOf("bYewRight")}}}},
    // A line that sets nothing and names the key only after words is a remark: noted, with no
    // contradicting sentence about another name on it, and no advice.
    {"ARemarkInThePlayersWords",
     "My change: bForward is now W and bBackward is S\r\n" +
         With({{"bForward", "bForward: 87"}, {"bBackward", "bBackward: 83"}}),
     kBindingsFine,
     {{1, fd::ValueNotRead{KeyNamed("bForward"),
                           ValueStatus::kNotANumber,
                           true,
                           {},
                           true,
                           true,
                           1 + LineOf("bForward")}}},
     {KindOf<fd::OtherName>()}},
    // Characters that look like what a setting needs, named, with the code the line shows.
    {"NoBreakSpaceBeforeTheNumber",
     With("bForward",
          "bForward:\xC2\xA0"
          "87"),
     kBindingsHaveFindings,
     {{LineOf("bForward"),
       fd::LookAlikeInValue{KeyNamed("bForward"), LookAlike::kNoBreakSpace, 87}}},
     {KindOf<fd::ValueNotRead>()}},
    {"NoBreakSpaceAfterTheNumber",
     With("bForward", "bForward: 87\xC2\xA0"),
     kBindingsFine,
     {},
     {KindOf<fd::NumberCut>(), KindOf<fd::LookAlikeInValue>()}},
    {"FullWidthColon",
     With("bForward",
          "bForward\xEF\xBC\x9A"
          "87"),
     kBindingsHaveFindings,
     {{LineOf("bForward"),
       fd::LookAlikeInValue{KeyNamed("bForward"), LookAlike::kFullWidthColon, 87}}}},
    {"FullWidthDigits",
     With("bForward", "bForward: \xEF\xBC\x98\xEF\xBC\x97"),
     kBindingsHaveFindings,
     {{LineOf("bForward"),
       fd::LookAlikeInValue{KeyNamed("bForward"), LookAlike::kFullWidthDigits, 87}}}},
    {"Quotes",
     With("bForward", "bForward: \"87\""),
     kBindingsHaveFindings,
     {{LineOf("bForward"), fd::LookAlikeInValue{KeyNamed("bForward"), LookAlike::kQuotes, 87}}}},
    // Another program's setting whose name holds a key's: said so, and no advice on its code.
    {"NameInsideALongerWord",
     kWorking + "bForwardSpeedMax: 300\r\n",
     kBindingsHaveFindings,
     {{AfterTheKeys(1), fd::NameInLongerWord{KeyNamed("bForward"), "bForwardSpeedMax", 300}}},
     {KindOf<fd::Code>()}},
    // The guide's table of controls, copied in: each key's name (F9, Num 9) and number agree.
    {"TheGuidesTableCopiedIn",
     "bEnableDisable   F9      120    flight mode on and off\r\n"
     "bForward         Num 9   105    faster (hold)\r\n"
     "bHandBrake       Num 5   101    stop: speed to zero\r\n",
     kBindingsHaveFindings,
     {{1, fd::ValueNotRead{KeyNamed("bEnableDisable"), ValueStatus::kNotANumber, false, 120}},
      {2, fd::ValueNotRead{KeyNamed("bForward"), ValueStatus::kNotANumber, false, 105}},
      {3, fd::ValueNotRead{KeyNamed("bHandBrake"), ValueStatus::kNotANumber, true, 101}}}},
    // A name and a number that disagree leave nothing to suggest.
    {"ANameAndANumberThatDisagree",
     With("bForward", "bForward  Num 8  105"),
     kBindingsHaveFindings,
     {{LineOf("bForward"),
       fd::ValueNotRead{KeyNamed("bForward"), ValueStatus::kNotANumber, false, {}}}}},
    {"KeyNameInsteadOfCode",
     With("bForward", "bForward: w") + "bBackward: Num 1\r\n" + "bYewLeft: Num 4\r\n",
     kBindingsHaveFindings,
     {{LineOf("bForward"),
       fd::ValueNotRead{KeyNamed("bForward"), ValueStatus::kNotANumber, true, 87}},
      // The code it means is another than the key's, whose line must then go.
      {AfterTheKeys(1), fd::ValueNotRead{KeyNamed("bBackward"), ValueStatus::kNotANumber, true, 97,
                                         false, false, LineOf("bBackward")}},
      // The code it means is the key's: nothing to write.
      {AfterTheKeys(2), fd::ValueNotRead{KeyNamed("bYewLeft"),
                                         ValueStatus::kNotANumber,
                                         true,
                                         {},
                                         false,
                                         false,
                                         LineOf("bYewLeft")}}},
     {KindOf<fd::Unset>()}},
    {"NoColon",
     With("bYewLeft", "bYewLeft = 65"),
     kBindingsHaveFindings,
     {{LineOf("bYewLeft"),
       fd::ValueNotRead{KeyNamed("bYewLeft"), ValueStatus::kNotANumber, false, 65}}},
     {KindOf<fd::Unset>()}},
    {"EqualsSignForAColon",
     With("bYewLeft", "bYewLeft=65"),
     kBindingsHaveFindings,
     {{LineOf("bYewLeft"),
       fd::ValueNotRead{KeyNamed("bYewLeft"), ValueStatus::kNotANumber, false, 65}}},
     {KindOf<fd::Unset>()}},
    {"TwoNamesOnALine",
     With("bHandBrake", "bHandBrake: 101 was bForward"),
     kBindingsHaveFindings,
     {{LineOf("bHandBrake"), fd::OtherName{KeyNamed("bForward"), KeyNamed("bHandBrake")}}}},
    {"GameFunctionKeyIsANote",
     With("bEnableDisable", "bEnableDisable: 117"),
     kBindingsFine,
     {{LineOf("bEnableDisable"), fd::GameFunctionKey{KeyNamed("bEnableDisable"), 117}}}},
    {"SideOfShiftIsANote",
     With("bHandBrake", "bHandBrake: 160"),
     kBindingsFine,
     {{LineOf("bHandBrake"), fd::Code{KeyNamed("bHandBrake"), 160, KeyReach::kSideOfShift}}}},
    // A control key left out is the player's choice; without the toggle nothing flies.
    {"AControlKeyLeftOut",
     With("bHandBrake", ""),
     kBindingsFine,
     {{0, fd::Unset{KeyNamed("bHandBrake")}}}},
    {"TheToggleLeftOut",
     With("bEnableDisable", ""),
     kBindingsHaveFindings,
     {{0, fd::Unset{KeyNamed("bEnableDisable")}}},
     {},
     {},
     1},
    {"Empty",
     "",
     kBindingsHaveFindings,
     {{0, fd::Unset{KeyNamed("bEnableDisable")}}},
     {},
     {},
     RequiredKeys()},
    {"RepeatedFindingsAreCounted",
     kWorking + Lines(std::vector<std::string>(1000, "bForward: x")),
     kBindingsHaveFindings,
     {{AfterTheKeys(3), fd::ValueNotRead{KeyNamed("bForward"), ValueStatus::kNotANumber, true, 88,
                                         false, false, LineOf("bForward")}},
      {0, fd::MoreLikeThis{997, AfterTheKeys(3), AfterTheKeys(1000)}}},
     {},
     {{AfterTheKeys(4), fd::ValueNotRead{KeyNamed("bForward"), ValueStatus::kNotANumber, true, 88,
                                         false, false, LineOf("bForward")}}},
     1000},
    // Findings on the lines that decide their keys are shown first in file order too, whatever
    // the table's order of the keys they set, and the count names the last line.
    {"RepeatedFindingsOnDecidingLinesCountedInFileOrder",
     Lines({"bEnableDisable: 120", "# bHandBrake: 101", "# bPitchBack: 98", "# bPitchForward: 104",
            "# bForward: 105"}),
     kBindingsHaveFindings,
     {{2, fd::LooksLikeComment{KeyNamed("bHandBrake"), 101}}, {0, fd::MoreLikeThis{1, 4, 5}}},
     {},
     {{5, fd::LooksLikeComment{KeyNamed("bForward"), 105}}},
     4},
    {"LargeFile",
     std::string(kLargeFileBytes, '\n') + kWorking,
     kBindingsHaveFindings,
     {{0, fd::Size{kLargeFileBytes + kWorking.size(), false}}}},
    // The plug-in stops reading at the 0x1A byte: what lies after it costs no frame anything.
    {"LargeFileEndedEarlyBySubstitute",
     kWorking + "\x1A" + std::string(kLargeFileBytes, '\n'),
     kBindingsFine,
     {{AfterTheKeys(1), fd::Substitute{kLargeFileBytes, true}}},
     {KindOf<fd::Size>()}},
};

class KeyBindingReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(KeyBindingReportTest, FindsWhatMattersAndNothingMisleading) {
  const ReportCase& c = GetParam();
  const KeyBindingReport report = CheckKeyBindings(c.file);
  EXPECT_EQ(report.Status(), c.status) << Said(report.findings);
  ExpectFindings(report.findings, c.must, c.mustNotKinds, c.mustNot);
  if (c.problems >= 0) {
    EXPECT_EQ(report.problems, static_cast<std::uint64_t>(c.problems));
  }
}

// The file arrives in pieces of any size; a line or a number split between two says the same.
TEST_P(KeyBindingReportTest, ByteByByteFindsTheSame) {
  const KeyBindingReport whole = CheckKeyBindings(GetParam().file);
  KeyFileCheck check;
  for (char byte : GetParam().file) {
    const auto value = static_cast<unsigned char>(byte);
    check.Feed(std::span(&value, 1));
  }
  EXPECT_EQ(check.Finish(), whole);
}

INSTANTIATE_TEST_SUITE_P(Files, KeyBindingReportTest, ::testing::ValuesIn(kCases),
                         [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

// Up to the read limit the file is read whole and its size told as it is; one byte more, and the
// report says it stopped there, right under the keys.
TEST(KeyBindingReport, ReadsAFileOfExactlyTheReadLimitWhole) {
  const std::string file = kWorking + std::string(kReadLimitBytes - kWorking.size(), ' ');
  const auto bytes = std::span(reinterpret_cast<const unsigned char*>(file.data()), file.size());
  KeyFileCheck check;
  EXPECT_TRUE(check.Feed(bytes));
  const KeyBindingReport whole = check.Finish();
  EXPECT_FALSE(whole.partlyRead);
  const Finding size = {0, fd::Size{kReadLimitBytes, false}};
  EXPECT_NE(std::find(whole.findings.begin(), whole.findings.end(), size), whole.findings.end());

  const unsigned char beyond = ' ';
  KeyFileCheck longer;
  EXPECT_TRUE(longer.Feed(bytes));
  EXPECT_FALSE(longer.Feed(std::span(&beyond, 1)));
  const KeyBindingReport cut = longer.Finish();
  EXPECT_TRUE(cut.partlyRead);
  const Finding sizeCut = {0, fd::Size{kReadLimitBytes, true, AfterTheKeys(1)}};
  EXPECT_NE(std::find(cut.findings.begin(), cut.findings.end(), sizeCut), cut.findings.end());
  const std::string text = ReportText(cut);
  const std::string lastKey(plugin::kKeys.back().name);
  EXPECT_NE(test::Unwrapped(text).find("up to line " + std::to_string(AfterTheKeys(1)) +
                                       ": that line and the lines after it are unchecked"),
            std::string::npos)
      << text;
  const std::size_t said = text.find("\n(as the lines that end within the first 4 MiB");
  ASSERT_NE(said, std::string::npos) << text;
  EXPECT_EQ(text.rfind(lastKey + " ", said), text.rfind('\n', said - 1) + 1) << text;
}

// The count of a kind's further findings follows the last one shown, before what concerns the
// file as a whole.
TEST(KeyBindingReport, CountsTheRestOfAKindRightAfterItsLastShownFinding) {
  const KeyBindingReport report =
      CheckKeyBindings(kWorking + Lines(std::vector<std::string>(10, "bForward: x")));
  const std::vector<Finding>& found = report.findings;
  const auto more = std::find_if(found.begin(), found.end(), [](const Finding& f) {
    return As<fd::MoreLikeThis>(f) != nullptr;
  });
  ASSERT_NE(more, found.end()) << Said(found);
  ASSERT_NE(more, found.begin());
  EXPECT_EQ(*As<fd::MoreLikeThis>(*more), (fd::MoreLikeThis{7, AfterTheKeys(3), AfterTheKeys(10)}));
  EXPECT_EQ(std::prev(more)->line, AfterTheKeys(3)) << Said(found);
  ASSERT_NE(std::next(more), found.end());
  EXPECT_NE(As<fd::NumberPad>(*std::next(more)), nullptr) << Said(found);
}

// For every code a line can give, the key table's line and the verdict say the same: a code shown
// with no key to send it is a problem, and a file called fine shows every key by its name.
TEST(KeyBindingReport, TheKeyTableAndTheVerdictAgreeOnEveryCode) {
  const std::string key = "bForward";
  for (std::int64_t code = -1; code <= static_cast<std::int64_t>(plugin::kKeySlotCount); ++code) {
    const KeyBindingReport report = CheckKeyBindings(With(key, key + ": " + std::to_string(code)));
    const std::string text = ReportText(report);
    const std::size_t at = text.find("\n" + key + " ");
    ASSERT_NE(at, std::string::npos) << text;
    const std::string tableLine = text.substr(at + 1, text.find('\n', at + 1) - at - 1);
    const bool noKey = tableLine.ends_with("(no key sends it)");
    const bool named = !noKey && tableLine.ends_with(")");
    EXPECT_NE(noKey, named) << tableLine;
    if (noKey) {
      EXPECT_EQ(report.Status(), kBindingsHaveFindings) << text;
    }
    if (report.Status() == kBindingsFine) {
      EXPECT_TRUE(named) << text;
    }
  }
}

// The player's guide names the encodings in the words the checker uses, Notepad's in newer Windows
// and in older.
TEST(KeyBindingReport, TheGuideNamesTheEncodingsAsTheCheckerDoes) {
  std::string guide = test::ReadFile(test::kSource / "package" / "Airdrift_MK-README.txt");
  std::replace(guide.begin(), guide.end(), '\n', ' ');  // a name may run over a line's end
  std::erase(guide, '\r');
  for (const NotepadEncoding& encoding : kNotepadEncodings) {
    for (const char* name : {encoding.newer, encoding.older}) {
      EXPECT_NE(guide.find("\"" + std::string(name) + "\""), std::string::npos) << name;
    }
  }
}

// Whatever the text, each printed line is whole UTF-8, at most a console's width in characters, and
// no line begins with a number torn from the word before it.
TEST(WrapForConsole, NeverSplitsACharacterNorBreaksBeforeANumber) {
  constexpr std::size_t kWidth = 79;
  std::string letters;
  for (int i = 0; i < 200; ++i) letters += i % 2 == 0 ? "\xC3\x84" : "\xE6\xBC\xA2";  // Ä, 漢
  std::string settings;
  for (int i = 0; i < 40; ++i) settings += "bForward: " + std::to_string(87 + i) + " ";
  for (const std::string& text : {"in " + letters + " and " + letters, settings}) {
    std::istringstream lines(WrapForConsole(text));
    for (std::string line; std::getline(lines, line);) {
      std::size_t characters = 0;
      for (std::size_t i = 0; i < line.size();) {
        const auto lead = static_cast<unsigned char>(line[i]);
        const std::size_t size = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        ASSERT_NE(lead & 0xC0, 0x80) << "a line starts inside a character: " << line;
        ASSERT_LE(i + size, line.size()) << "a line ends inside a character: " << line;
        i += size;
        ++characters;
      }
      EXPECT_LE(characters, kWidth) << line;
      const std::size_t text = line.find_first_not_of(' ');
      EXPECT_FALSE(text != std::string::npos && text > 0 && std::isdigit(line[text])) << line;
    }
  }
}

// What concerns a key's code comes once for the key (or for keys sharing a code), so every one is
// shown, however many: none is folded into the count that follows findings which repeat by line.
TEST(KeyBindingReport, ShowsEveryFindingAboutAKeysCode) {
  constexpr std::size_t kMany = kShownPerKind + 1;
  static_assert(plugin::kKeyCount >= 2 * kMany, "enough keys for that many pairs");
  constexpr std::int32_t kF1 = 112;  // F1 to F8 follow it: each a key the game uses too
  constexpr std::int32_t kNoKeysCode = 7;
  struct CodesCase {
    const char* name;
    std::int32_t (*codeOfKey)(std::size_t);  // for the first keys in table order; the rest shipped
    std::size_t keys;
    std::size_t kind;
  };
  const CodesCase cases[] = {
      {"pairs on one code each",
       [](std::size_t i) { return 65 + static_cast<std::int32_t>(i / 2); }, 2 * kMany,
       KindOf<fd::SharedCode>()},
      {"keys the game uses too", [](std::size_t i) { return kF1 + static_cast<std::int32_t>(i); },
       kMany, KindOf<fd::GameFunctionKey>()},
      {"codes no key sends", [](std::size_t) { return kNoKeysCode; }, kMany, KindOf<fd::Code>()},
  };
  for (const CodesCase& c : cases) {
    std::vector<std::string> lines = kShippedLines;
    for (std::size_t i = 0; i < c.keys; ++i) {
      lines[i] = std::string(plugin::kKeys[i].name) + ": " + std::to_string(c.codeOfKey(i));
    }
    const std::vector<Finding> found = CheckKeyBindings(Lines(lines)).findings;
    const auto count = std::count_if(found.begin(), found.end(),
                                     [&](const Finding& f) { return f.facts.index() == c.kind; });
    EXPECT_EQ(count, static_cast<std::ptrdiff_t>(kMany)) << c.name << "\n" << Said(found);
    ExpectFindings(found, {}, {KindOf<fd::MoreLikeThis>()}, {});
  }
}

// The line that the read limit cuts is read whole in the game: the check says nothing of its
// first part, and does not apply it; and no key is called missing, since any later line may set
// it.
TEST(KeyBindingReport, SaysNothingOfTheLineTheReadLimitCuts) {
  const std::string head = "bEnableDisable: 120\r\n";
  const std::string cutLine = "bForward: 105\r\n";
  std::string file = head + std::string(kReadLimitBytes - head.size() - 11, ' ') + "\r\n";
  file += cutLine;  // the limit falls after "bForward:"
  const KeyBindingReport report = CheckKeyBindings(file);
  // Nor is a key missing that a line past the limit may set.
  ExpectFindings(report.findings, {}, {KindOf<fd::ValueNotRead>(), KindOf<fd::Unset>()}, {});
  EXPECT_EQ(report.codes[KeyNamed("bForward")], std::nullopt);
  EXPECT_TRUE(report.partlyRead);
}

// The search for a misspelt name takes any names a key table may hold: short ones (matched only in
// another letter case, since one slip in "bUp" makes another word), and ones with digits or
// punctuation, whose bytes then belong to a word.
TEST(NearNameSearch, TakesWhateverNamesTheTableHolds) {
  constexpr std::array<std::string_view, 4> kNames = {"bUp", "Thrust2", "b_Nose-Down", "bForward"};
  const struct {
    std::string_view line;
    std::optional<std::size_t> place;  // of the name meant, in kNames
    std::string_view written;
  } kLines[] = {
      {"BUP: 38", 0, "BUP"},          {"Up: 38", std::nullopt, ""},
      {"bUpp: 38", std::nullopt, ""}, {"thrust2: 10", 1, "thrust2"},
      {"Thrust3 10", 1, "Thrust3"},   {"b_Nose-Dwn: 5", 2, "b_Nose-Dwn"},
      {"bFroward: 5", 3, "bFroward"}, {"Thrust2 is the boost", std::nullopt, ""},
  };
  for (const auto& [line, place, written] : kLines) {
    const std::optional<NearName> near = FindNearName(line, kNames);
    EXPECT_EQ(near ? std::optional(near->place) : std::nullopt, place) << line;
    if (near) {
      EXPECT_EQ(near->written, written) << line;
    }
  }
}

// What the words make of counts: a size is rounded up, never down to a figure at or under a
// limit.
TEST(KeyBindingTexts, RoundSizesUp) {
  const auto said = [](std::uint64_t bytes) {
    return test::Unwrapped(FindingText({0, fd::Size{bytes, false}}));
  };
  EXPECT_TRUE(said(4194300).starts_with("the file is 4 MiB.")) << said(4194300);
  EXPECT_TRUE(said(kLargeFileBytes + 1).starts_with("the file is 65 KiB.")) << said(65537);
}

}  // namespace
}  // namespace airdrift::tools
