// The key binding file: which lines set which key, and what the file as a whole does.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "input/key_bindings.h"
#include "key_binding_helpers.h"
#include "sim/key_file_folder.h"

using namespace airdrift::plugin;

namespace {

using airdrift::test::AllSet;
using airdrift::test::Apply;
using airdrift::test::Fields;
using airdrift::test::KeyNamed;

using airdrift::test::ParsedLines;

// Keys by their names in the file.
using Effect = std::vector<std::pair<std::string_view, std::int32_t>>;

// The record after `bytes`, as {key, value} changes from AllSet().
Effect Changes(std::string_view bytes) {
  const KeyBindings before = AllSet();
  const KeyBindings after = Apply(bytes);
  Effect changes;
  for (const KeyEntry& entry : kKeys) {
    if (after.*entry.field != before.*entry.field)
      changes.emplace_back(entry.name, after.*entry.field);
  }
  return changes;
}

struct LineCase {
  const char* line;
  Effect effect;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class KeyBindingLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(KeyBindingLineTest, SetsWhatTheLineSupplies) {
  // As the last line, and as a line that an LF or a CR LF ends, which the loader looks at only
  // where a name may begin.
  for (const std::string_view end : {"", "\n", "\r\n"}) {
    EXPECT_EQ(Changes(std::string(GetParam().line) + std::string(end)), GetParam().effect)
        << "line: " << GetParam().line << ", ended by " << end.size() << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, KeyBindingLineTest,
    ::testing::Values(
        LineCase{"bEnableDisable: 117", {{"bEnableDisable", 117}}},
        LineCase{"bForward:87", {{"bForward", 87}}},
        LineCase{"  bYewLeft :  65  ", {{"bYewLeft", 65}}}, LineCase{"[keys]", {}},
        LineCase{"bForward 87", {}}, LineCase{"87 bForward", {{"bForward", 87}}},
        LineCase{"bforward: 87", {}}, LineCase{"xbForwardx: 87", {{"bForward", 87}}},
        LineCase{"; bForward: 87", {{"bForward", 87}}},
        LineCase{"bForward: 87 bBackward: 83", {{"bForward", 87}}},
        LineCase{"bHandBrake: 32 was bForward", {{"bForward", 32}}},
        LineCase{"a:b bForward: 87", {}}, LineCase{"bForward: +87", {{"bForward", 87}}},
        LineCase{"bForward: + 87", {}}, LineCase{"bForward: 087", {{"bForward", 87}}},
        LineCase{"bForward: 0x57", {{"bForward", 0}}},
        LineCase{"bForward: 1,000", {{"bForward", 1}}},
        LineCase{"bForward: 87abc", {{"bForward", 87}}}, LineCase{"bForward: abc", {}},
        LineCase{"bForward:", {}}, LineCase{"bForward: -1", {{"bForward", -1}}},
        LineCase{"bForward: 2147483647", {{"bForward", 2147483647}}},
        LineCase{"bForward: 4294967295", {}}, LineCase{"bForward: 2147483648", {}},
        LineCase{"bForward: -2147483648", {{"bForward", -2147483647 - 1}}},
        LineCase{"bForward: -2147483649", {}},
        // Ten times -2^31: the magnitude grows on from exactly 2^31, else it would read as -2^31.
        LineCase{"bForward: -21474836480", {}},
        LineCase{"bForward: 000000000000000000000000087", {{"bForward", 87}}},
        LineCase{"bForward: 99999999999999999999999999999", {}},
        LineCase{"bForward: 18446744073709551703", {}},  // 2^64 + 87: no wrap to 87
        LineCase{"bForward:\t\v\f 12", {{"bForward", 12}}}, LineCase{"bForward: -", {}},
        LineCase{"bBackward bForward: 5", {{"bForward", 5}}},  // record order, not line order
        LineCase{"bBackwardbForward: 5", {{"bForward", 5}}},   // a name right after another
        LineCase{"bbHandBrakee: 9", {{"bHandBrake", 9}}},
        LineCase{"bPitchBackward: 4", {{"bPitchBack", 4}}},  // holds bPitchBack, not bBackward
        LineCase{"bPitchForward: 4", {{"bPitchForward", 4}}},
        LineCase{"bYewLeft:: 5", {}},  // the value text starts at the second colon
        LineCase{"bYewLeft:5:6", {{"bYewLeft", 5}}}),
    [](const auto& caseInfo) { return "Line" + std::to_string(caseInfo.index); });

TEST(KeyBindingFile, LaterValidLinesWinAndInvalidOnesUndoNothing) {
  EXPECT_EQ(Changes("bForward: 1\nbForward: 2\n"), (Effect{{"bForward", 2}}));
  EXPECT_EQ(Changes("bForward: 1\nbForward: x\n"), (Effect{{"bForward", 1}}));
}

TEST(KeyBindingFile, LineEnds) {
  const Effect both{{"bForward", 87}, {"bBackward", 83}};
  EXPECT_EQ(Changes("bForward: 87\nbBackward: 83\n"), both);
  EXPECT_EQ(Changes("bForward: 87\r\nbBackward: 83\r\n"), both);
  EXPECT_EQ(Changes("bForward: 87\nbBackward: 83"), both) << "the last line needs no line end";
  EXPECT_EQ(Changes("\n\r\n\nbForward: 87\n\n"), (Effect{{"bForward", 87}}));
  // Lone CRs do not end lines: one line, its first key in record order, value after the first
  // colon.
  EXPECT_EQ(Changes("bBackward: 83\rbForward: 87\r"), (Effect{{"bForward", 83}}));
  EXPECT_EQ(Changes("bForward: 87\r\r\nbBackward: 83"), both) << "only the CR before LF goes";
}

TEST(KeyBindingFile, SubstituteByteEndsTheFile) {
  EXPECT_EQ(Changes("bForward: 87\n\x1A"
                    "bBackward: 83\n"),
            (Effect{{"bForward", 87}}));
  // Inside a line: the line is cut there and applied.
  EXPECT_EQ(Changes("bBackward: 83\nbForward: 8\x1A"
                    "7\n"),
            (Effect{{"bForward", 8}, {"bBackward", 83}}));
  EXPECT_EQ(Changes("bForw\x1A"
                    "ard: 87\n"),
            Effect{});
}

TEST(KeyBindingFile, EncodingsAreBytes) {
  // A byte-order mark is part of the first line; the name still occurs in it.
  EXPECT_EQ(Changes("\xEF\xBB\xBF"
                    "bForward: 87\n"),
            (Effect{{"bForward", 87}}));
  // The mark spoils a value text that would start with it.
  EXPECT_EQ(Changes("\xEF\xBB\xBF"
                    "87 bForward\n"),
            Effect{});
  const char16_t utf16[] =
      u"\xFEFF"
      "bForward: 87\r\n";
  EXPECT_EQ(Changes(std::string_view(reinterpret_cast<const char*>(utf16), sizeof utf16 - 2)),
            Effect{});
  EXPECT_EQ(Changes(std::string_view("bForward: 8\0"
                                     "7\n",
                                     14)),
            (Effect{{"bForward", 8}}));
  EXPECT_EQ(Changes(""), Effect{});
}

TEST(KeyBindingFile, PiecesOfAnySizeGiveTheSameResult) {
  const std::string file =
      "junk bEnableDisable junk: 117\r\nbForward: 87\nbBackward\r: 83\r\nbHandBra\nke: 1\n"
      "bYewLeft: 65\rbYewRight: 68\r\n\r\nbbPitchForwardd:+3\r\r\n\x1A"
      "bPitchBack: 1";
  const KeyBindings whole = Apply(file);
  for (std::size_t piece = 1; piece <= 17; ++piece) {
    KeyBindings bindings = AllSet();
    KeyBindingParser parser(StoreKeyBinding{&bindings});
    for (std::size_t at = 0; at < file.size(); at += piece) {
      const std::size_t count = std::min(piece, file.size() - at);
      if (!parser.Feed({reinterpret_cast<const unsigned char*>(file.data()) + at, count})) break;
    }
    parser.End();
    EXPECT_EQ(Fields(bindings), Fields(whole)) << "pieces of " << piece;
  }
  EXPECT_EQ(Changes(file), (Effect{{"bEnableDisable", 117},
                                   {"bForward", 87},
                                   {"bBackward", 83},
                                   {"bYewLeft", 65},
                                   {"bPitchForward", 3}}));
}

// The lines of `bytes` as a parser searching `kNames` reports them when it is fed a first piece of
// `first` bytes, then pieces of `then` bytes.
template <const auto& kNames = key_file::kKeyNames>
std::vector<KeyBindingLine> ParsedInPieces(std::string_view bytes, std::size_t first,
                                           std::size_t then) {
  std::vector<KeyBindingLine> lines;
  const auto keep = [&lines](const KeyBindingLine& line) { lines.push_back(line); };
  KeyBindingParser<decltype(keep), 0, kNames> parser(keep);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t at = 0, size = first; at < bytes.size(); at += size, size = then) {
    size = std::min(size, bytes.size() - at);
    if (!parser.Feed({data + at, size})) break;
  }
  parser.End();
  return lines;
}

// The same, fed two pieces, cut at `split`.
template <const auto& kNames = key_file::kKeyNames>
std::vector<KeyBindingLine> ParsedInTwoPieces(std::string_view bytes, std::size_t split) {
  return ParsedInPieces<kNames>(bytes, split, bytes.size());
}

TEST(KeyBindingFile, ANameCutAnywhereBetweenTwoPiecesIsFound) {
  for (const KeyEntry& entry : kKeys) {
    const std::string line = "x" + std::string(entry.name) + ": 5\n";
    for (std::size_t split = 1; split < line.size(); ++split) {
      const auto lines = ParsedInTwoPieces(line, split);
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].key, KeyNamed(entry.name)) << line << " cut at " << split;
    }
  }
}

// Names of other shapes than the table's, for a parser that searches them: short, one byte, not
// beginning with b, longer than 16 bytes, one that overlaps itself, one that ends where another
// begins, and one beyond ASCII (which the table forbids, but the search does not rest on).
constexpr std::array<std::string_view, 6> kOtherNames = {
    "bUp", "x", "UpUp", "bDownb", "bBackwardsAndForwardsAndAroundAgain", "\xE9t\xE9"};
// Nothing but one-byte names: the parser then keeps a single byte of a line's earlier pieces.
constexpr std::array<std::string_view, 1> kOneByteName = {"x"};

template <const auto& kNames>
void ExpectACrLfCutBetweenTwoPiecesEndsTheLineAsWhole(std::string_view file) {
  const auto whole = ParsedInTwoPieces<kNames>(file, 0);
  ASSERT_EQ(whole.size(), 2u);
  for (std::size_t split = 0; split <= file.size(); ++split) {
    const auto lines = ParsedInTwoPieces<kNames>(file, split);
    ASSERT_EQ(lines.size(), whole.size()) << "cut at " << split;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].number, whole[i].number) << "cut at " << split;
      EXPECT_EQ(lines[i].length, whole[i].length) << "cut at " << split;
      EXPECT_EQ(lines[i].key, whole[i].key) << "cut at " << split;
      EXPECT_EQ(lines[i].numberEnd, NumberEnd::kLineEnd) << "cut at " << split;
    }
  }
}

TEST(KeyBindingFile, ACrLfCutBetweenTwoPiecesEndsTheLineAsWhole) {
  // A blank CR LF line is no line to report, and a CR before the LF does not end the number.
  ExpectACrLfCutBetweenTwoPiecesEndsTheLineAsWhole<key_file::kKeyNames>(
      "bForward: 87\r\n\r\nbBackward: 83\r\n");
  ExpectACrLfCutBetweenTwoPiecesEndsTheLineAsWhole<kOneByteName>("x: 87\r\n\r\nx: 83\r\n");
}

// A line, and what a parser searching kOtherNames finds in it.
struct OtherNamesCase {
  std::string_view line;
  std::optional<Key> key;  // a place in kOtherNames
  KeyMask namesFound;
};

TEST(KeyBindingFile, NamesOfAnyShapeAreFoundHoweverPiecesCutThem) {
  const auto place = [](std::size_t i) { return std::optional(static_cast<Key>(i)); };
  const OtherNamesCase cases[] = {
      {"bUp: 38", place(0), KeyBit(0)},
      {"x", place(1), KeyBit(1)},
      {"UpUpUp: 1", place(2), KeyBit(2)},
      {"UpU: 1", std::nullopt, 0},
      // Each begins inside the other.
      {"bDownbUp: 1", place(0), KeyBit(0) | KeyBit(3)},
      {"bBackwardsAndForwardsAndAroundAgain: 1", place(4), KeyBit(4)},
      {"bBackwardsAndForwardsAndAroundAgai: bU p", std::nullopt, 0},
      {"\xE9t\xE9: 9 \xE9t", place(5), KeyBit(5)},
  };
  for (const OtherNamesCase& c : cases) {
    const std::string file = std::string(c.line) + "\r\n";
    // Cut in two anywhere, and in pieces of every size.
    for (std::size_t split = 0; split <= file.size(); ++split) {
      for (const std::size_t then : {file.size(), split}) {
        if (then == 0) continue;
        const auto lines = ParsedInPieces<kOtherNames>(file, split, then);
        ASSERT_EQ(lines.size(), 1u) << c.line;
        EXPECT_EQ(lines[0].key, c.key) << c.line << " pieces of " << split << ", " << then;
        EXPECT_EQ(lines[0].namesFound, c.namesFound)
            << c.line << " pieces of " << split << ", " << then;
      }
    }
  }
}

TEST(KeyBindingFile, ReportsEachLineWithWhyItsValueIsOrIsNotRead) {
  const auto lines = ParsedLines(
      "[keys]\n\nbForward: + 1\nbBackward 83\nbYewLeft:\nbYewRight: 99999999999\nbHandBrake: "
      "3\x1A");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].number, 1u);
  EXPECT_FALSE(lines[0].key.has_value());
  EXPECT_EQ(lines[1].number, 3u);
  EXPECT_EQ(lines[1].status, ValueStatus::kSignWithoutDigit);
  EXPECT_EQ(lines[2].status, ValueStatus::kNotANumber);
  EXPECT_FALSE(lines[2].hasColon);
  EXPECT_EQ(lines[3].status, ValueStatus::kEmpty);
  EXPECT_EQ(lines[4].status, ValueStatus::kOutOfRange);
  EXPECT_EQ(lines[5].key, KeyNamed("bHandBrake"));
  EXPECT_EQ(lines[5].value, 3);
}

TEST(KeyBindingFile, ReportsEveryNameOnALine) {
  const auto lines = ParsedLines("bHandBrake: 32 was bForward, bbYewLeftt\n");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].key, KeyNamed("bForward"));
  EXPECT_EQ(lines[0].namesFound, KeyBit(KeyNamed("bForward")) | KeyBit(KeyNamed("bYewLeft")) |
                                     KeyBit(KeyNamed("bHandBrake")));
}

// What ended a number's digits, so that the checker can point at "0x64" or "1O5".
struct NumberEndCase {
  const char* line;
  ValueStatus status;
  NumberEnd end;
  unsigned char byte;  // for kBlank and kOtherByte
};

void PrintTo(const NumberEndCase& c, std::ostream* out) { *out << '"' << c.line << '"'; }

class NumberEndTest : public ::testing::TestWithParam<NumberEndCase> {};

TEST_P(NumberEndTest, TellsWhatEndedTheDigits) {
  const auto lines = ParsedLines(GetParam().line);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].status, GetParam().status);
  EXPECT_EQ(lines[0].numberEnd, GetParam().end);
  if (GetParam().end != NumberEnd::kLineEnd) {
    EXPECT_EQ(lines[0].endByte, GetParam().byte);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, NumberEndTest,
    ::testing::Values(
        NumberEndCase{"bForward: 100", ValueStatus::kValid, NumberEnd::kLineEnd, 0},
        NumberEndCase{"bForward: 100\n", ValueStatus::kValid, NumberEnd::kLineEnd, 0},
        NumberEndCase{"bForward: 100\r\n", ValueStatus::kValid, NumberEnd::kLineEnd, 0},
        NumberEndCase{"bForward: 1\x1A", ValueStatus::kValid, NumberEnd::kLineEnd, 0},
        NumberEndCase{"bForward: 100 # F", ValueStatus::kValid, NumberEnd::kBlank, ' '},
        NumberEndCase{"bForward: 100\t", ValueStatus::kValid, NumberEnd::kBlank, '\t'},
        NumberEndCase{"bForward: 100\r", ValueStatus::kValid, NumberEnd::kBlank, '\r'},
        NumberEndCase{"bForward: 0x64", ValueStatus::kValid, NumberEnd::kOtherByte, 'x'},
        NumberEndCase{"bForward: 1O5", ValueStatus::kValid, NumberEnd::kOtherByte, 'O'},
        NumberEndCase{"bForward: 9999999999,", ValueStatus::kOutOfRange, NumberEnd::kOtherByte,
                      ','}),
    [](const auto& caseInfo) { return "Line" + std::to_string(caseInfo.index); });

// What the checker reads off each line: its bytes, how it ended, where its value text begins and
// where its digits stopped, and its first bytes, as many as the parser keeps.
struct LineRecordCase {
  std::string_view file;
  std::uint64_t length;
  LineEnd end;
  std::uint64_t valueAt;
  std::uint64_t endByteAt;  // for a number that a byte of the line ended
  std::string_view text;    // the first 6 bytes
};

TEST(KeyBindingFile, ReportsEachLinesBytesEndAndPlaces) {
  const LineRecordCase cases[] = {
      {"bForward: 0x64\r\n", 14, LineEnd::kCrLineFeed, 9, 11, "bForwa"},
      {"bForward: 87\r", 13, LineEnd::kFileEnd, 9, 12, "bForwa"},
      {"bYewLeft:7\x1A"
       "9",
       10, LineEnd::kSubstitute, 9, 0, "bYewLe"},
      {"87 bForward\n", 11, LineEnd::kLineFeed, 0, 2, "87 bFo"},
      {"a:1\r\r\n", 4, LineEnd::kCrLineFeed, 2, 3, "a:1\r"},
  };
  for (const LineRecordCase& c : cases) {
    std::vector<KeyBindingLine> lines;
    std::string text;
    ParseKeyBindings<6>(c.file, [&](const KeyBindingLine& line) {
      lines.push_back(line);
      text = line.text;
    });
    ASSERT_EQ(lines.size(), 1u) << c.file;
    EXPECT_EQ(lines[0].length, c.length) << c.file;
    EXPECT_EQ(lines[0].end, c.end) << c.file;
    EXPECT_EQ(lines[0].valueAt, c.valueAt) << c.file;
    if (lines[0].numberEnd != NumberEnd::kLineEnd) {
      EXPECT_EQ(lines[0].endByteAt, c.endByteAt) << c.file;
    }
    EXPECT_EQ(text, c.text) << c.file;
  }
}

// Where a 0x1A byte ended the file: its line, and the bytes before it.
TEST(KeyBindingFile, SaysWhereASubstituteByteEndedTheFile) {
  const std::string file =
      "bForward: 1\n\nbYew\x1A"
      "Left: 2\n";
  KeyBindingParser parser([](const KeyBindingLine&) {});
  const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
  for (std::size_t at = 0; at < file.size() && parser.Feed({bytes + at, 1}); ++at) {
  }
  parser.End();
  EXPECT_EQ(parser.LineNumber(), 3u);
  EXPECT_EQ(parser.ByteCount(), file.find('\x1A'));
}

// LoadKeyBindings reads the file in the current directory, a folder of the test's own.
class LoadKeyBindingsTest : public ::testing::Test {
 protected:
  void Write(std::string_view bytes) { folder_.Write(bytes); }
  airdrift::sim::KeyFileFolder folder_;
};

TEST_F(LoadKeyBindingsTest, MissingOrEmptyFileWritesNothing) {
  KeyBindings bindings = AllSet();
  LoadKeyBindings(bindings);
  EXPECT_EQ(Fields(bindings), Fields(AllSet()));
  Write("");
  LoadKeyBindings(bindings);
  EXPECT_EQ(Fields(bindings), Fields(AllSet()));
}

TEST_F(LoadKeyBindingsTest, ARemovedLineLeavesTheEarlierValue) {
  KeyBindings bindings;
  Write("bForward: 87\nbBackward: 83\n");
  LoadKeyBindings(bindings);
  Write("bBackward: 84\n");
  LoadKeyBindings(bindings);
  EXPECT_EQ(bindings.bForward, 87);
  EXPECT_EQ(bindings.bBackward, 84);
  EXPECT_EQ(bindings.bEnableDisable, kUnboundKey) << "never supplied";
}

TEST_F(LoadKeyBindingsTest, ALineLongerThanTheReadBufferStillCounts) {
  std::string file(100000, 'x');
  file.replace(50000, 11, "bYewRight: ");
  file += "\n" + std::string(9000, ' ') + "bHandBrake:" + std::string(9000, ' ') + "32";
  KeyBindings bindings;
  Write(file);
  LoadKeyBindings(bindings);
  EXPECT_EQ(bindings.bYewRight, kUnboundKey) << "the value text begins with x";
  EXPECT_EQ(bindings.bHandBrake, 32);
}

}  // namespace
