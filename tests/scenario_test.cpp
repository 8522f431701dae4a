// Scenario files: every shipped scenario gives its recorded trace, the events come in the order
// they happen, and malformed files are rejected with the line at fault and the text quoted.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flight_helpers.h"
#include "golden_diff.h"
#include "host_helpers.h"
#include "message/message_texts.h"
#include "sim/byte_order_marks.h"
#include "sim/key_file_folder.h"
#include "sim/scenario_reader.h"
#include "test_files.h"
#include "tools/shared/quoted_text.h"

using namespace airdrift::plugin;

namespace airdrift::sim {
namespace {

using test::kSource;
using test::ReadFile;

class GoldenTraceTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GoldenTraceTest, GivesTheRecordedTrace) {
  const auto scenario = ReadScenarioFile(kSource / "scenarios" / (GetParam() + ".scenario"));
  const std::string expected = ReadFile(test::GoldenTrace(GetParam()));
  ASSERT_FALSE(expected.empty()) << "no recorded trace " << test::GoldenTrace(GetParam()) << "; "
                                 << test::kUpdateGolden;
  std::string trace;
  try {
    trace = test::RunTraced(scenario).trace;
  } catch (const ScenarioError& error) {
    FAIL() << "the scenario no longer shows what it states: " << error.what();
  }
  const std::string difference = test::GoldenDifference(GetParam(), trace);
  EXPECT_TRUE(difference.empty()) << difference;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, GoldenTraceTest, ::testing::ValuesIn(test::ScenarioNames()),
                         [](const auto& caseInfo) { return test::TestName(caseInfo.param); });

// A statement is checked as the run comes to it, against what the plug-in did in the frame before:
// one that holds leaves the trace as it was, one that does not stops the run with its line.
TEST(ScenarioStatements, HoldOrStopTheRunWithTheirLine) {
  using test::At;
  const std::uint64_t afterFlight = test::kFirstFlightFrame + 1;  // the frame before flew
  const std::uint64_t inSwitchWait = test::kFirstFlightFrame;     // the frame before only waited
  // The frame before flew with the message gone, shown last some frames earlier.
  const std::uint64_t afterMessage = test::MessageGoneFrame(test::kFirstFlightFrame) + 1;
  const std::string enable = kEnableMessage;
  struct Case {
    std::uint64_t frame;
    std::string statement;
    bool holds;
  };
  const Case cases[] = {{afterFlight, "flying", true},
                        {inSwitchWait, "flying", false},
                        {0, "flying", false},
                        {inSwitchWait, "not-flying", true},
                        {afterFlight, "not-flying", false},
                        {afterFlight, "message " + enable, true},
                        {afterFlight, "message " + std::string(kDisableMessage), false},
                        {inSwitchWait, "message " + enable, false},
                        {inSwitchWait, "no-message", true},
                        {afterFlight, "no-message", false},
                        {afterMessage, "message " + enable, false},
                        {afterMessage, "no-message", true},
                        {afterMessage, "flying", true},
                        {afterFlight, "speed 1", true},  // flight starts at 1, no key held
                        {afterFlight, "speed 3", false},
                        {inSwitchWait, "speed 1", false}};
  const std::string flight = test::kToggledOn + test::Frames(afterMessage + 1);
  const std::string trace = test::Fly(flight).trace;
  for (const Case& c : cases) {
    const std::string statement = At(c.frame, "expect " + c.statement);
    SCOPED_TRACE(statement);
    const std::string text = flight + statement;
    const auto line = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    try {
      EXPECT_EQ(test::Fly(text).trace, trace);
      EXPECT_TRUE(c.holds) << "the run went on";
    } catch (const ScenarioError& error) {
      EXPECT_FALSE(c.holds) << error.what();
      EXPECT_EQ(error.line(), line);
      EXPECT_NE(std::string(error.what()).find("'expect " + c.statement + "' does not hold"),
                std::string::npos)
          << error.what();
      // Frame 0 has no frame before it: the message says where to state what it did.
      if (c.frame == 0) {
        EXPECT_NE(std::string(error.what()).find("write it at frame 1"), std::string::npos)
            << error.what();
      }
    }
  }
}

TEST(ScenarioReader, ReadsEveryCommand) {
  const Scenario scenario = ParseScenario(
      "# comment\n\n  start-tick 0xFFFFFF00\nframe-ms 33\nplayer 7\nvehicle 0x80000000\n"
      "orientation 1.5 -2 3e1\nseat out\nini <<EOF\na\\r\\n\\t\\\\\\x1A\\xff\nEOF\n"
      "at 0 key 117 down\nat 0 keyboard 4294967295 65535 255 -1 -2147483648 2147483647 0\n"
      "at 1 seat in\nat 1 orientation 0 0 90\nat 2 in-vehicle-answers 0 1 0x10\n"
      "at 2 ini-none\nat 3 ini <<X\nbForward: 87\nX\nscript-start 2\nat 3 unload\nat 3 load\n"
      "at 3 script-restart\nat 3 key 9 up\nframes 4\n",
      "s", ".");
  EXPECT_EQ(scenario.startTick, 0xFFFFFF00u);
  EXPECT_EQ(scenario.frameMs, 33u);
  EXPECT_EQ(scenario.player, 7u);
  EXPECT_EQ(scenario.vehicle, 0x80000000u);
  EXPECT_EQ(scenario.orientation.yaw, 30.0f);
  EXPECT_FALSE(scenario.seated);
  EXPECT_EQ(*scenario.ini, std::string("a\r\n\t\\\x1A\xff\n"));
  EXPECT_EQ(scenario.scriptStart, 2u);
  EXPECT_EQ(scenario.frames, 4u);
  const Timeline& events = scenario.events;
  ASSERT_EQ(events.size(), 11u);
  const EventKind kinds[] = {
      EventKind::kKeyboard,    EventKind::kKeyboard,         EventKind::kSeat,
      EventKind::kOrientation, EventKind::kInVehicleAnswers, EventKind::kIniNone,
      EventKind::kIniBytes,    EventKind::kLifecycle,        EventKind::kLifecycle,
      EventKind::kLifecycle,   EventKind::kKeyboard};
  const std::uint32_t lines[] = {12, 13, 14, 15, 16, 17, 18, 22, 23, 24, 25};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, kinds[i]) << i;
    EXPECT_EQ(events[i].line, lines[i]) << i;
  }
  EXPECT_EQ(events.keyboard(events[0]).released, 0);
  EXPECT_EQ(events.keyboard(events[1]).key, 4294967295u);
  EXPECT_EQ(events.keyboard(events[1]).secondValue, 65535);
  EXPECT_EQ(events.keyboard(events[1]).thirdValue, 255);
  EXPECT_EQ(events.keyboard(events[1]).fourthValue, -1);
  EXPECT_EQ(events.keyboard(events[1]).fifthValue, -2147483647 - 1);
  EXPECT_EQ(events.keyboard(events[1]).sixthValue, 2147483647);
  EXPECT_TRUE(events.seated(events[2]));
  EXPECT_EQ(events.orientation(events[3]).yaw, 90.0f);
  EXPECT_EQ(std::vector<std::uint32_t>(events.answers(events[4]).begin(),
                                       events.answers(events[4]).end()),
            (std::vector<std::uint32_t>{0, 1, 16}));
  EXPECT_EQ(events.bytes(events[6]), "bForward: 87\n");
  EXPECT_EQ(events.lifecycle(events[7]), Lifecycle::kUnload);
  EXPECT_EQ(events.lifecycle(events[8]), Lifecycle::kLoad);
  EXPECT_EQ(events.lifecycle(events[9]), Lifecycle::kScriptRestart);
  EXPECT_EQ(events.keyboard(events[10]).key, 9u);
  EXPECT_EQ(events.keyboard(events[10]).released, 1);
}

// The events come out by frame, and in file order within a frame, whatever order the file gives
// them in; an event's data stays with it.
TEST(ScenarioReader, PutsEventsInFrameOrderKeepingFileOrderWithinAFrame) {
  const Scenario scenario = ParseScenario(
      "frames 9\nat 5 key 1 down\nat 2 in-vehicle-answers 7 8\nat 5 key 2 down\n"
      "at 0 ini <<E\nzero\nE\nat 2 key 3 up\nat 5 key 4 down\nat 0 seat out\n",
      "s", ".");
  const Timeline& events = scenario.events;
  ASSERT_EQ(events.size(), 7u);
  const std::uint64_t frames[] = {0, 0, 2, 2, 5, 5, 5};
  const std::uint32_t lines[] = {5, 10, 3, 8, 2, 4, 9};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].frame, frames[i]) << i;
    EXPECT_EQ(events[i].line, lines[i]) << i;
  }
  EXPECT_EQ(events.bytes(events[0]), "zero\n");
  EXPECT_FALSE(events.seated(events[1]));
  EXPECT_EQ(events.answers(events[2]).size(), 2u);
  EXPECT_EQ(events.keyboard(events[3]).key, 3u);
  EXPECT_EQ(events.keyboard(events[4]).key, 1u);
  EXPECT_EQ(events.keyboard(events[5]).key, 2u);
  EXPECT_EQ(events.keyboard(events[6]).key, 4u);
}

// Enough events that a sort which is not stable would mix a frame's events up.
TEST(ScenarioReader, KeepsFileOrderWithinAFrameAmongManyEvents) {
  std::string text = "frames 3\n";
  for (int key = 0; key < 300; ++key) {
    text += "at " + std::to_string((key * 7) % 3) + " key " + std::to_string(key) + " down\n";
  }
  const Scenario scenario = ParseScenario(text, "s", ".");
  const Timeline& events = scenario.events;
  ASSERT_EQ(events.size(), 300u);
  for (std::size_t i = 1; i < events.size(); ++i) {
    const bool inOrder = events[i - 1].frame < events[i].frame ||
                         (events[i - 1].frame == events[i].frame &&
                          events.keyboard(events[i - 1]).key < events.keyboard(events[i]).key);
    ASSERT_TRUE(inOrder) << "event " << i;
  }
}

// Events added in code keep the same order as a file's: by frame, then in the order added.
TEST(Timeline, KeepsEventsAddedInCodeInFrameOrder) {
  Timeline events;
  events.AddKeyDown(4, 1);
  events.AddSeat(2, true);
  events.AddKeyUp(4, 2);
  events.AddLifecycle(2, Lifecycle::kUnload);
  events.AddKeyDown(0, 3);
  const std::uint64_t frames[] = {0, 2, 2, 4, 4};
  const EventKind kinds[] = {EventKind::kKeyboard, EventKind::kSeat, EventKind::kLifecycle,
                             EventKind::kKeyboard, EventKind::kKeyboard};
  ASSERT_EQ(events.size(), 5u);
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].frame, frames[i]) << i;
    EXPECT_EQ(events[i].kind, kinds[i]) << i;
  }
  EXPECT_EQ(events.keyboard(events[0]).key, 3u);
  EXPECT_EQ(events.keyboard(events[3]).key, 1u);
  EXPECT_EQ(events.keyboard(events[4]).key, 2u);
  EXPECT_EQ(events.keyboard(events[4]).released, 1);

  Timeline many;
  for (std::uint32_t key = 0; key < 300; ++key) many.AddKeyDown(300 - key / 2 % 2, key);
  for (std::size_t i = 1; i < many.size(); ++i) {
    ASSERT_TRUE(many[i - 1].frame < many[i].frame ||
                many.keyboard(many[i - 1]).key < many.keyboard(many[i]).key)
        << "event " << i;
  }
}

struct Malformed {
  const char* text;
  std::size_t line;
  const char* message;
};

class MalformedScenarioTest : public ::testing::TestWithParam<Malformed> {};

TEST_P(MalformedScenarioTest, IsRejectedWithItsLine) {
  try {
    ParseScenario(GetParam().text, "bad.scenario", ".");
    FAIL() << "accepted";
  } catch (const ScenarioError& error) {
    const std::string what = error.what();
    EXPECT_EQ(error.line(), GetParam().line);
    EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    EXPECT_TRUE(what.starts_with("bad.scenario:" + std::to_string(GetParam().line) + ": ")) << what;
  }
}

void PrintTo(const Malformed& m, std::ostream* out) { *out << m.message; }

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScenarioTest,
    ::testing::Values(
        Malformed{"ini <<E\nE\n\n", 3, "no 'frames N' line"},
        Malformed{"frames 2\nframes 3\n", 2, "'frames' is given twice (first on line 1)"},
        Malformed{"frames x\n", 1, "must be a decimal or 0x hexadecimal number, not 'x'"},
        Malformed{"frames 0xZZ\n", 1, "not '0xZZ'"},
        Malformed{"frames -1\n", 1, "frames is out of range (0..18446744073709551615): '-1'"},
        Malformed{"frames 18446744073709551616\n", 1, "out of range (0..18446744073709551615)"},
        Malformed{"frames 0x\n", 1, "must be a decimal"},
        Malformed{"\xEF\xBB\xBF"
                  "frames 1\n",
                  1, "byte-order mark"},
        Malformed{"frame-ms 0\nframes 1\n", 1, "at least 1"},
        Malformed{"start-tick 4294967296\nframes 1\n", 1,
                  "start tick is out of range (0..4294967295)"},
        Malformed{"fly away\nframes 1\n", 1, "unknown command 'fly'"},
        Malformed{"frames 1\n\nat 0 key 87 sideways\n", 3, "'down' or 'up', not 'sideways'"},
        Malformed{"frames 1\nat 0 key 87\n", 2,
                  "expected 'at F key CODE down|up', not 'at 0 key 87'"},
        Malformed{"frames 1\nat 0 jump\n", 2, "unknown event 'jump'"},
        Malformed{"frames 1\nat 0 expect soaring\n", 2,
                  "'expect' takes flying, not-flying, no-message, message TEXT or speed V, not "
                  "'soaring'"},
        Malformed{"frames 1\nat 0 expect speed\n", 2, "'expect speed' needs the speed, one number"},
        Malformed{"frames 1\nat 0 expect speed fast\n", 2,
                  "the speed must be a decimal number, not 'fast'"},
        Malformed{"frames 1\nat 0 expect message\n", 2, "needs the message's text, one word"},
        Malformed{"frames 1\nat 0 expect flying high\n", 2, "'expect flying' takes nothing more"},
        Malformed{"frames 1\nat 0\n", 2,
                  "'at' needs a frame and an event: at F EVENT ..., not 'at 0'"},
        Malformed{"frames 2\nat 2 key 87 down\n", 2, "frame 2 is past the last frame (frames 2)"},
        // A statement speaks of the frame before it: one just past the run, of the last frame.
        Malformed{"frames 2\nat 2 expect flying\n", 2,
                  "frame 2 is past the last frame (frames 2); to state what the last frame did, "
                  "run one frame more: frames 3"},
        Malformed{"frames 1\nat 0 keyboard 1 65536 0 0 0 0 0\n", 2, "secondValue is out of range"},
        Malformed{"frames 1\nat 0 keyboard 1 1 0 0 0 0\n", 2, "expected 'at F keyboard key "},
        Malformed{"frames 1\nat 0 keyboard 1 1 0 0 2147483648 0 0\n", 2,
                  "fifthValue is out of range"},
        Malformed{"frames 1\nat 0 keyboard 1 1 0 0 0 -2147483649 0\n", 2,
                  "sixthValue is out of range (-2147483648..2147483647): '-2147483649'"},
        Malformed{"orientation 1 2\t\nframes 1\n", 1,
                  "expected 'orientation P R Y', not 'orientation 1 2'"},
        Malformed{"orientation 1 nan 3\nframes 1\n", 1, "roll must be a decimal number, not 'nan'"},
        Malformed{"orientation 1e39 0 0\nframes 1\n", 1,
                  "pitch is out of range: a 32-bit float is 0 or between about 1.4e-45 and 3.4e38 "
                  "in size, not '1e39'"},
        Malformed{"orientation 0 0 -1e-50\nframes 1\n", 1, "yaw is out of range"},
        Malformed{"seat maybe\nframes 1\n", 1, "'in' or 'out', not 'maybe'"},
        Malformed{"frames 1\nini <<END\nbForward: 1\n", 2, "not closed by a line 'END'"},
        Malformed{"frames 1\nini <<END\n\\q\nEND\n", 3, "unknown escape '\\q'"},
        Malformed{"frames 1\nini <<END\n\\\x1b\nEND\n", 3, "unknown escape '\\\\x1B'"},
        Malformed{"frames 1\nini <<END\n\\x4\nEND\n", 3, "two hexadecimal digits"},
        Malformed{"frames 1\nini-file does/not/exist.ini\n", 2,
                  "cannot read 'does/not/exist.ini' (tried ./does/not/exist.ini): No such file or "
                  "directory"},
        Malformed{"# saved on a classic Mac\rframes 1\r", 1, "ends in a CR alone"},
        Malformed{"frames 1\r\n# one line more\r\nat 0 seat in\rat 0 seat out\r\n", 3,
                  "ends in a CR alone"},
        Malformed{"frames 1\nat 0 ini-file .\n", 2,
                  "cannot read '.' (tried ./.): is a folder, not a file"},
        Malformed{"frames 1\nat 0 in-vehicle-answers\n", 2, "in-vehicle-answers V"},
        Malformed{"frames 1\nat 0 in-vehicle-answers 1 2 x 4\n", 2, "answer must be"},
        Malformed{"script-start 5\nframes 5\n", 1, "past the last frame"},
        Malformed{"frames 5\nat 1 unload now \n", 2,
                  "'unload' takes nothing more, but 'now' follows"},
        Malformed{"frames 5\nat 2 load\n", 2, "'load' while the plug-in is loaded"},
        Malformed{"frames 5\nat 1 unload\nat 3 unload\n", 3, "'unload' while the plug-in is not"},
        // Frame order first: the restart at frame 3 comes after the unload at frame 1.
        Malformed{"frames 5\nat 3 script-restart\nat 1 unload\n", 2,
                  "'script-restart' while the plug-in is not loaded"},
        // File order within a frame.
        Malformed{"frames 5\nat 2 load\nat 2 unload\n", 2, "'load' while"}));

// Each line outside `at` sets something that has one value: given twice, the file is refused
// rather than one of the two silently taken.
INSTANTIATE_TEST_SUITE_P(
    GivenTwice, MalformedScenarioTest,
    ::testing::Values(
        Malformed{"start-tick 1\nframes 1\nstart-tick 1\n", 3, "'start-tick' is given twice"},
        Malformed{"frame-ms 1\n\nframe-ms 2\nframes 1\n", 3, "'frame-ms' is given twice"},
        Malformed{"player 1\nplayer 2\nframes 1\n", 2, "'player' is given twice"},
        Malformed{"vehicle 1\nvehicle 2\nframes 1\n", 2, "'vehicle' is given twice"},
        Malformed{"orientation 0 0 0\norientation 1 0 0\nframes 1\n", 2,
                  "'orientation' is given twice (first on line 1)"},
        Malformed{"seat in\nseat out\nframes 1\n", 2, "'seat' is given twice"},
        Malformed{"script-start 0\nframes 1\nscript-start 0\n", 3, "'script-start' is given"},
        Malformed{"ini-none\nframes 1\nini-none\n", 3,
                  "the key binding file at the start is given twice (first on line 1)"},
        Malformed{"ini <<E\nE\nframes 1\nini-none\n", 4, "key binding file at the start is given"},
        Malformed{"ini-none\nframes 1\nini <<E\nE\n", 3, "key binding file at the start is given"},
        Malformed{"ini-none\nframes 1\nini-file x.ini\n", 3,
                  "key binding file at the start is given"}));

// An error quotes what was written, but never more than about 60 bytes of it, and never a control
// byte as it is: the message lands on a terminal.
INSTANTIATE_TEST_SUITE_P(
    Quoting, MalformedScenarioTest,
    ::testing::Values(Malformed{"frames 1\x1b[2J\n", 1, "not '1\\x1B[2J'"},
                      Malformed{"frames 1\nat 0 ini-file a\x07"
                                "b\r\n",
                                2, "cannot read 'a\\x07b'"},
                      Malformed{"fr\xC3\xA9mes 1\n", 1, "unknown command 'fr\xC3\xA9mes'"},
                      Malformed{"fr\xC2\x9Bmes 1\n", 1, "unknown command 'fr\\xC2\\x9Bmes'"},
                      Malformed{"fr\xFFmes 1\n", 1, "unknown command 'fr\\xFFmes'"}));

// A file saved in a wide Unicode form (a Windows shell's `>` writes UTF-16) is named as such, with
// the fix, whatever its byte order and with or without a mark; its CR LF line ends are not blamed.
TEST(ScenarioReader, NamesAWideUnicodeFile) {
  struct Form {
    const char* name;
    std::size_t width;
    bool bigEndian;
    std::string_view mark;
  };
  using namespace std::string_view_literals;
  const Form forms[] = {{"UTF-16 (little-endian)", 2, false, "\xFF\xFE"sv},
                        {"UTF-16 (little-endian)", 2, false, ""sv},
                        {"UTF-16 (big-endian)", 2, true, "\xFE\xFF"sv},
                        {"UTF-16 (big-endian)", 2, true, ""sv},
                        {"UTF-32 (little-endian)", 4, false, "\xFF\xFE\0\0"sv},
                        {"UTF-32 (little-endian)", 4, false, ""sv},
                        {"UTF-32 (big-endian)", 4, true, "\0\0\xFE\xFF"sv},
                        {"UTF-32 (big-endian)", 4, true, ""sv}};
  for (const Form& form : forms) {
    std::string bytes(form.mark);
    for (const char c : "# wide\r\nframes 1\r\n"sv) {
      std::string unit(form.width, '\0');
      unit[form.bigEndian ? form.width - 1 : 0] = c;
      bytes += unit;
    }
    try {
      ParseScenario(bytes, "w.scenario", ".");
      ADD_FAILURE() << form.name << " accepted";
    } catch (const ScenarioError& error) {
      // Only UTF-16 in its little-endian order is what such a shell writes.
      const bool shells = form.width == 2 && !form.bigEndian;
      EXPECT_EQ(std::string(error.what()),
                std::string("w.scenario:1: the file is saved as ") + form.name +
                    (shells ? ", as a Windows shell's '>' writes text" : "") +
                    "; save it as UTF-8 or ASCII");
    }
  }
}

// Each mark is U+FEFF as its encoding writes it, and a text is found to start with the longest
// mark that fits it (UTF-32's little-endian mark begins with UTF-16's).
TEST(ByteOrderMarks, AreTheZeroWidthNoBreakSpaceInTheirEncoding) {
  constexpr char32_t kMark = U'\uFEFF';
  for (const ByteOrderMarkRow& row : kByteOrderMarks) {
    std::string expected;
    if (row.unitBytes == 1) {
      expected = reinterpret_cast<const char*>(u8"\uFEFF");
    } else {
      for (std::size_t i = 0; i < row.unitBytes; ++i) {
        const std::size_t shift = 8 * (row.bigEndian ? row.unitBytes - 1 - i : i);
        expected.push_back(static_cast<char>((kMark >> shift) & 0xFF));
      }
    }
    EXPECT_EQ(row.bytes, expected) << row.encoding << (row.bigEndian ? " big" : " little");
    EXPECT_EQ(ByteOrderMarkAt(std::string(row.bytes) + "x"), row.mark) << row.encoding;
  }
  EXPECT_EQ(ByteOrderMarkAt("x"), ByteOrderMark::kNone);
}

TEST(ScenarioReader, QuotesALongWordShortened) {
  const std::string word(5u << 20, 'x');
  try {
    ParseScenario("frames " + word + "\n", "s", ".");
    FAIL() << "accepted";
  } catch (const ScenarioError& error) {
    EXPECT_EQ(std::string(error.what()),
              "s:1: frames must be a decimal or 0x hexadecimal number, not '" +
                  std::string(kQuotedBytes, 'x') + "...'");
  }
}

TEST(QuotedText, CutsAtACharactersEnd) {
  // 59 bytes, then a two-byte character that would end past the 60th byte: kept whole.
  const std::string text = std::string(kQuotedBytes - 1, 'a') + "\xC3\xA9" + "b";
  EXPECT_EQ(Quoted(text), "'" + std::string(kQuotedBytes - 1, 'a') + "\xC3\xA9...'");
  EXPECT_EQ(Quoted(std::string(kQuotedBytes, 'a')), "'" + std::string(kQuotedBytes, 'a') + "'");
  EXPECT_EQ(Quoted(std::string_view("\0\x7F\xE2\x82", 4)), "'\\x00\\x7F\\xE2\\x82'");
}

// Every printable character is shown whole, of any length in UTF-8, at the edges of each length's
// range; what starts no character, or is cut short, is shown byte by byte.
TEST(QuotedText, ShowsCharactersOfEachLengthWholeAndEscapesTheRest) {
  const std::pair<std::string, std::string> cases[] = {
      {"~", "~"},
      {"\xC2\xA0", "\xC2\xA0"},                  // U+00A0, the first after the C1 controls
      {"\xDF\xBF", "\xDF\xBF"},                  // U+07FF
      {"\xE0\xA0\x80", "\xE0\xA0\x80"},          // U+0800
      {"\xEF\xBF\xBD", "\xEF\xBF\xBD"},          // U+FFFD
      {"\xF0\x90\x80\x80", "\xF0\x90\x80\x80"},  // U+10000
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // U+1F600
      {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},  // U+10FFFF, the last
      {"\xC2\x85", "\\xC2\\x85"},                // a C1 control
      {"\xF5\x80\x80\x80", "\\xF5\\x80\\x80\\x80"},
      {"\xF0\x9F\x98", "\\xF0\\x9F\\x98"},  // cut short
      {"\xF0\x9F\x98"
       "a",
       "\\xF0\\x9F\\x98a"},
  };
  for (const auto& [text, shown] : cases) {
    EXPECT_EQ(Quoted(text), "'" + shown + "'") << Quoted(text);
    EXPECT_EQ(Quoted(text + text), "'" + shown + shown + "'") << Quoted(text);
  }
  // A four-byte character that would end past the cut is kept whole.
  const std::string text = std::string(kQuotedBytes - 1, 'a') + "\xF0\x9F\x98\x80" + "b";
  EXPECT_EQ(Quoted(text), "'" + std::string(kQuotedBytes - 1, 'a') + "\xF0\x9F\x98\x80...'");
}

// What is wrong with the file as a whole is not blamed on a line.
TEST(ScenarioReader, RefusesAnEmptyOrOversizedTextWithoutALine) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "t.scenario: the file is empty: a scenario needs at least a 'frames N' line"},
      {"\n# only a comment\n  \n",
       "t.scenario: the file holds only blank lines and comments: a scenario needs at least a "
       "'frames N' line"},
      {"frames 1\n" + std::string(16u << 20, '\n'), "t.scenario: is larger than 16 MiB"}};
  for (const auto& [text, message] : cases) {
    try {
      ParseScenario(text, "t.scenario", ".");
      ADD_FAILURE() << "accepted " << message;
    } catch (const ScenarioError& error) {
      EXPECT_EQ(error.line(), 0u);
      EXPECT_EQ(std::string(error.what()), message);
    }
  }
}

// A NUL cannot be part of a file name; cutting the path there would read another file.
TEST(ScenarioReader, RefusesANulInAKeyFilePath) {
  const test::PrivateFolder files("nul-path");
  std::ofstream(files.path() / "a", std::ios::binary) << "bForward: 87\n";
  for (const char* line : {"ini-file a", "at 0 ini-file a"}) {
    const std::string text = "frames 1\n" + std::string(line) + std::string("\0.ini\n", 6);
    try {
      ParseScenario(text, "s", files.path());
      ADD_FAILURE() << "accepted " << line;
    } catch (const ScenarioError& error) {
      EXPECT_EQ(error.line(), 2u);
      EXPECT_NE(std::string(error.what()).find("'a\\x00.ini' holds a NUL byte"), std::string::npos)
          << error.what();
    }
  }
  // Blanks inside a path are kept; blanks around it are not.
  const Scenario spaced = ParseScenario("frames 1\nini-file  a \r\n", "s", files.path());
  EXPECT_EQ(*spaced.ini, "bForward: 87\n");
}

// One large key file named on many lines would otherwise be held once per line: the reads add up
// to 16 MiB at most.
TEST(ScenarioReader, KeyFilesReadAddUpTo16MiBAtMost) {
  const test::PrivateFolder files("reads-add-up");
  const std::filesystem::path& folder = files.path();
  constexpr std::size_t kHalf = 8u << 20;
  std::ofstream(folder / "half.ini", std::ios::binary) << std::string(kHalf, ' ');
  std::ofstream(folder / "more.ini", std::ios::binary) << std::string(kHalf + 1, ' ');
  EXPECT_NO_THROW(
      ParseScenario("ini-file half.ini\nat 0 ini-file half.ini\nframes 1\n", "s", folder));
  try {
    ParseScenario("frames 1\nini-file half.ini\nat 0 ini-file more.ini\nat 0 ini-none\n", "s",
                  folder);
    ADD_FAILURE() << "accepted";
  } catch (const ScenarioError& error) {
    EXPECT_EQ(error.line(), 3u);
    EXPECT_NE(std::string(error.what()).find("add up to more than 16 MiB"), std::string::npos)
        << error.what();
  }
}

// `ini-file` is found beside the scenario file itself, wherever a link to it is; a path that
// cannot be read is told as written and as tried.
TEST(ScenarioReader, FindsAKeyFileBesideTheScenarioALinkLeadsTo) {
  const test::PrivateFolder files("through-link");
  const std::filesystem::path& folder = files.path();
  std::filesystem::create_directories(folder / "real");
  std::filesystem::create_directories(folder / "links");
  std::ofstream(folder / "real" / "keys.ini") << "bForward: 87\n";
  std::ofstream(folder / "links" / "keys.ini") << "a decoy\n";
  std::ofstream(folder / "real" / "s.scenario") << "ini-file keys.ini\nframes 1\n";
  std::ofstream(folder / "real" / "gone.scenario") << "frames 1\nini-file gone.ini\n";
  std::filesystem::create_symlink("../real/s.scenario", folder / "links" / "s.scenario");
  std::filesystem::create_symlink(folder / "real" / "gone.scenario",
                                  folder / "links" / "gone.scenario");
  EXPECT_EQ(*ReadScenarioFile(folder / "links" / "s.scenario").ini, "bForward: 87\n");
  try {
    ReadScenarioFile(folder / "links" / "gone.scenario");
    ADD_FAILURE() << "accepted";
  } catch (const ScenarioError& error) {
    EXPECT_EQ(std::string(error.what()),
              (folder / "links" / "gone.scenario").string() + ":2: cannot read 'gone.ini' (tried " +
                  (folder / "real" / "gone.ini").string() + "): No such file or directory");
  }
}

TEST(ScenarioReader, TakesTheHookEventsInFrameOrderThenFileOrder) {
  for (const char* text :
       {"frames 5\nat 4 load\nat 2 unload\n", "frames 5\nat 2 unload\nat 2 load\n",
        "frames 5\nat 3 load\nat 1 unload\nat 3 script-restart\n"}) {
    EXPECT_NO_THROW(ParseScenario(text, "s", ".")) << text;
  }
}

}  // namespace
}  // namespace airdrift::sim
