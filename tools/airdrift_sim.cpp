// airdrift-sim [options] SCENARIO: flies a scenario through the simulated game host.
#include <cerrno>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "sim/linux/linux_host.h"
#include "sim/scenario_reader.h"
#include "sim/trace.h"
#include "tools/flight_picture.h"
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
    "  at F key CODE down|up | at F seat in|out | at F orientation P R Y\n"
    "  at F keyboard key secondValue thirdValue fourthValue fifthValue sixthValue released\n"
    "  at F in-vehicle-answers V ... | at F ini ... | at F ini-file PATH | at F ini-none\n"
    "  frames N | script-start F | at F script-restart | at F unload | at F load\n"
    "Exit status: 0 run, 2 bad usage, a malformed scenario or a run the host cannot make.\n";

// Why the last failed system call failed, in the system's words.
std::string SystemReason() { return std::generic_category().message(errno); }

int Run(int argc, char** argv) {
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
    } else if (argument == "--svg") {
      if (i + 1 == argc || std::string_view(argv[i + 1]).starts_with("-")) {
        std::cerr << "airdrift-sim: --svg needs a file name: --svg FILE\n";
        return 2;
      }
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
  // Opened before the run, so that a long run does not end in a picture that cannot be written.
  std::ofstream svg;
  if (!svgPath.empty()) {
    errno = 0;
    svg.open(svgPath, std::ios::binary | std::ios::trunc);
    if (!svg) {
      std::cerr << "airdrift-sim: cannot write " << svgPath << ": " << SystemReason() << "\n";
      return 2;
    }
  }

  // The records go out as they are made: printed as the trace with --trace, else told as the
  // readable report.
  airdrift::tools::RunDescriber describer(scenario.frameMs, std::cout);
  airdrift::tools::PathThinner path;
  airdrift::sim::SessionOptions options;
  if (traceOnly) {
    options.listener = airdrift::sim::TraceWriter([](std::string_view line) {
      std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    });
  } else {
    options.listener = [&describer](const airdrift::sim::HostRecord& record) {
      describer.Record(record);
    };
  }
  if (svg.is_open()) {
    options.frameHook = [&path](std::uint64_t frame, const airdrift::sim::GameModel& model) {
      path.Add({frame, model.position, model.speed, model.seated});
      return true;
    };
  }
  airdrift::sim::RunResult run;
  try {
    run = airdrift::sim::RunScenario(scenario, options);
  } catch (const std::exception& error) {  // the host's own trouble, such as no temporary folder
    std::cout.flush();
    std::cerr << "airdrift-sim: the run stopped: " << error.what() << "\n";
    if (svg.is_open()) {  // no empty picture left behind
      svg.close();
      std::error_code ignored;
      std::filesystem::remove(svgPath, ignored);
    }
    return 2;
  }

  if (!traceOnly) describer.Finish(run.model, run.framesRun);
  std::cout.flush();
  if (svg.is_open()) {
    path.Add({run.framesRun, run.model.position, run.model.speed, run.model.seated});
    svg << airdrift::tools::DrawFlightSvg(path, scenario, run.framesRun);
    svg.close();
    if (!svg) {
      std::cerr << "airdrift-sim: cannot write " << svgPath << ": " << SystemReason() << "\n";
      return 2;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // The host's own trouble during the run is reported where it happens; anything else (such as a
  // scenario too large for the memory at hand) still ends in a message and status 2, not an abort.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << "airdrift-sim: there is not enough memory for this scenario\n";
    return 2;
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "airdrift-sim: " << error.what() << "\n";
    return 2;
  }
}
