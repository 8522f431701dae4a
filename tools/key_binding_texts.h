// The words of airdrift-ini's findings and notes: each says what happens in the game and what to
// write instead. Facts in, one sentence or two out; nothing here looks at the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "input/key_bindings.h"
#include "tools/virtual_keys.h"

namespace airdrift::tools {

// Breaks a text into lines that fit a console window; every line but the first is indented.
std::string WrapForConsole(const std::string& text);

// "120 (F9)", or the bare number for a code without a name.
std::string CodeAndName(std::int64_t code);

std::string OtherNameText(std::size_t key, std::size_t other);
// `meant`: the code the line seems to mean, if any.
std::string ValueNotReadText(std::size_t key, plugin::ValueStatus status, bool hasColon,
                             std::optional<std::int32_t> meant);
std::string OverriddenText(std::size_t key, std::int32_t value, std::uint64_t laterLine);
// `markName`: the byte-order mark the file starts with, as ByteOrderMarkName gives it.
std::string ByteOrderMarkSpoilsText(std::size_t key, std::string_view markName);
// `head` is the line's text, `at` the index of the byte that ended the number.
std::string NumberCutText(std::size_t key, std::int32_t value, std::string_view head,
                          std::size_t at);
std::string LooksLikeCommentText(std::size_t key, std::int32_t value);
std::string LoneCrText();
std::string NearNameText(std::string_view written, std::size_t key);
std::string NoNameText();
std::string SharedCodeText(const std::vector<std::size_t>& keys, std::int32_t code);
// A key no line sets: a finding for a key that is required, a note for one that may be left out.
std::string UnsetText(std::size_t key);
std::string CodeText(std::size_t key, std::int32_t code, KeyReach reach);
std::string GameFunctionKeyText(std::size_t key, std::int32_t code);
std::string NumberPadText(const std::vector<std::size_t>& keys);
std::string SubstituteText(std::uint64_t bytesAfter, bool onlyBlanksAfter);
std::string SizeText(std::uint64_t bytesRead, bool readLimitReached);
// Under the key table, when the check stopped at its read limit.
std::string PartlyReadText();
// Findings of one kind beyond those shown: how many more, and where they run to.
std::string RepeatsText(std::uint64_t more, std::uint64_t shownLine, std::uint64_t lastLine);
// `keysLeftOut`: keys that may be left out and are not set, which alone leave the file fine.
std::string VerdictText(std::uint64_t findings, std::size_t keysLeftOut);

}  // namespace airdrift::tools
