// How airdrift-sim takes stop signals, in a child process each: a signal is noted, not acted on; a
// second within half a second is the same request; one after that ends the process at once.
#include "tools/stop_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace {

// Runs `body` in a child with the stop signals caught; its wait status.
template <typename Body>
int InChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    airdrift::tools::CatchStopSignals();
    body();
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

bool EndedNormally(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

TEST(StopSignals, OneIsNotedNotActedOn) {
  const int status = InChild([] {
    raise(SIGTERM);
    if (airdrift::tools::StopSignal() != SIGTERM) _exit(1);
  });
  EXPECT_TRUE(EndedNormally(status)) << status;
}

TEST(StopSignals, TwoAtOnceAreOneRequest) {
  const int status = InChild([] {
    raise(SIGINT);
    raise(SIGINT);   // as timeout(1) sends one to the tool and one to its process group
    raise(SIGTERM);  // any stop signal
    if (airdrift::tools::StopSignal() != SIGINT) _exit(1);
  });
  EXPECT_TRUE(EndedNormally(status)) << status;
}

TEST(StopSignals, OneAskedAgainLaterEndsTheProcessByIt) {
  const int status = InChild([] {
    raise(SIGINT);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    raise(SIGINT);
  });
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << status;
}

}  // namespace
