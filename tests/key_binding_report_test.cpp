// What airdrift-ini says about key binding files.
#include <gtest/gtest.h>

#include "tools/key_binding_report.h"

namespace airdrift::tools {
namespace {

struct ReportCase {
  const char* name;
  std::string file;
  std::string report;
  int status;
};

class KeyBindingReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(KeyBindingReportTest, ExplainsTheFile) {
  std::string report;
  EXPECT_EQ(ExplainKeyBindings(GetParam().file, report), GetParam().status);
  EXPECT_EQ(report, GetParam().report);
}

void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

const std::string kComplete =
    "[Airdrift_MK]\r\nbEnableDisable: 117\r\nbForward: 87\r\nbBackward: 83\r\nbYewLeft: 65\r\n"
    "bYewRight: 68\r\nbPitchForward: 73\r\nbPitchBack: 75\r\nbHandBrake: 32\r\n";
const std::string kCompleteKeys =
    "bEnableDisable 117  # F6\nbForward 87  # W\nbBackward 83  # S\nbYewLeft 65  # A\n"
    "bYewRight 68  # D\nbPitchForward 73  # I\nbPitchBack 75  # K\nbHandBrake 32  # Space\n";
const std::string kUnsetAfterToggle =
    "bForward is unset: that control has no key\nbBackward is unset: that control has no key\n"
    "bYewLeft is unset: that control has no key\nbYewRight is unset: that control has no key\n"
    "bPitchForward is unset: that control has no key\n"
    "bPitchBack is unset: that control has no key\nbHandBrake is unset: that control has no key\n";
const std::string kAllUnsetKeys =
    "bEnableDisable unset\nbForward unset\nbBackward unset\nbYewLeft unset\nbYewRight unset\n"
    "bPitchForward unset\nbPitchBack unset\nbHandBrake unset\n";

INSTANTIATE_TEST_SUITE_P(
    Files, KeyBindingReportTest,
    ::testing::Values(
        ReportCase{"Complete", kComplete, kCompleteKeys + "\nline 1: note: names no key; ignored\n",
                   kBindingsFine},
        ReportCase{"Mistakes",
                   "bEnableDisable: 117\nbForward: 87\nbForward: 300\nbBackward 83\n"
                   "bYewLeft: 117\nbYewRight: 68 was bPitchBack\nbPitchForward: -1\n"
                   "bPitchBack:\nbHandBrake: + 32\nbHandBrake: 99999999999\n",
                   "bEnableDisable 117  # F6\nbForward 300\nbBackward unset\n"
                   "bYewLeft 117  # F6\nbYewRight 68  # D\nbPitchForward -1\nbPitchBack unset\n"
                   "bHandBrake unset\n\n"
                   "line 2: bForward = 87 is overridden by line 3\n"
                   "line 3: bForward = 300 can never be held: key codes run from 0 to 254\n"
                   "line 4: bBackward is not set by this line: the line has no colon, so its "
                   "value is the whole line, which does not begin with a number; write NAME: "
                   "CODE\n"
                   "line 5: bYewLeft shares code 117 with bEnableDisable: in flight mode that key "
                   "switches flight off instead\n"
                   "line 6: also names bPitchBack, which it does not set: a line sets only the "
                   "first of the names in the order bEnableDisable, bForward, ..., bHandBrake "
                   "(here bYewRight)\n"
                   "line 7: bPitchForward = -1 can never be held: key codes run from 0 to 254\n"
                   "line 8: bPitchBack is not set by this line: nothing but blanks follows the "
                   "first colon\n"
                   "line 9: bHandBrake is not set by this line: the sign is not directly "
                   "followed by a digit\n"
                   "line 10: bHandBrake is not set by this line: the number is out of range "
                   "(-2147483648 to 2147483647)\n"
                   "bBackward is unset: that control has no key\n"
                   "bPitchBack is unset: that control has no key\n"
                   "bHandBrake is unset: that control has no key\n",
                   kBindingsHaveFindings},
        ReportCase{"BytesThatSurprise",
                   "\xEF\xBB\xBF"
                   "bEnableDisable: 117\rbForward: 87\r\nbBackward: 83\x1A junk",
                   "bEnableDisable 117  # F6\nbForward unset\nbBackward 83  # S\nbYewLeft unset\n"
                   "bYewRight unset\nbPitchForward unset\nbPitchBack unset\nbHandBrake unset\n\n"
                   "line 1: the file starts with a UTF-8 byte-order mark, which is read as part "
                   "of the first line: keep a line without a key name first, or save without "
                   "the mark\n"
                   "line 1: a line ends with CR alone: only LF ends a line, so what follows is "
                   "read as part of this line; save with CR LF or LF line ends\n"
                   "line 1: also names bForward, which it does not set: a line sets only the "
                   "first of the names in the order bEnableDisable, bForward, ..., bHandBrake "
                   "(here bEnableDisable)\n"
                   "line 2: a 0x1A byte ends the file here: it and the 5 bytes after it are "
                   "ignored\n"
                   "bForward is unset: that control has no key\n"
                   "bYewLeft is unset: that control has no key\n"
                   "bYewRight is unset: that control has no key\n"
                   "bPitchForward is unset: that control has no key\n"
                   "bPitchBack is unset: that control has no key\n"
                   "bHandBrake is unset: that control has no key\n",
                   kBindingsHaveFindings},
        ReportCase{"Utf16",
                   std::string("\xFF\xFE"
                               "b\0E\0n\0\n\0",
                               10),
                   kAllUnsetKeys +
                       "\nline 1: note: names no key; ignored\n"
                       "line 2: note: names no key; ignored\n"
                       "the file looks like UTF-16: no key name can be found in it; save it as "
                       "plain text (ASCII or UTF-8)\n"
                       "bEnableDisable is unset: flight mode cannot be switched on\n" +
                       kUnsetAfterToggle,
                   kBindingsHaveFindings},
        ReportCase{"BlankCrLfLinesAreNoLines", "\r\n" + kComplete + "\r\n\r\n",
                   kCompleteKeys + "\nline 2: note: names no key; ignored\n", kBindingsFine},
        ReportCase{"Empty", "",
                   kAllUnsetKeys +
                       "\nbEnableDisable is unset: flight mode cannot "
                       "be switched on\n" +
                       kUnsetAfterToggle,
                   kBindingsHaveFindings}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace airdrift::tools
