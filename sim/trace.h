// The trace: every host call in order, one text line each. Both hosts write it with this code, and
// the same scenario must give the same bytes on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sim/scenario.h"

namespace airdrift::sim {

void AppendLine(std::string& trace, std::string_view line);
void AppendFrameLine(std::string& trace, std::uint64_t frame, std::uint32_t tick);
void AppendKeyboardLine(std::string& trace, const KeyboardCall& call);
void AppendScriptWaitLine(std::string& trace, std::uint32_t ms);
// `native 0x<HASH>` and one token per argument cell; the text natives' argument as quoted text.
void AppendNativeLine(std::string& trace, std::uint64_t hash, const std::uint64_t* arguments,
                      std::size_t count);
// A text in double quotes, `"` and `\` escaped, bytes outside 0x20..0x7E as \xHH.
std::string QuoteText(std::string_view text);

}  // namespace airdrift::sim
