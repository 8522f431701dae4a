// The character library of airdrift-ini: decoding a line as the player's editor does, what each
// character is, what it folds to, its name and its width on a console.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/airdrift-ini/unicode/characters.h"

namespace airdrift::tools::unicode {

// Found by argument-dependent lookup, so beside Character.
void PrintTo(const Character& character, std::ostream* out) {
  *out << "{U+" << std::hex << std::uppercase << static_cast<std::uint32_t>(character.code)
       << std::dec << " at " << character.at << ", " << character.bytes << " bytes}";
}

namespace {

std::string Hex(std::u32string_view text) {
  std::ostringstream out;
  out << std::hex << std::uppercase;
  for (const char32_t c : text) out << " U+" << static_cast<std::uint32_t>(c);
  return out.str();
}

struct DecodeCase {
  const char* name;
  std::string text;
  bool utf8;
  std::vector<Character> characters;
};

TEST(UnicodeTest, DecodesUtf8OrElseTheWholeLineAsWindows1252) {
  const DecodeCase cases[] = {
      {"empty", "", true, {}},
      {"ASCII", "b=1", true, {{U'b', 0, 1}, {U'=', 1, 1}, {U'1', 2, 1}}},
      {"two bytes", "ö:", true, {{U'ö', 0, 2}, {U':', 2, 1}}},
      {"four bytes", "a\xF0\x9F\x98\x80", true, {{U'a', 0, 1}, {0x1F600, 1, 4}}},
      {"ANSI quotes", "\x91x\x92", false, {{0x2018, 0, 1}, {U'x', 1, 1}, {0x2019, 2, 1}}},
      {"ANSI letter", "90\xE9", false, {{U'9', 0, 1}, {U'0', 1, 1}, {U'é', 2, 1}}},
      // One bad byte makes the whole line ANSI, also its valid UTF-8 ("é" as "Ã©").
      {"UTF-8 beside a bad byte",
       "\xC3\xA9\x81",
       false,
       {{U'Ã', 0, 1}, {U'©', 1, 1}, {0xFFFD, 2, 1}}},
      {"undefined ANSI bytes",
       "\x8D\x8F\x90\x9D",
       false,
       {{0xFFFD, 0, 1}, {0xFFFD, 1, 1}, {0xFFFD, 2, 1}, {0xFFFD, 3, 1}}},
      {"overlong slash", "\xC0\xAF", false, {{U'À', 0, 1}, {U'¯', 1, 1}}},
      {"surrogate", "\xED\xA0\x80", false, {{U'í', 0, 1}, {0xA0, 1, 1}, {0x20AC, 2, 1}}},
      {"cut short", "\xF0\x9F\x98", false, {{U'ð', 0, 1}, {0x0178, 1, 1}, {0x02DC, 2, 1}}},
      {"above U+10FFFF",
       "\xF4\x90\x80\x80",
       false,
       {{U'ô', 0, 1}, {0xFFFD, 1, 1}, {0x20AC, 2, 1}, {0x20AC, 3, 1}}},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(Decode(c.text), c.characters) << c.name;
    EXPECT_EQ(IsValidUtf8(c.text), c.utf8) << c.name;
  }
  EXPECT_FALSE(IsValidUtf8("\xE0\x80\x80"));  // overlong
  EXPECT_FALSE(IsValidUtf8("\x80"));
  EXPECT_TRUE(IsValidUtf8("\xF4\x8F\xBF\xBF"));  // U+10FFFF
}

struct ClassCase {
  char32_t code;
  const char* classes;  // L letter, D digit, M mark, S space, I invisible
};

TEST(UnicodeTest, ClassesComeFromTheCharacterDatabase) {
  const ClassCase cases[] = {
      {U'o', "L"},   {0x043E, "L"},  // Cyrillic о, a letter like the Latin one
      {U'Z', "L"},   {0x4E2D, "L"},  {0xAC00, "L"}, {0x20000, "L"},  // ideographs, Hangul
      {U'7', "D"},   {0xFF11, "D"},  {0x0663, "D"}, {0x2460, ""},    // ① is no Nd digit
      {0x0308, "M"}, {0x0903, "M"},  {0x20DD, "M"}, {0x034F, "MI"},  // grapheme joiner
      {U' ', "S"},   {U'\t', "S"},   {U'\r', "S"},  {0x00A0, "S"},  {0x2002, "S"},  {0x200A, "S"},
      {0x3000, "S"}, {0x200B, "I"},  {0x00AD, "I"}, {0x2060, "I"},  {0x200E, "I"},  {0xFEFF, "I"},
      {0x180E, "I"}, {0x3164, "LI"},  // Hangul filler
      {U'=', ""},    {U':', ""},     {0xE000, ""},  {0x0378, ""},   {0x10FFFF, ""}, {0x110000, ""},
  };
  for (const ClassCase& c : cases) {
    std::string classes;
    if (IsLetter(c.code)) classes += 'L';
    if (IsDigit(c.code)) classes += 'D';
    if (IsMark(c.code)) classes += 'M';
    if (IsSpace(c.code)) classes += 'S';
    if (IsInvisible(c.code)) classes += 'I';
    EXPECT_EQ(classes, c.classes) << "U+" << std::hex << static_cast<std::uint32_t>(c.code);
  }
}

TEST(UnicodeTest, FoldsToPlainLetters) {
  const std::pair<char32_t, std::u32string> cases[] = {
      {U'ö', U"o"},
      {0xFF26, U"f"},  // full-width F
      {0xFB01, U"fi"},
      {0xFF1A, U":"},
      {0x00A0, U" "},
      {0x2002, U" "},
      {0x3000, U" "},
      {0x01C4, U"dz"},
      {0x212B, U"a"},  // Angstrom sign, via Å
      {0x1D400, U"a"},
      {0x2460, U"1"},
      {0x00BD, U"1\u20442"},
      {U'A', U"a"},
      {U'a', U"a"},
      {0x043E, U"\u043E"},  // Cyrillic о stays itself
      {0x2126, U"\u03A9"},  // Ohm sign to omega, not lower-cased
      {0x4E2D, U"\u4E2D"},
      {0xAC01, U"\u1100\u1161\u11A8"},
      {0xAC00, U"\u1100\u1161"},
      {0x0308, U""},
      {0x0344, U""},
      {0x200B, U""},
      {0xFEFF, U""},
      {0x00AD, U""},
      {0x00A8, U" "},  // diaeresis: a space and a mark
  };
  for (const auto& [code, folded] : cases) {
    EXPECT_EQ(Hex(Folded(code)), Hex(folded))
        << "U+" << std::hex << static_cast<std::uint32_t>(code);
  }
}

TEST(UnicodeTest, NamesAsInTheCharacterDatabase) {
  const std::pair<char32_t, const char*> cases[] = {
      {U'A', "LATIN CAPITAL LETTER A"},
      {0x043E, "CYRILLIC SMALL LETTER O"},
      {0x200B, "ZERO WIDTH SPACE"},
      {0x00A0, "NO-BREAK SPACE"},
      {0xFEFF, "ZERO WIDTH NO-BREAK SPACE"},
      {0x00AD, "SOFT HYPHEN"},
      {0xFBF9,
       "ARABIC LIGATURE UIGHUR KIRGHIZ YEH WITH HAMZA ABOVE WITH ALEF MAKSURA ISOLATED FORM"},
      {0x1F600, "GRINNING FACE"},
      {0x0000, "NULL"},
      {U'\r', "CARRIAGE RETURN"},
      {0x0085, "NEXT LINE"},
      {0x0080, "PADDING CHARACTER"},  // a control with no control alias
      {0x4E2D, "CJK UNIFIED IDEOGRAPH-4E2D"},
      {0x20000, "CJK UNIFIED IDEOGRAPH-20000"},
      {0xF900, "CJK COMPATIBILITY IDEOGRAPH-F900"},
      {0xAC00, "HANGUL SYLLABLE GA"},
      {0xAC01, "HANGUL SYLLABLE GAG"},
      {0xC544, "HANGUL SYLLABLE A"},
      {0xD7A3, "HANGUL SYLLABLE HIH"},
      {0xE000, "<private-use-E000>"},
      {0x10FFFD, "<private-use-10FFFD>"},
      {0x0378, ""},
      {0xFFFF, ""},
      {0x10FFFF, ""},
      {0x110000, ""},
  };
  for (const auto& [code, name] : cases) {
    EXPECT_EQ(Name(code), name) << "U+" << std::hex << static_cast<std::uint32_t>(code);
  }
}

// Every name and general category in the file the tables are made from, which catches a name
// decoded from the wrong place in the compressed tables.
TEST(UnicodeTest, AgreesWithEveryLineOfUnicodeData) {
  std::ifstream file(AIRDRIFT_UNICODE_DIR "/UnicodeData.txt");
  ASSERT_TRUE(file) << AIRDRIFT_UNICODE_DIR "/UnicodeData.txt";
  std::size_t lines = 0;
  for (std::string line; std::getline(file, line); ++lines) {
    std::vector<std::string> fields;
    std::istringstream in(line);
    for (std::string field; std::getline(in, field, ';');) fields.push_back(field);
    const auto code = static_cast<char32_t>(std::stoul(fields.at(0), nullptr, 16));
    const std::string& name = fields.at(1);
    const std::string& category = fields.at(2);
    if (name.front() != '<') {
      EXPECT_EQ(Name(code), name);
    }
    EXPECT_EQ(IsLetter(code), category[0] == 'L') << line;
    EXPECT_EQ(IsDigit(code), category == "Nd") << line;
    EXPECT_EQ(IsMark(code), category[0] == 'M') << line;
  }
  EXPECT_GT(lines, 30000u);
}

TEST(UnicodeTest, ColumnsOnAConsole) {
  const std::pair<char32_t, int> characters[] = {
      {U'a', 1},   {0x043E, 1},  {0x00A0, 1}, {0x4E2D, 2},  {0xFF26, 2}, {0x3000, 2},
      {0xAC00, 2}, {0x1F600, 2}, {0xFA6E, 2}, {0x2A6E0, 2},  // unassigned, in ideograph blocks
      {0x0308, 0}, {0x200B, 0},  {0xFEFF, 0}, {0x00AD, 0},  {0x3099, 0},  // a wide mark
  };
  for (const auto& [code, columns] : characters) {
    EXPECT_EQ(Columns(code), columns) << "U+" << std::hex << static_cast<std::uint32_t>(code);
  }
  const std::pair<std::string, std::size_t> texts[] = {
      {"", 0},
      {"D:\\Spiele\\Airdrift", 18},
      {"D:\\ゲーム\\飛行機\\scripts", 24},  // 6 wide characters
      {"e\xCC\x81", 1},                     // e and a combining acute
      {"\x91x\x92", 3},                     // ANSI quotes
  };
  for (const auto& [text, columns] : texts) EXPECT_EQ(Columns(text), columns) << text;
}

TEST(UnicodeTest, Utf8OfACodePoint) {
  const std::pair<char32_t, std::string> cases[] = {
      {U'A', "A"},
      {0x00E9, "\xC3\xA9"},
      {0x20AC, "\xE2\x82\xAC"},
      {0x1F600, "\xF0\x9F\x98\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& [code, utf8] : cases) {
    EXPECT_EQ(Utf8(code), utf8);
    if (code == 0xD800 || code == 0x110000) continue;
    EXPECT_EQ(Decode(utf8), (std::vector<Character>{{code, 0, utf8.size()}}));
  }
}

}  // namespace
}  // namespace airdrift::tools::unicode
