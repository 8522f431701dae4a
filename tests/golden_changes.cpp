// For scripts/update-golden, before it writes the traces afresh: what running each scenario now
// changes in its recorded trace, decoded (golden_changes.h). Prints nothing for a trace that stays
// as it is. With names, only those scenarios.
#include <exception>
#include <iostream>

#include "golden_changes.h"
#include "sim/linux/linux_host.h"
#include "sim/scenario_reader.h"
#include "test_files.h"

using namespace airdrift;

int main(int argc, char** argv) {
  std::vector<std::string> names(argv + 1, argv + argc);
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
      const std::string recorded = test::ReadFile(test::GoldenTrace(name));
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
