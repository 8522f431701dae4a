// The script as the script hook runs it, the same on both test hosts: on a stack of its own, which
// the host switches to for the script's turns and which the script leaves at each wait. The script
// is stopped (a restart, an unload, the end of the run) by abandoning its stack where it waits:
// nothing on it runs again, so none of the script's destructors run, as in the game. How a stack
// is made and switched is each host's (sim/script_stack.h).
//
// Host side: everything but WaitForTurn, which is the script's. One script runs at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "sim/host_session.h"
#include "sim/script_stack.h"

namespace airdrift::sim {

// The script's stack: the plug-in's frames are small, but the host's answers to its calls (a
// listener writing the trace, under a sanitizer too) run on it as well.
inline constexpr std::size_t kScriptStackBytes = std::size_t{1} << 20;

class RunningScript {
 public:
  explicit RunningScript(HostSession& session) : session_(session) {}
  ~RunningScript() = default;  // abandons the script, if it has a stack
  RunningScript(const RunningScript&) = delete;
  RunningScript& operator=(const RunningScript&) = delete;

  // Gives the session's registered script its turn: started on a fresh stack if it has none, or
  // resumed in its wait. Returns once it waits again or has returned (it is then not run again
  // until it is started afresh). Throws std::runtime_error when there is no memory for a stack.
  void Resume();
  // Stops the script where it stands; the next turn starts it afresh.
  void Abandon() { stack_.reset(); }

 private:
  friend void WaitForTurn(std::uint32_t ms);
  static void Run();  // the code on the script's stack

  HostSession& session_;
  std::unique_ptr<ScriptStack> stack_;
};

// The script hook's scriptWait: records the wait with the session and leaves the script's stack;
// returns when the script is resumed. Does nothing outside a script's turn.
void WaitForTurn(std::uint32_t ms);

}  // namespace airdrift::sim
