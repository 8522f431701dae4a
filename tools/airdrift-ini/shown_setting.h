// What a line of a key file reads as to the player who wrote it, whatever the plug-in makes of it:
// a setting of a key (its name, perhaps misspelt or with a character that only looks right) and the
// number the player sees after it. The checker compares this with what the plug-in loads.
//
// One rule finds them all: the line's first word or words, normalised (compatibility forms folded,
// invisible characters and spaces dropped, case folded), within a small edit distance of a key's
// name, any letter outside ASCII counting as one edit (it may look like the letter it stands for).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "input/key_table.h"

namespace airdrift::tools {

// A character of a shown line: its place (1-based, in characters) and its code point.
struct OddCharacter {
  std::size_t column = 0;  // 0: none
  char32_t code = 0;
  bool operator==(const OddCharacter&) const = default;
};

enum class NameMatch : std::uint8_t {
  kExact,       // the key's name byte for byte
  kReadsAlike,  // reads as the name on screen: another letter case, a look-alike, an invisible
                // character or a space inside it (`odd` is the first that differs)
  kNear,        // a slip away from the name: a misspelling
};

struct ShownSetting {
  plugin::Key key{};
  NameMatch match = NameMatch::kExact;
  OddCharacter odd;  // kReadsAlike: the first character that is not the name's
  // The number the player reads after the name (a key's printed name, "W", reads as its code);
  // none when no number stands there, or several numbers may be meant.
  std::optional<std::int64_t> code;
  bool numberGoesOn = false;  // digits go on after it as another number would ("8 7", "9,5")
  bool hasValue = false;      // anything but blanks stands after the name
  // Between the name and the number: the first character that reads as a blank, a colon or a
  // digit but is none to the plug-in (a no-break space, a full-width colon or digit).
  OddCharacter valueOdd;
  std::size_t at = 0;  // the byte of the line where the setting begins
  bool operator==(const ShownSetting&) const = default;
};

// The settings a shown line reads as, in order: none for prose, one for a usual line, more when
// several stand on one line.
std::vector<ShownSetting> ShownSettings(std::string_view line);

// Whether the line starts as a comment does in other key files (";", "#", "//"): then it reads as
// no setting, whatever follows.
bool ReadsAsComment(std::string_view line);

// The setting as the plug-in reads it best: "bForward: 87".
std::string SettingLine(plugin::Key key, std::int64_t code);

}  // namespace airdrift::tools
