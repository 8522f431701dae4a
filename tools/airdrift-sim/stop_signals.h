// How airdrift-sim stops when asked to (Ctrl-C, SIGTERM, its terminal closed) or when the reader of
// its output goes away (a closed pipe): the handler only notes the signal; the run checks before
// each event and frame and unwinds, which removes its temporary folder (an older picture is not
// touched before the run's end), and the tool then ends by that signal as if it had not caught it.
// The first signal decides; more while it stops change nothing (timeout(1), for one, signals the
// tool and then its process group).
#pragma once

namespace airdrift::tools {

// Catches SIGINT, SIGTERM, SIGHUP and SIGPIPE, each unless ignored (as SIGINT is in a background
// job, SIGHUP under nohup, SIGPIPE where the caller wants write errors instead). Not restarted: a
// write blocked on a full pipe returns, so the run notices the signal.
void CatchStopSignals();

// The first signal that asked the tool to stop, or 0.
int StopSignal();

// Ends the process by `signal`, with its default action; call once everything is cleaned up.
[[noreturn]] void EndBySignal(int signal);

}  // namespace airdrift::tools
