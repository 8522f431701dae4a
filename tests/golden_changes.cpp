// For scripts/update-golden: what running each scenario now changes in its recorded trace, decoded
// (golden_changes.h). Prints nothing for a trace that stays as it is. `--recorded FOLDER` takes the
// recorded traces from FOLDER (the script gives it the last commit's) instead of tests/golden/;
// with names, only those scenarios.
#include <exception>
#include <filesystem>
#include <iostream>

#include "golden_changes.h"
#include "sim/linux/linux_host.h"
#include "sim/scenario_reader.h"
#include "test_files.h"

using namespace airdrift;

int main(int argc, char** argv) {
  std::vector<std::string> names(argv + 1, argv + argc);
  std::filesystem::path recordedFolder = test::GoldenTrace("").parent_path();
  if (names.size() >= 2 && names[0] == "--recorded") {
    recordedFolder = names[1];
    names.erase(names.begin(), names.begin() + 2);
  }
  if (names.empty()) names = test::ScenarioNames();
  int status = 0;
  for (const std::string& name : names) {
    const std::string where = "tests/golden/" + name + ".trace: ";
    try {
      const sim::Scenario scenario =
          sim::ReadScenarioFile(test::kSource / "scenarios" / (name + ".scenario"));
      test::DecodedTrace run;
      sim::SessionOptions options;
      options.listener = [&run](const sim::HostRecord& record) { test::AddRecord(run, record); };
      sim::RunScenario(scenario, options);
      const std::string recorded = test::ReadFile(recordedFolder / (name + ".trace"));
      if (recorded.empty()) {
        std::cout << where << "new, " << run.frames.size() << " frames\n";
        continue;
      }
      const std::string changes = test::TraceChanges(test::ReadDecodedTrace(recorded), run);
      if (!changes.empty()) std::cout << where << changes;
    } catch (const std::exception& error) {
      std::cerr << where << "did not run: " << error.what() << "\n";
      status = 1;
    }
  }
  return status;
}
