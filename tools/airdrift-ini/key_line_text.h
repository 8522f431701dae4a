// What the text of a key file's line seems to say, beyond what the plug-in reads from it: the
// slips that players make when they write a setting by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "input/key_binding_parser.h"

namespace airdrift::tools {

// Of a line's text, read as chars: a blank as the plug-in's parser skips it, and a decimal digit.
inline bool IsBlank(char c) { return plugin::IsKeyFileBlank(static_cast<unsigned char>(c)); }
inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The keys whose names occur in `text`, anywhere.
plugin::KeyMask NamesIn(std::string_view text);

// The code that decimal digits give, if the key table can hold it; none for no digits.
std::optional<std::int32_t> KeyCodeOfDigits(std::string_view digits);

// The key table's names, in its order.
std::span<const std::string_view> KeyNames();

struct NearName {
  std::string_view written;
  std::size_t place;  // of the name among those searched
};

// How a number that stops short of the line's end was probably meant to be written.
enum class MeantFrom : std::uint8_t {
  kNothing,      // no guess
  kHexadecimal,  // "0x64": `written` holds the hexadecimal digits after the x
  kSplit,        // "1 05": digits split by blanks
  kLetterO,      // "1O5": the letter O for a zero
};
struct MeantNumber {
  MeantFrom from = MeantFrom::kNothing;
  std::string digits;  // the decimal digits meant
  std::string written;
  bool operator==(const MeantNumber&) const = default;
};

// What the digits that end before place `at` of the text were meant to be: `at` holds the byte
// that stopped them.
MeantNumber MeantNumberAt(std::string_view text, std::size_t at);

// A word written where a setting's name goes (before a colon or a number) that is one slip away
// from a key name: one byte left out, added or changed, or only the letter case differs.
// `names` are the key table's, in its order, or any others a test likes.
std::optional<NearName> FindNearName(std::string_view line,
                                     std::span<const std::string_view> names = KeyNames());

// The code a line whose value is not read was probably meant to give, from the text after its key
// name: read as the columns of a table are ("bForward  Num 9  105  faster", "bForward: W",
// "bYewLeft = 65"), a key's name (F9, Num 9, W) as its code and a bare number as itself, up to the
// first other word. Only when all of them agree on a code the key table can hold.
std::optional<std::int32_t> MeantCode(std::string_view afterName);

// Characters that look like, or hide, what a setting needs, as editors and web pages give them.
enum class LookAlike : std::uint8_t {
  kNone,
  kNoBreakSpace,     // looks like a space, but the plug-in does not skip it
  kZeroWidthSpace,   // shows as nothing
  kFullWidthColon,   // "：", typed with an East Asian input method
  kFullWidthDigits,  // "８７"
  kQuotes,           // "87" or “87”: the plug-in reads no quoting
};

// The text with each look-alike character replaced by what it looks like (a no-break space by a
// space, a full-width digit by a digit; quotes and zero-width spaces dropped); `first` is the
// kind of the first one found, or kNone.
std::string WithoutLookAlikes(std::string_view text, LookAlike& first);

// The word that holds the key name at place `at` of the line (its bytes up to a blank or colon),
// when the name is part of a longer word ("bForwardSpeedMax"); else empty.
std::string_view LongerWordAround(std::string_view line, std::size_t at, std::size_t nameSize);

// Whether the text holds a letter.
bool HasLetter(std::string_view text);

// The digits that follow place `at` of the text split by blanks ("1 05" from the blank after the
// 1 gives "05"): each group of digits alone, up to a blank or the text's end, joined onto
// `number` while it has fewer than 10 digits. A group that runs into another byte ("2nd") ends
// them.
void JoinDigitsAfterBlanks(std::string_view text, std::size_t at, std::string& number);

// Whether a CR inside the line (one that no LF follows) joins what a player sees as two lines so
// that the plug-in loads something else from them than from each alone: two of them name keys, or
// the number of the key's part is looked for in another part (after another part's colon, or at
// the line's start). A CR with nothing but blanks before or after it joins nothing.
bool CrJoinsLines(std::string_view line);

// Whether the line (the first without its byte-order mark) starts, after blanks, the way a comment
// does in other files: "#", ";" or "//".
bool LooksLikeComment(std::string_view line);

}  // namespace airdrift::tools
