#include "tools/airdrift-sim/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

namespace airdrift::tools {

namespace {

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

volatile std::sig_atomic_t caught = 0;

void Note(int signal) {
  if (caught == 0) caught = signal;
}

}  // namespace

void CatchStopSignals() {
  for (const int signal : kStopSignals) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) continue;
    action = {};
    action.sa_handler = Note;      // no SA_RESTART
    sigemptyset(&action.sa_mask);  // each blocks the others, so that the first one stays noted
    for (const int other : kStopSignals) sigaddset(&action.sa_mask, other);
    sigaction(signal, &action, nullptr);
  }
}

int StopSignal() { return caught; }

void EndBySignal(int signal) {
  std::signal(signal, SIG_DFL);
  raise(signal);
  _exit(128 + signal);  // reached only if the caller keeps `signal` blocked
}

}  // namespace airdrift::tools
