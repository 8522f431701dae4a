// Advice on a finding, proved before it is shown: the edit is applied to the file's bytes in
// memory, the result is checked again with the same check, and the advice stands only when
// afterwards the key has the code the line meant, no other key changed (but for those a problem
// asked to change), the code is one a key sends and no other key holds, and no new problem came.
// Where no candidate passes, there is no advice: the finding states the facts alone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/airdrift-ini/key_file_check.h"

namespace airdrift::tools {

enum class EditKind : std::uint8_t {
  kRewrite,           // line `line` becomes `text` (lines parted by the file's line end)
  kDelete,            // line `line` goes, with its line end
  kAdd,               // a line `text` at the end
  kLineEnds,          // every line ends in CR LF
  kRemoveSubstitute,  // the 0x1A bytes go
  kSaveAsUtf8,        // the text saved as UTF-8, without a mark
};

struct Edit {
  EditKind kind{};
  std::uint64_t line = 0;
  std::string text;
  bool operator==(const Edit&) const = default;
};

using Advice = std::vector<Edit>;

// The bytes after the edits; line numbers are the lines of `bytes` as shown.
std::string Apply(std::string_view bytes, const Advice& advice);

// Whether the advice, applied, mends `finding` of `before` (the check of `bytes`) by the rules
// above.
bool Proves(std::string_view bytes, const KeyFileReport& before, const Finding& finding,
            const Advice& advice);

// For each of the report's findings, in order, its proved advice, if any.
std::vector<std::optional<Advice>> ProvedAdvice(std::string_view bytes,
                                                const KeyFileReport& report);

}  // namespace airdrift::tools
