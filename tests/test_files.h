// Files and commands for tests that work with the source tree and the built programs.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace airdrift::test {

inline const std::filesystem::path kSource = AIRDRIFT_SOURCE_DIR;

// A path in the system's temporary folder that no other test process uses: `name` with this
// process's id.
inline std::filesystem::path TemporaryPath(const std::string& name) {
  return std::filesystem::temp_directory_path() /
         ("airdrift-" + std::to_string(::getpid()) + "-" + name);
}

// A folder of the test's own in the temporary folder, removed with everything in it.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& name) : path_(TemporaryPath(name)) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~PrivateFolder() { std::filesystem::remove_all(path_); }
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // The names in it, sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

inline std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// The names of the shipped scenarios (scenarios/NAME.scenario), sorted.
inline std::vector<std::string> ScenarioNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(kSource / "scenarios")) {
    if (entry.path().extension() == ".scenario") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The recorded trace of scenarios/NAME.scenario, and what to say when a run differs from it.
inline std::filesystem::path GoldenTrace(const std::string& name) {
  return kSource / "tests" / "golden" / (name + ".trace");
}
inline constexpr const char* kUpdateGolden =
    "after a deliberate change, regenerate the traces with scripts/update-golden and review the "
    "diff";
inline std::string StaleGolden(const std::string& name) {
  return "the trace differs from " + GoldenTrace(name).string() + "; " + kUpdateGolden;
}

// A scenario name as a test name: letters, digits and underscores only.
inline std::string TestName(std::string name) {
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

// A report as one line a finding: the lines that a console-wide wrap went on with (indented by
// two blanks) joined back to the line before.
inline std::string Unwrapped(std::string text) {
  for (auto at = text.find("\n  "); at != std::string::npos; at = text.find("\n  ", at)) {
    text.replace(at, 3, " ");
  }
  return text;
}

struct Outcome {
  int status;
  std::string out;
};

// Runs a shell command line and captures its standard output.
inline Outcome RunCommand(const std::string& command) {
  Outcome outcome{-1, ""};
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return outcome;
  char buffer[65536];
  std::size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) outcome.out.append(buffer, count);
  const int status = pclose(pipe);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

}  // namespace airdrift::test
