// What the text of a key file's line seems to say, beyond what the plug-in reads from it: the
// slips that players make when they write a setting by hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace airdrift::tools {

struct NearName {
  std::string_view written;
  std::size_t key;
};

// A word written where a setting's name goes (before a colon or a number) that is one slip away
// from a key name: one byte left out, added or changed, or only the letter case differs.
std::optional<NearName> FindNearName(std::string_view line);

// The code a line whose value is not read was probably meant to give: a key's name written as
// the value text after the colon ("bForward: W"), or a number elsewhere in a line without a colon
// ("bForward = 87"), whose value text is the whole line.
std::optional<std::int32_t> MeantCode(std::string_view valueText, bool hasColon);

// Whether the line (the first without its byte-order mark) starts, after blanks, the way a comment
// does in other files: "#", ";" or "//".
bool LooksLikeComment(std::string_view line);

}  // namespace airdrift::tools
