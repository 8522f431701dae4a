// How airdrift-sim stops when asked to (Ctrl-C, SIGTERM, its terminal closed) or when its output is
// gone (a closed pipe): the handler only notes the signal; the run checks between frames and
// unwinds, which removes its temporary folder and picture, and the tool then ends by that signal as
// if it had not caught it. Signals within half a second of the first are the same request (as
// timeout(1) sends one to the tool and one to its process group); one after that ends the tool at
// once.
#pragma once

namespace airdrift::tools {

// Catches SIGINT, SIGTERM and SIGHUP (each unless ignored, as SIGINT is in a background job);
// ignores SIGPIPE, so that a write into a closed pipe fails with EPIPE where the tool can clean up.
void CatchStopSignals();

// The signal that asked the tool to stop, or 0.
int StopSignal();

// Ends the process by `signal`, with its default action; call once everything is cleaned up.
[[noreturn]] void EndBySignal(int signal);

}  // namespace airdrift::tools
