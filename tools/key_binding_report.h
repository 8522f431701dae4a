// What airdrift-ini says about a key binding file: the eight keys as the plug-in would load them,
// then what in the file may surprise its author.
#pragma once

#include <string>
#include <string_view>

namespace airdrift::tools {

inline constexpr int kBindingsFine = 0;
inline constexpr int kBindingsHaveFindings = 1;
inline constexpr int kBindingsUnreadable = 2;

// Explains a file's bytes into `report`; returns kBindingsFine or kBindingsHaveFindings. Notes
// (lines that name no key, which the plug-in ignores by design) do not count as findings.
int ExplainKeyBindings(std::string_view bytes, std::string& report);

}  // namespace airdrift::tools
