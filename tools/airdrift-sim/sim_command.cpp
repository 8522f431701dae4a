#include "tools/airdrift-sim/sim_command.h"

#include <unistd.h>

#include <cerrno>
#include <exception>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "common/exit_status.h"
#include "common/quoted_text.h"
#include "common/system_files.h"
#include "common/whole_file.h"
#include "sim/linux/linux_host.h"
#include "sim/scenario_reader.h"
#include "sim/trace.h"
#include "tools/airdrift-sim/flight_picture.h"
#include "tools/airdrift-sim/picture_file.h"
#include "tools/airdrift-sim/sim_report.h"
#include "tools/airdrift-sim/stop_signals.h"

namespace airdrift::tools {

namespace {

using common::kExitFindings;
using common::kExitFine;
using common::kExitNotDone;
using common::SystemReason;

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
  for (const std::string_view form : sim::ScenarioLineForms()) {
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

// One command's run: where its output and messages go, and the first output error.
class Command {
 public:
  explicit Command(Streams streams) : streams_(streams) {}

  // Every message goes out here, its control bytes escaped whatever it quotes (a path, the
  // system's text), so that none can drive the terminal. Straight to the error stream, not
  // through the file calls' seam: a test that fails one of those reads what was said of it.
  void Tell(const std::string& message) const {
    Say("airdrift-sim: " + common::Escaped(message) + "\n");
  }

  void Say(std::string_view text) const {
    while (!text.empty()) {
      const ssize_t count = ::write(streams_.err, text.data(), text.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) return;  // nowhere left to say anything
      text.remove_prefix(static_cast<std::size_t>(count));
    }
  }

  // Output is kept until this much has gathered, then written whole; nothing more is written
  // after a write has failed.
  void Print(std::string_view text) {
    if (outputError_ != 0) return;
    pending_ += text;
    if (pending_.size() >= kPendingBytes) FlushOutput();
  }

  // What is kept goes out, before anything else is written to where it may lead.
  void FlushOutput() {
    if (outputError_ == 0 && !common::WriteAll(streams_.out, pending_)) outputError_ = errno;
    pending_.clear();
  }

  // The run must end early: a stop signal came, or its output cannot be written any more.
  bool Stopping() const { return StopSignal() != 0 || outputError_ != 0; }

  int Run(const std::vector<std::string>& arguments);

  int outputError() const { return outputError_; }

 private:
  static constexpr std::size_t kPendingBytes = 64 * 1024;
  Streams streams_;
  std::string pending_;
  int outputError_ = 0;
};

// Why the picture may not be drawn to `svgPath`, which is there as `picture`: it is a file that the
// run reads, the program itself, or one that cannot be told apart from them; empty if none.
std::string ReadFileProblem(const std::string& svgPath, const common::FileStatus& picture,
                            const std::filesystem::path& file, const std::string& what) {
  common::FileStatus status;
  if (!common::StatPath(file, status)) {
    if (errno == ENOENT) return "";  // nothing there to replace
    return "cannot tell whether --svg " + svgPath + " is " + what + ": " + SystemReason(errno);
  }
  if (!common::SameFile(status, picture)) return "";
  return "--svg " + svgPath + " is " + what + "; give the picture a name of its own";
}

// Why the picture cannot be drawn to `svgPath` before anything is read; empty if it can. Files are
// told apart by identity (device and inode), so a link or another spelling of one is no way round.
std::string PictureNameProblem(const std::string& svgPath, const std::string& scenarioPath,
                               std::optional<common::FileStatus>& picture) {
  common::FileStatus status;
  if (common::StatPath(svgPath, status)) {
    picture = status;
  } else if (errno != ENOENT) {
    return "cannot write " + svgPath + ": " + WhyNotWritable(svgPath, errno);
  }
  if (svgPath.ends_with('/') || (picture && picture->kind == common::FileStatus::Kind::kFolder)) {
    return "--svg " + svgPath + " names a folder; give the picture a file name, such as " +
           (std::filesystem::path(svgPath) / "flight.svg").string();
  }
  if (!picture) return "";
  std::vector<sim::LoadedFile> read = sim::FilesEveryRunLoads();
  read.insert(read.begin(), {scenarioPath, "the scenario itself"});
  read.push_back({"/proc/self/exe", "airdrift-sim itself"});
  for (const auto& [file, what] : read) {
    if (std::string problem = ReadFileProblem(svgPath, *picture, file, what); !problem.empty()) {
      return problem;
    }
  }
  return "";
}

int Command::Run(const std::vector<std::string>& arguments) {
  bool traceOnly = false;
  std::string svgPath;
  std::string scenarioPath;
  const auto unexpected = [this](const std::string& argument) {
    Tell("unexpected argument " + common::Quoted(argument));
    Say(Usage());
    return kExitNotDone;
  };
  bool optionsEnded = false;  // by "--": what follows is the scenario, whatever its name
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded) {
      if (!scenarioPath.empty()) return unexpected(argument);
      scenarioPath = argument;
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "-h" || argument == "--help") {
      Print(Usage());
      return kExitFine;
    } else if (argument == "--trace") {
      traceOnly = true;
    } else if (argument == "--svg") {
      // What follows is the picture's name, whatever its first character, as the shell's `>` takes
      // one.
      if (i + 1 == arguments.size() || arguments[i + 1].empty()) {
        Tell("--svg needs a file name: --svg FILE");
        return kExitNotDone;
      }
      if (!svgPath.empty()) {
        Tell("--svg is given twice (" + svgPath + ", " + arguments[i + 1] +
             "); a run draws one picture");
        return kExitNotDone;
      }
      svgPath = arguments[++i];
    } else if (!argument.starts_with("-") && scenarioPath.empty()) {
      scenarioPath = argument;
    } else {
      return unexpected(argument);
    }
  }
  if (scenarioPath.empty()) {
    Say(Usage());
    return kExitNotDone;
  }
  // The picture as it is before the run (none: not there yet), to tell it from the files it reads.
  std::optional<common::FileStatus> older;
  if (!svgPath.empty()) {
    if (const std::string problem = PictureNameProblem(svgPath, scenarioPath, older);
        !problem.empty()) {
      Tell(problem);
      return kExitNotDone;
    }
  }

  sim::Scenario scenario;
  try {
    // The picture may not replace a key file that the scenario reads either.
    scenario = sim::ReadScenarioFile(
        scenarioPath, [&svgPath, &older](const std::filesystem::path& keyFile) -> std::string {
          if (!older) return "";
          return ReadFileProblem(svgPath, *older, keyFile, "the key file this line reads");
        });
  } catch (const sim::ScenarioError& error) {
    // A read cut short by a stop signal is no fault of the scenario's.
    if (StopSignal() == 0) Tell(error.what());
    return kExitNotDone;
  }
  // Made ready before the run, so that a long run does not end in a picture that cannot be
  // written.
  PictureFile svg;
  if (!svgPath.empty()) {
    svg = PictureFile::Open(svgPath, streams_, [this](const std::string& said) { Tell(said); });
    if (!svg.ready()) {
      const int error = errno;
      if (Stopping()) return kExitNotDone;  // stopped while it waited, as on a pipe no one reads
      Tell("cannot write " + svgPath + ": " + WhyNotWritable(svgPath, error));
      return kExitNotDone;
    }
  }

  // The records go out as they are made: printed as the trace with --trace, else told as the
  // readable report.
  const auto print = [this](std::string_view text) { Print(text); };
  RunDescriber describer(scenario.frameMs, print);
  PathThinner path;
  sim::SessionOptions options;
  if (traceOnly) {
    options.listener = sim::TraceWriter(print);
  } else {
    options.listener = [&describer](const sim::HostRecord& record) { describer.Record(record); };
  }
  options.stopAsked = [this] { return Stopping(); };
  if (svg.ready()) {
    options.atEachFrame = [&path](std::uint64_t frame, const sim::GameModel& model) {
      path.Add({frame, model.position, model.speed, model.seated});
      return false;
    };
  }
  sim::RunResult run;
  try {
    run = sim::RunScenario(scenario, options);
  } catch (const std::bad_alloc&) {
    throw;                                     // told as too large a scenario, below
  } catch (const sim::ScenarioError& error) {  // one of its statements does not hold
    FlushOutput();
    Tell(error.what());
    return kExitFindings;
  } catch (const std::exception& error) {  // the host's own trouble, such as no temporary folder
    FlushOutput();
    Tell(std::string("the run stopped: ") + error.what());
    return kExitNotDone;
  }
  if (Stopping()) return kExitNotDone;  // the caller says why

  if (!traceOnly) describer.Finish(run.model, run.framesRun);
  FlushOutput();                        // the picture may be drawn to standard output
  if (Stopping()) return kExitNotDone;  // output that failed: the older picture is kept
  if (svg.ready()) {
    path.Add({run.framesRun, run.model.position, run.model.speed, run.model.seated});
    if (const std::string failed = svg.Write(DrawFlightSvg(path, scenario, run.framesRun));
        !failed.empty()) {
      if (Stopping()) return kExitNotDone;
      Tell("cannot write " + svgPath + ": " + failed);
      return kExitNotDone;
    }
  }
  return kExitFine;
}

}  // namespace

int RunSimCommand(const std::vector<std::string>& arguments, Streams streams) {
  Command command(streams);
  int status = kExitNotDone;
  // Anything Run throws (such as a scenario too large for the memory at hand) ends in a message
  // and status 2, not an abort; the host's own trouble is reported where it happens.
  try {
    status = command.Run(arguments);
  } catch (const std::bad_alloc&) {
    command.FlushOutput();
    command.Tell("there is not enough memory for this scenario");
  } catch (const std::exception& error) {
    command.FlushOutput();
    command.Tell(error.what());
  }
  command.FlushOutput();
  // Stopped by a signal, the caller ends by it and says nothing more.
  if (StopSignal() == 0 && command.outputError() != 0) {
    command.Tell("cannot write the output: " + SystemReason(command.outputError()));
    status = kExitNotDone;
  }
  return status;
}

}  // namespace airdrift::tools
