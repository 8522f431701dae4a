// How airdrift-sim takes stop signals, in a child process each: a signal is noted, not acted on,
// and the first decides; one the caller ignores stays ignored.
#include "tools/airdrift-sim/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

// Runs `body` in a child with the stop signals caught; its wait status.
template <typename Body>
int InChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

bool EndedNormally(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

TEST(StopSignals, TheFirstIsNotedAndMoreChangeNothing) {
  for (const int first : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    SCOPED_TRACE(strsignal(first));
    const int status = InChild([first] {
      std::signal(first, SIG_DFL);
      airdrift::tools::CatchStopSignals();
      raise(first);
      raise(first);    // as timeout(1) sends one to the tool and one to its process group
      raise(SIGTERM);  // any stop signal
      if (airdrift::tools::StopSignal() != first) _exit(1);
    });
    EXPECT_TRUE(EndedNormally(status)) << status;
  }
}

TEST(StopSignals, OneIgnoredBeforeStaysIgnored) {
  const int status = InChild([] {
    std::signal(SIGHUP, SIG_IGN);  // as nohup leaves it
    airdrift::tools::CatchStopSignals();
    raise(SIGHUP);
    if (airdrift::tools::StopSignal() != 0) _exit(1);
  });
  EXPECT_TRUE(EndedNormally(status)) << status;
}

TEST(StopSignals, EndsTheProcessByTheSignal) {
  const int status = InChild([] {
    airdrift::tools::CatchStopSignals();
    raise(SIGINT);
    airdrift::tools::EndBySignal(airdrift::tools::StopSignal());
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

}  // namespace
