// What one run of airdrift-ini came to, as one record: the usage asked for, a command line it does
// not take, a key file it could not read (none there, cannot open, read failed, no key file), or a
// report on the bytes it read. Render alone puts the record in words, verdict included, and
// StatusOf alone gives its exit status.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/exit_status.h"
#include "tools/airdrift-ini/advice.h"
#include "tools/airdrift-ini/key_file_check.h"
#include "tools/airdrift-ini/key_file_source.h"

namespace airdrift::tools {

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
// The file is fine, has problems, or no key file was read (common/exit_status.h).
int StatusOf(const Outcome& outcome);

}  // namespace airdrift::tools
