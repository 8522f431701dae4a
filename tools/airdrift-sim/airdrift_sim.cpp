// airdrift-sim [options] SCENARIO: flies a scenario through the simulated game host.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>

#include "common/quoted_text.h"
#include "common/whole_file.h"
#include "sim/linux/linux_host.h"
#include "sim/scenario_reader.h"
#include "sim/trace.h"
#include "tools/airdrift-sim/flight_picture.h"
#include "tools/airdrift-sim/picture_file.h"
#include "tools/airdrift-sim/sim_report.h"
#include "tools/airdrift-sim/stop_signals.h"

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
         "or by a closed output pipe, it removes its temporary folder, keeps any older picture as "
         "it\n"
         "was, and ends by that signal (SIGPIPE for the pipe): a shell shows 128 + its number.\n"
         "A statement of the scenario (at F expect ...) that does not hold stops the run there "
         "with its\nline: exit status 1.\n";
}

// Every message goes out here, its control bytes escaped whatever it quotes (a path, the
// system's text), so that none can drive the terminal.
void Tell(const std::string& message) {
  std::fputs(("airdrift-sim: " + airdrift::common::Escaped(message) + "\n").c_str(), stderr);
}

std::string SystemReason(int error) { return std::generic_category().message(error); }

// The errno of the first write to standard output that failed, or 0; nothing more is written
// after one has failed. (The output goes through stdio's own buffer.)
int outputError = 0;

void Print(std::string_view text) {
  if (outputError == 0 && std::fwrite(text.data(), 1, text.size(), stdout) != text.size()) {
    outputError = errno;
  }
}

// What stdio still holds goes out, before anything else is written to where it may lead.
void FlushOutput() {
  if (std::fflush(stdout) != 0 && outputError == 0) outputError = errno;
}

// The run must end early: a stop signal came, or its output cannot be written any more.
bool Stopping() { return airdrift::tools::StopSignal() != 0 || outputError != 0; }

// Why the picture cannot be drawn to `svgPath` before anything is read; empty if it can.
std::string PictureNameProblem(const std::string& svgPath, const std::string& scenarioPath) {
  std::error_code missing;
  if (svgPath.ends_with('/') || std::filesystem::is_directory(svgPath, missing)) {
    return "--svg " + svgPath + " names a folder; give the picture a file name, such as " +
           (std::filesystem::path(svgPath) / "flight.svg").string();
  }
  if (airdrift::common::SameFile(svgPath, scenarioPath)) {
    return "--svg " + svgPath + " is the scenario itself; give the picture a name of its own";
  }
  return "";
}

int Run(int argc, char** argv) {
  bool traceOnly = false;
  std::string svgPath;
  std::string scenarioPath;
  const auto unexpected = [](const std::string& argument) {
    Tell("unexpected argument " + airdrift::common::Quoted(argument));
    std::fputs(Usage().c_str(), stderr);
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
      Print(Usage());
      return 0;
    } else if (argument == "--trace") {
      traceOnly = true;
    } else if (argument == "--svg") {
      // What follows is the picture's name, whatever its first character, as the shell's `>` takes
      // one.
      if (i + 1 == argc || *argv[i + 1] == '\0') {
        Tell("--svg needs a file name: --svg FILE");
        return 2;
      }
      if (!svgPath.empty()) {
        Tell("--svg is given twice (" + svgPath + ", " + argv[i + 1] +
             "); a run draws one picture");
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
    std::fputs(Usage().c_str(), stderr);
    return 2;
  }
  if (!svgPath.empty()) {
    if (const std::string problem = PictureNameProblem(svgPath, scenarioPath); !problem.empty()) {
      Tell(problem);
      return 2;
    }
  }

  airdrift::sim::Scenario scenario;
  try {
    // The picture may not replace a key file that the scenario reads either.
    scenario = airdrift::sim::ReadScenarioFile(
        scenarioPath, [&svgPath](const std::filesystem::path& keyFile) -> std::string {
          if (svgPath.empty() || !airdrift::common::SameFile(svgPath, keyFile)) return "";
          return "--svg " + svgPath + " is the key file this line reads; give the picture a name " +
                 "of its own";
        });
  } catch (const airdrift::sim::ScenarioError& error) {
    // A read cut short by a stop signal is no fault of the scenario's.
    if (airdrift::tools::StopSignal() == 0) Tell(error.what());
    return 2;
  }
  // Opened before the run, so that a long run does not end in a picture that cannot be written.
  airdrift::tools::PictureFile svg;
  if (!svgPath.empty()) {
    svg = airdrift::tools::OpenPicture(svgPath);
    if (svg.fd < 0) {
      const int error = errno;
      if (Stopping()) return 2;  // stopped while it waited, as on a pipe no one reads yet
      Tell("cannot write " + svgPath + ": " + airdrift::tools::WhyNotWritable(svgPath, error));
      return 2;
    }
  }

  // The records go out as they are made: printed as the trace with --trace, else told as the
  // readable report.
  airdrift::tools::RunDescriber describer(scenario.frameMs, Print);
  airdrift::tools::PathThinner path;
  airdrift::sim::SessionOptions options;
  if (traceOnly) {
    options.listener = airdrift::sim::TraceWriter(Print);
  } else {
    options.listener = [&describer](const airdrift::sim::HostRecord& record) {
      describer.Record(record);
    };
  }
  options.stopAsked = Stopping;
  if (svg.fd >= 0) {
    options.atEachFrame = [&path](std::uint64_t frame, const airdrift::sim::GameModel& model) {
      path.Add({frame, model.position, model.speed, model.seated});
      return false;
    };
  }
  airdrift::sim::RunResult run;
  try {
    run = airdrift::sim::RunScenario(scenario, options);
  } catch (const std::bad_alloc&) {
    throw;                                               // told as too large a scenario, below
  } catch (const airdrift::sim::ScenarioError& error) {  // one of its statements does not hold
    FlushOutput();
    Tell(error.what());
    return 1;
  } catch (const std::exception& error) {  // the host's own trouble, such as no temporary folder
    FlushOutput();
    Tell(std::string("the run stopped: ") + error.what());
    return 2;
  }
  if (Stopping()) return 2;  // main says why

  if (!traceOnly) describer.Finish(run.model, run.framesRun);
  FlushOutput();  // the picture may be drawn to standard output
  if (svg.fd >= 0) {
    path.Add({run.framesRun, run.model.position, run.model.speed, run.model.seated});
    if (!airdrift::tools::WritePicture(
            svg, airdrift::tools::DrawFlightSvg(path, scenario, run.framesRun))) {
      const int error = errno;
      if (Stopping()) return 2;
      Tell("cannot write " + svgPath + ": " + SystemReason(error));
      return 2;
    }
  }
  return 0;
}

// Run, with anything it throws (such as a scenario too large for the memory at hand) ended in a
// message and status 2, not an abort; the host's own trouble is reported where it happens.
int RunReporting(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    FlushOutput();
    Tell("there is not enough memory for this scenario");
  } catch (const std::exception& error) {
    FlushOutput();
    Tell(error.what());
  }
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Started with standard output closed, the first file the run opens (the picture, a key file)
  // would take its number and get the output meant for it.
  if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
    Tell("cannot write the output: " + SystemReason(errno));
    return 2;
  }
  airdrift::tools::CatchStopSignals();
  int status = RunReporting(argc, argv);
  FlushOutput();
  // Everything the run made is gone by now (its temporary folder), and an older picture is as it
  // was unless the new one was being written.
  if (const int signal = airdrift::tools::StopSignal()) airdrift::tools::EndBySignal(signal);
  if (outputError != 0) {
    Tell("cannot write the output: " + SystemReason(outputError));
    status = 2;
  }
  return status;
}
