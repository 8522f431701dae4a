// airdrift-sim [options] SCENARIO: flies a scenario through the simulated game host.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "sim/linux/linux_host.h"
#include "sim/scenario_reader.h"
#include "tools/sim_report.h"

namespace {

constexpr const char* kUsage =
    "usage: airdrift-sim [--trace] [--svg FILE] SCENARIO\n"
    "Loads the plug-in into the simulated game host, runs the scenario and shows what happened.\n"
    "  --trace     print the exact trace of host calls, and nothing else\n"
    "  --svg FILE  also draw the flight: the path from above, and height and speed over time\n"
    "\n"
    "The picture's model moves the vehicle each frame by speed * frameMs / 1000 metres along its\n"
    "heading while the character sits in it. Pitch and yaw are degrees: yaw 0 points north,\n"
    "positive yaw turns left (towards west), positive pitch raises the nose. The ground is at\n"
    "height 0.\n"
    "\n"
    "Scenario lines (blank lines and lines starting with # are skipped):\n"
    "  start-tick N | frame-ms N | player N | vehicle N | orientation P R Y | seat in|out\n"
    "  ini <<WORD ... WORD (\\r \\n \\t \\\\ \\xHH escapes) | ini-file PATH | ini-none\n"
    "  at F key CODE down|up | at F keyboard A1 .. A7 | at F seat in|out\n"
    "  at F orientation P R Y | at F in-vehicle-answers V ... | at F ini ... | frames N\n"
    "Exit status: 0 run, 2 bad usage or a malformed scenario.\n";

}  // namespace

int main(int argc, char** argv) {
  bool traceOnly = false;
  std::string svgPath;
  std::string scenarioPath;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "-h" || argument == "--help") {
      std::cout << kUsage;
      return 0;
    }
    if (argument == "--trace") {
      traceOnly = true;
    } else if (argument == "--svg" && i + 1 < argc) {
      svgPath = argv[++i];
    } else if (!argument.starts_with("-") && scenarioPath.empty()) {
      scenarioPath = argument;
    } else {
      std::cerr << "airdrift-sim: unexpected argument '" << argument << "'\n" << kUsage;
      return 2;
    }
  }
  if (scenarioPath.empty()) {
    std::cerr << kUsage;
    return 2;
  }

  airdrift::sim::Scenario scenario;
  try {
    scenario = airdrift::sim::ReadScenarioFile(scenarioPath);
  } catch (const airdrift::sim::ScenarioError& error) {
    std::cerr << "airdrift-sim: " << error.what() << "\n";
    return 2;
  }

  std::vector<airdrift::tools::FlightSample> samples;
  std::string trace;
  airdrift::sim::SessionOptions options;
  options.trace = airdrift::sim::CollectInto(trace);
  if (!svgPath.empty()) {
    options.frameHook = [&samples](std::uint64_t frame, const airdrift::sim::GameModel& model) {
      samples.push_back({frame, model.position, model.speed, model.seated});
      return true;
    };
  }
  const airdrift::sim::RunResult run = airdrift::sim::RunScenario(scenario, options);

  if (traceOnly) {
    std::cout << trace;
  } else {
    std::cout << airdrift::tools::DescribeRun(scenario, trace, run.model, run.framesRun);
  }
  if (!svgPath.empty()) {
    samples.push_back({run.framesRun, run.model.position, run.model.speed, run.model.seated});
    std::ofstream svg(svgPath);
    svg << airdrift::tools::DrawFlightSvg(samples, scenario);
    if (!svg) {
      std::cerr << "airdrift-sim: cannot write " << svgPath << "\n";
      return 2;
    }
  }
  return 0;
}
