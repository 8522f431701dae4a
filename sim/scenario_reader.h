// Reads the scenario files of the replay tool and the test hosts: one command a line, blank lines
// and lines starting with # skipped. A malformed file is rejected whole, with the line at fault and
// the text at fault quoted (common/quoted_text.h). A scenario file is at most 16 MiB, and so
// are the key files that its `ini-file` lines read, together.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sim/scenario.h"

namespace airdrift::sim {

class ScenarioError : public std::runtime_error {
 public:
  ScenarioError(const std::string& file, std::size_t line, const std::string& what);
  // About the file as a whole (it cannot be read, or is empty): no line; line() is 0.
  ScenarioError(const std::string& file, const std::string& what);
  std::size_t line() const { return line_; }

 private:
  std::size_t line_;
};

// Asked about each file that an `ini-file` line names, as the path that is opened, before it is
// read: a non-empty answer refuses the file, and is the message of the line that names it.
using KeyFileCheck = std::function<std::string(const std::filesystem::path& file)>;

// `name` is used in messages; `ini-file` paths are resolved against `folder`.
Scenario ParseScenario(std::string_view text, const std::string& name,
                       const std::filesystem::path& folder, const KeyFileCheck& check = {});

// Reads and parses a scenario file; `ini-file` paths are resolved against the folder of the file
// itself, where a link to it leads. Throws ScenarioError, also when the file cannot be read.
Scenario ReadScenarioFile(const std::filesystem::path& path, const KeyFileCheck& check = {});

// Every form a scenario line may take ("frames N", "at F key CODE down|up", ...), the settings
// first and then the events, for a tool's usage text.
std::vector<std::string_view> ScenarioLineForms();

}  // namespace airdrift::sim
