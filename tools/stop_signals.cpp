#include "tools/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>
#include <ctime>

namespace airdrift::tools {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t caught = 0;
// When the first signal came. Only the handler touches it, and the handler blocks every stop
// signal while it runs.
timespec firstCaught{};

// A signal within this time of the first is the same request: timeout(1), for one, signals the
// tool and then its process group, and a terminal's Ctrl-C reaches every process of the job.
constexpr long kSameRequestMs = 500;

long MillisecondsBetween(const timespec& from, const timespec& to) {
  return (to.tv_sec - from.tv_sec) * 1000 + (to.tv_nsec - from.tv_nsec) / 1000000;
}

// Only calls that are safe in a signal handler.
void Note(int signal) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (caught == 0) {
    caught = signal;
    firstCaught = now;
    return;
  }
  if (MillisecondsBetween(firstCaught, now) < kSameRequestMs) return;
  // Asked again, later: the tool ends at once, by this signal's default action, once the handler
  // returns and unblocks it.
  struct sigaction byDefault {};
  byDefault.sa_handler = SIG_DFL;
  sigemptyset(&byDefault.sa_mask);
  sigaction(signal, &byDefault, nullptr);
  raise(signal);
}

void Catch(int signal) {
  struct sigaction action {};
  if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) return;
  action = {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  for (const int stop : kStopSignals) sigaddset(&action.sa_mask, stop);
  // No SA_RESTART: a write blocked on a full pipe returns, so the run notices the signal.
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchStopSignals() {
  for (const int signal : kStopSignals) Catch(signal);
  std::signal(SIGPIPE, SIG_IGN);
}

int StopSignal() { return caught; }

void EndBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
  _exit(128 + signal);  // not reached: the default action of these signals ends the process
}

}  // namespace airdrift::tools
