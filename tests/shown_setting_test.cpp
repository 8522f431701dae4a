// What a line reads as to its writer: one rule of resemblance for every way a name can miss (a
// slip, another letter case, a look-alike from another script, an invisible character, a space),
// and the number as a player reads it, whatever the plug-in makes of either.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "key_binding_helpers.h"
#include "tools/airdrift-ini/shown_setting.h"

namespace airdrift::tools {
namespace {

using test::KeyNamed;

struct Case {
  std::string line;
  const char* key;  // null: the line reads as no setting
  NameMatch match = NameMatch::kExact;
  std::optional<std::int64_t> code = {};
  bool goesOn = false;
  OddCharacter odd = {};
};

TEST(ShownSettingTest, ReadsLinesAsTheirWriterMeantThem) {
  const Case cases[] = {
      {"bForward: 87", "bForward", NameMatch::kExact, 87},
      {"  bYewLeft :  65  ", "bYewLeft", NameMatch::kExact, 65},
      {"bForward = 7", "bForward", NameMatch::kExact, 7},
      {"bForward 87", "bForward", NameMatch::kExact, 87},
      {"Keys.bForward=87", "bForward", NameMatch::kExact, 87},
      // Misspelt, whatever the separator.
      {"bYawLeft = 100", "bYewLeft", NameMatch::kNear, 100},
      {"bForwad=87", "bForward", NameMatch::kNear, 87},
      {"bHandBreak: 101", "bHandBrake", NameMatch::kNear, 101},
      // Reads right on screen: the character that differs is named.
      {"bforward: 87", "bForward", NameMatch::kReadsAlike, 87, false, {2, U'f'}},
      {"bYew\u200BLeft: 100", "bYewLeft", NameMatch::kReadsAlike, 100, false, {5, 0x200B}},
      {"bHand\u00A0Brake: 101", "bHandBrake", NameMatch::kReadsAlike, 101, false, {6, 0xA0}},
      {"bF\u043Erward: 87", "bForward", NameMatch::kReadsAlike, 87, false, {3, 0x43E}},
      {"bF\u00F6rward: 87", "bForward", NameMatch::kReadsAlike, 87, false, {3, 0xF6}},
      {"bPitch\u00ADBack: 98", "bPitchBack", NameMatch::kReadsAlike, 98, false, {7, 0xAD}},
      {"\uFF42Forward: 87", "bForward", NameMatch::kReadsAlike, 87, false, {1, 0xFF42}},
      // The number as read: whatever follows a whole number is a remark.
      {"bForward: 87; W key", "bForward", NameMatch::kExact, 87},
      {"bForward: 87(W)", "bForward", NameMatch::kExact, 87},
      {"bForward: 87//W", "bForward", NameMatch::kExact, 87},
      {"bForward: 87.0", "bForward", NameMatch::kExact, 87},
      {"bForward: 87abc", "bForward", NameMatch::kExact, 87},
      {"87 bForward", "bForward", NameMatch::kExact, 87},
      {"[bForward]: 87", "bForward", NameMatch::kExact, 87},
      {"bForward (W): 87", "bForward", NameMatch::kExact, 87},
      {"bForward, 87", "bForward", NameMatch::kExact, 87},
      {"bForward is 87 for now", "bForward", NameMatch::kExact, 87},
      {"bForward: 8\u200B7", "bForward", NameMatch::kExact, 87},
      {"bForward: -1", "bForward", NameMatch::kExact, -1},
      // Digits that go on as another number.
      {"bForward: 1O5", "bForward", NameMatch::kExact, 105},
      {"bForward: 0x57", "bForward", NameMatch::kExact, 0x57},
      {"bForward: 1,000", "bForward", NameMatch::kExact, std::nullopt, true},
      {"bForward: 87,0", "bForward", NameMatch::kExact, 87},
      // A letter of another script glued to the digits may stand for one (a Cyrillic Ze for 3).
      {"bForward: 8\u0417", "bForward", NameMatch::kExact, std::nullopt, true},
      {"bForward: 90\xC3\xA9", "bForward", NameMatch::kExact, std::nullopt, true},
      {"bForward: 9999999999999", "bForward", NameMatch::kExact, std::nullopt, true},
      {"bForward: 8 7", "bForward", NameMatch::kExact, std::nullopt, true},
      {"bForward: 9,5", "bForward", NameMatch::kExact, std::nullopt, true},
      {"bForward: \uFF18\uFF17", "bForward", NameMatch::kExact, 87},
      // A key's printed name stands for its code; a table's columns agree or say nothing.
      {"bForward: W", "bForward", NameMatch::kExact, 87},
      {"bForward   W   87   faster (hold)", "bForward", NameMatch::kExact, 87},
      {"bForward   W   83   faster (hold)", "bForward", NameMatch::kExact, std::nullopt, true},
      {"bForward: Num 9", "bForward", NameMatch::kExact, 105},
      {"bForward: W 87 7", "bForward", NameMatch::kExact, std::nullopt, true},
      {"bForward:", "bForward", NameMatch::kExact, std::nullopt},
      // Prose and remarks read as no setting.
      {"My change: bForward is now W and bBackward is S", nullptr},
      {"These note lines do nothing because they hold no setting name.", nullptr},
      {"; bForward: 87", nullptr},
      {"# bForward: 87", nullptr},
      {"[keys]", nullptr},
      {"bForward is the key for speeding up", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<ShownSetting> settings = ShownSettings(c.line);
    if (c.key == nullptr) {
      EXPECT_TRUE(settings.empty());
      continue;
    }
    ASSERT_FALSE(settings.empty());
    const ShownSetting& s = settings.front();
    EXPECT_EQ(s.key, KeyNamed(c.key));
    EXPECT_EQ(s.match, c.match);
    EXPECT_EQ(s.code, c.code);
    EXPECT_EQ(s.numberGoesOn, c.goesOn);
    if (c.match == NameMatch::kReadsAlike) {
      EXPECT_EQ(s.odd, c.odd);
    }
  }
}

TEST(ShownSettingTest, NamesInARowShareTheNumberAfterThem) {
  const auto settings = ShownSettings("bEnableDisable bForward bBackward: 120");
  ASSERT_EQ(settings.size(), 3u);
  for (const ShownSetting& setting : settings) EXPECT_EQ(setting.code, 120);
}

TEST(ShownSettingTest, SeveralSettingsOnOneLineAreEachRead) {
  const auto settings = ShownSettings("bForward: 87 bBackward: 83, bYewLeft: 65");
  ASSERT_EQ(settings.size(), 3u);
  EXPECT_EQ(settings[1].key, KeyNamed("bBackward"));
  EXPECT_EQ(settings[1].code, 83);
  EXPECT_EQ(settings[2].key, KeyNamed("bYewLeft"));
  EXPECT_EQ(settings[2].code, 65);
}

// Between the name and the number: characters that look like a blank, a colon or a digit but are
// none to the plug-in.
TEST(ShownSettingTest, NamesWhatLooksLikeABlankAColonOrADigit) {
  const struct {
    std::string line;
    OddCharacter odd;
  } cases[] = {
      {"bForward:\u00A087", {10, 0xA0}},
      {"bForward\uFF1A87", {9, 0xFF1A}},
      {"bForward: \u200B87", {11, 0x200B}},
      {"bForward: \uFF18\uFF17", {11, 0xFF18}},
      {"bForward:\u200387", {10, 0x2003}},
      {"bForward:\u2026"
       "87",
       {10, 0x2026}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto settings = ShownSettings(c.line);
    ASSERT_EQ(settings.size(), 1u);
    EXPECT_EQ(settings[0].code, 87);
    EXPECT_EQ(settings[0].valueOdd, c.odd);
  }
}

// A file saved in the ANSI code page: the curly quotes of Windows-1252 are read as what they are.
TEST(ShownSettingTest, ReadsAnsiBytesAsTheirCharacters) {
  const auto settings = ShownSettings(
      "bForward: \x91"
      "87\x92");
  ASSERT_EQ(settings.size(), 1u);
  EXPECT_EQ(settings[0].valueOdd, (OddCharacter{11, 0x2018}));
}

}  // namespace
}  // namespace airdrift::tools
