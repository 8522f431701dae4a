// What one run of airdrift-ini came to, as one record: the usage asked for, a command line it does
// not take, a key file it could not read (none there, cannot open, read failed, no key file), or a
// report on the bytes it read. Render alone puts the record in words, verdict included, and
// StatusOf alone gives its exit status.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/airdrift-ini/advice.h"
#include "tools/airdrift-ini/key_file_check.h"
#include "tools/airdrift-ini/key_file_source.h"

namespace airdrift::tools {

// The exit statuses: the file is fine; it has problems; no key file was read.
inline constexpr int kBindingsFine = 0;
inline constexpr int kBindingsHaveFindings = 1;
inline constexpr int kBindingsUnreadable = 2;

enum class OutcomeKind : std::uint8_t {
  kUsage,          // -h, --help or /?
  kUnknownOption,  // `word`
  kTooManyNames,   // `count` names; `joined`: what they name joined by spaces, if anything
  kEmptyName,      // '' given as the name
  kChecked,        // `source`, and `report` when it was read
  kStopped,        // something went wrong inside the check: `word` says what
};

struct Outcome {
  OutcomeKind kind = OutcomeKind::kChecked;
  std::string word;
  int count = 0;
  std::optional<std::filesystem::path> joined;
  KeyFileSource source;
  std::optional<KeyFileReport> report;
  std::vector<std::optional<Advice>> advice;  // for each of the report's findings
};

// Checks the file `given` names (a file, a folder, or none for the current folder).
Outcome CheckGiven(const std::optional<std::filesystem::path>& given);

// The whole answer, wrapped for the console.
std::string Render(const Outcome& outcome);
int StatusOf(const Outcome& outcome);

}  // namespace airdrift::tools
