#include "tools/stop_signals.h"

#include <signal.h>
#include <unistd.h>

#include <csignal>

namespace airdrift::tools {

namespace {

volatile std::sig_atomic_t caught = 0;

void Note(int signal) { caught = signal; }

void Catch(int signal) {
  struct sigaction action {};
  if (sigaction(signal, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) return;
  action = {};
  action.sa_handler = Note;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a write blocked on a full pipe returns, so the run notices the signal. The
  // handler goes after one signal, so a second one ends the tool at once.
  action.sa_flags = static_cast<int>(SA_RESETHAND);
  sigaction(signal, &action, nullptr);
}

}  // namespace

void CatchStopSignals() {
  Catch(SIGINT);
  Catch(SIGTERM);
  Catch(SIGHUP);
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
