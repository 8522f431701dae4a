// The words of airdrift-ini's report on a key file's content: the keys as loaded, each finding
// with its proved advice, and the verdict. Data in, text out; nothing here decides.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/airdrift-ini/advice.h"
#include "tools/airdrift-ini/key_file_check.h"

namespace airdrift::tools {

// The keys as the plug-in loads them, one row each.
std::string KeyTableText(const KeyFileReport& report);

// Each finding and its advice, wrapped for the console, with a line for each kind's findings
// beyond those shown.
std::string FindingsText(const KeyFileReport& report,
                         const std::vector<std::optional<Advice>>& advice);

// One finding's sentence, unwrapped.
std::string FindingText(const Finding& finding);
// One piece of advice, as an imperative, unwrapped: "write line 3 as: bForward: 87".
std::string AdviceText(const Advice& advice);

// How many problems: the report's and those of the file's place.
std::string VerdictText(std::size_t problems, bool gameFolder);

}  // namespace airdrift::tools
