// The simulated game host on Linux. The plug-in is a shared object, loaded with dlopen and
// unloaded with dlclose (a fresh image at every load, as a DLL gets), reached through our
// libScriptHookV.so. Its script runs inline on the host's thread: scriptWait is where the host runs
// the frames in which the script is not due, and returns when it is. When the host needs the
// script gone (a restart, an unload, the end of the run), it throws ScriptStopped out of
// scriptWait, which unwinds the script cleanly.
#pragma once

#include <cstdint>

#include "sim/host_session.h"
#include "sim/session_table.h"

namespace airdrift::sim {

// Thrown by scriptWait to stop the script; only the host catches it.
struct ScriptStopped {};

struct RunResult {
  GameModel model;  // the game at the end
  std::uint64_t framesRun = 0;
  int registrations = 0;  // left registered after the last unload; 0 when balanced
};

// Loads the plug-in, runs the scenario's frames and unloads it, telling options.listener what the
// host sees. Throws std::runtime_error when the plug-in's shared object cannot be loaded or stays
// loaded after dlclose (a broken build, not a scenario's doing).
RunResult RunScenario(const Scenario& scenario, SessionOptions options = {});

// Makes `session` the one the host functions answer from, for tests that call the linked-in
// plug-in directly.
class ScopedHost {
 public:
  explicit ScopedHost(HostSession& session);
  ~ScopedHost();
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

 private:
  HostSession* previous_;
};

// Makes the `calls`-th native call from now throw, to show that nothing escapes into the host.
// 0: off.
void InjectNativeFailureAfter(std::uint64_t calls);

}  // namespace airdrift::sim
