// airdrift-sim [options] SCENARIO: flies a scenario through the simulated game host.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "sim/linux/linux_host.h"
#include "sim/quoted_text.h"
#include "sim/scenario_reader.h"
#include "sim/trace.h"
#include "tools/fd_output.h"
#include "tools/flight_picture.h"
#include "tools/replaced_file.h"
#include "tools/sim_report.h"
#include "tools/stop_signals.h"

namespace {

// The usage text; the scenario's line forms come from the reader's own tables.
std::string Usage() {
  std::string usage =
      "usage: airdrift-sim [--trace] [--svg FILE] [--] SCENARIO\n"
      "Loads the plug-in into the simulated game host, runs the scenario and shows what "
      "happened.\n"
      "  --trace     print the exact trace of host calls, and nothing else\n"
      "  --svg FILE  also draw the flight: the path from above, and height and speed over time\n"
      "\n"
      "The picture's model moves the vehicle each frame by speed * frameMs / 1000 metres along "
      "its\n"
      "heading while the character sits in it. Pitch and yaw are degrees: yaw 0 points north,\n"
      "positive yaw turns left (towards west), positive pitch raises the nose. The ground is at\n"
      "height 0.\n"
      "\n"
      "Scenario lines (blank lines and lines starting with # are skipped; the text of\n"
      "ini <<WORD runs to a line that is exactly WORD, with \\r \\n \\t \\\\ \\xHH escapes):\n";
  constexpr std::size_t kWidth = 96;
  std::string line = " ";
  for (const std::string_view form : airdrift::sim::ScenarioLineForms()) {
    if (line.size() > 1 && line.size() + 3 + form.size() > kWidth) {
      usage += line + "\n";
      line = " ";
    }
    line += (line.size() > 1 ? " | " : " ") + std::string(form);
  }
  usage += line + "\n";
  return usage +
         "\n"
         "Exit status: 0 the run was made; 2 bad usage, a malformed scenario, a run the host "
         "cannot\n"
         "make, or output or a picture that cannot be written. Stopped by SIGINT, SIGTERM or "
         "SIGHUP,\n"
         "or by a closed output pipe, it removes its temporary files, keeps any older picture as "
         "it\n"
         "was, and ends by that signal (SIGPIPE for the pipe): a shell shows 128 + its number.\n";
}

// Why the last failed system call failed, in the system's words.
std::string SystemReason(int error = errno) { return std::generic_category().message(error); }

// The run must end early: a stop signal came, or its output cannot be written any more.
bool Stopping(const airdrift::tools::FdOutput& out) {
  return airdrift::tools::StopSignal() != 0 || out.error() != 0;
}

// The picture must not replace the scenario it is drawn from, however either path is spelled.
bool SameFile(const std::string& a, const std::string& b) {
  std::error_code neitherExists;
  return std::filesystem::equivalent(a, b, neitherExists);
}

int Run(int argc, char** argv, const airdrift::tools::FdOutput& out) {
  bool traceOnly = false;
  std::string svgPath;
  std::string scenarioPath;
  const auto unexpected = [](const std::string& argument) {
    std::cerr << "airdrift-sim: unexpected argument " << airdrift::sim::Quoted(argument) << "\n"
              << Usage();
    return 2;
  };
  bool optionsEnded = false;  // by "--": what follows is the scenario, whatever its name
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (optionsEnded) {
      if (!scenarioPath.empty()) return unexpected(argument);
      scenarioPath = argument;
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      std::cout << Usage();
      return 0;
    } else if (argument == "--trace") {
      traceOnly = true;
    } else if (argument == "--svg") {
      if (i + 1 == argc || *argv[i + 1] == '\0' || std::string_view(argv[i + 1]).starts_with("-")) {
        std::cerr << "airdrift-sim: --svg needs a file name: --svg FILE\n";
        return 2;
      }
      svgPath = argv[++i];
    } else if (!argument.starts_with("-") && scenarioPath.empty()) {
      scenarioPath = argument;
    } else {
      return unexpected(argument);
    }
  }
  if (scenarioPath.empty()) {
    std::cerr << Usage();
    return 2;
  }
  if (!svgPath.empty() && SameFile(svgPath, scenarioPath)) {
    std::cerr << "airdrift-sim: --svg " << airdrift::sim::Escaped(svgPath)
              << " is the scenario itself; give the picture "
              << "a name of its own\n";
    return 2;
  }

  airdrift::sim::Scenario scenario;
  try {
    scenario = airdrift::sim::ReadScenarioFile(scenarioPath);
  } catch (const airdrift::sim::ScenarioError& error) {
    // A read cut short by a stop signal is no fault of the scenario's.
    if (airdrift::tools::StopSignal() == 0) std::cerr << "airdrift-sim: " << error.what() << "\n";
    return 2;
  }
  // Opened before the run, so that a long run does not end in a picture that cannot be written.
  airdrift::tools::ReplacedFile svg;
  if (!svgPath.empty() && !svg.Open(svgPath)) {
    std::cerr << "airdrift-sim: cannot write " << airdrift::sim::Escaped(svgPath) << ": "
              << SystemReason() << "\n";
    return 2;
  }

  // The records go out as they are made: printed as the trace with --trace, else told as the
  // readable report.
  airdrift::tools::RunDescriber describer(scenario.frameMs, std::cout);
  airdrift::tools::PathThinner path;
  airdrift::sim::SessionOptions options;
  // Once stopping, the unload that ends the run is not shown.
  if (traceOnly) {
    options.listener = airdrift::sim::TraceWriter([&out](std::string_view line) {
      if (!Stopping(out)) std::cout.write(line.data(), static_cast<std::streamsize>(line.size()));
    });
  } else {
    options.listener = [&describer, &out](const airdrift::sim::HostRecord& record) {
      if (!Stopping(out)) describer.Record(record);
    };
  }
  const bool drawing = svg.is_open();
  options.frameHook = [&path, &out, drawing](std::uint64_t frame,
                                             const airdrift::sim::GameModel& model) {
    if (Stopping(out)) return false;
    if (drawing) path.Add({frame, model.position, model.speed, model.seated});
    return true;
  };
  airdrift::sim::RunResult run;
  try {
    run = airdrift::sim::RunScenario(scenario, options);
  } catch (const std::bad_alloc&) {
    throw;                                 // told as too large a scenario, below
  } catch (const std::exception& error) {  // the host's own trouble, such as no temporary folder
    std::cout.flush();
    std::cerr << "airdrift-sim: the run stopped: " << error.what() << "\n";
    return 2;
  }
  if (Stopping(out)) return 2;  // main says why

  if (!traceOnly) describer.Finish(run.model, run.framesRun);
  std::cout.flush();
  if (svg.is_open() && !Stopping(out)) {
    path.Add({run.framesRun, run.model.position, run.model.speed, run.model.seated});
    if (!svg.Write(airdrift::tools::DrawFlightSvg(path, scenario, run.framesRun)) ||
        !svg.Commit()) {
      std::cerr << "airdrift-sim: cannot write " << airdrift::sim::Escaped(svgPath) << ": "
                << SystemReason() << "\n";
      return 2;
    }
  }
  return 0;
}

// A standard stream started closed is held by /dev/null, read-only: otherwise the next file opened
// (a key file, the picture) would take its number and get the output meant for it, while now a
// write to it fails (EBADF) as a write to a closed stream does.
void HoldClosedStandardStreams() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) ::open("/dev/null", O_RDONLY);
  }
}

// Run, with anything it throws (such as a scenario too large for the memory at hand) ended in a
// message and status 2, not an abort; the host's own trouble is reported where it happens.
int RunReporting(int argc, char** argv, const airdrift::tools::FdOutput& out) {
  try {
    return Run(argc, argv, out);
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    std::cerr << "airdrift-sim: there is not enough memory for this scenario\n";
  } catch (const std::exception& error) {
    std::cout.flush();
    std::cerr << "airdrift-sim: " << error.what() << "\n";
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  HoldClosedStandardStreams();
  airdrift::tools::CatchStopSignals();
  airdrift::tools::FdOutput out(STDOUT_FILENO);
  std::streambuf* const standard = std::cout.rdbuf(&out);
  int status = RunReporting(argc, argv, out);
  std::cout.flush();
  std::cout.rdbuf(standard);
  // Everything the run made is gone by now (its temporary folder, any unfinished picture).
  if (const int signal = airdrift::tools::StopSignal()) airdrift::tools::EndBySignal(signal);
  if (out.error() == EPIPE) airdrift::tools::EndBySignal(SIGPIPE);  // the reader has gone
  if (out.error() != 0) {
    std::cerr << "airdrift-sim: cannot write the output: " << SystemReason(out.error()) << "\n";
    status = 2;
  }
  return status;
}
