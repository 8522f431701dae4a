// airdrift-sim [options] SCENARIO: flies a scenario through the simulated game host.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "common/exit_status.h"
#include "common/system_files.h"
#include "tools/airdrift-sim/sim_command.h"
#include "tools/airdrift-sim/stop_signals.h"

int main(int argc, char** argv) {
  // Started with standard output closed, the first file the run opens (the picture, a key file)
  // would take its number and get the output meant for it.
  if (::fcntl(STDOUT_FILENO, F_GETFD) == -1) {
    std::fputs(
        ("airdrift-sim: cannot write the output: " + airdrift::common::SystemReason(errno) + "\n")
            .c_str(),
        stderr);
    return airdrift::common::kExitNotDone;
  }
  airdrift::tools::CatchStopSignals();
  const int status = airdrift::tools::RunSimCommand(std::vector<std::string>(argv + 1, argv + argc),
                                                    {STDOUT_FILENO, STDERR_FILENO});
  // Everything the run made is gone by now (its temporary folder, an unfinished picture), and an
  // older picture is as it was.
  if (const int signal = airdrift::tools::StopSignal()) airdrift::tools::EndBySignal(signal);
  return status;
}
