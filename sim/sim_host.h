// The simulated game host on Linux: the plug-in is linked in, and its script runs inline on the
// host's thread. scriptWait is where the host takes over: it runs the frames in which the script
// is not due, and returns when it is. At the end of the run the host stops the script by throwing
// ScriptStopped out of scriptWait, which unwinds it cleanly, and unloads the plug-in.
#pragma once

#include <cstdint>
#include <string>

#include "sim/host_session.h"

namespace airdrift::sim {

// Thrown by scriptWait to stop the script; only the host catches it.
struct ScriptStopped {};

struct RunResult {
  std::string trace;
  GameModel model;  // the game at the end
  std::uint64_t framesRun = 0;
  int registrations = 0;  // left registered after unload; 0 when balanced
};

// Loads the plug-in, runs the scenario's frames and unloads it.
RunResult RunScenario(const Scenario& scenario, SessionOptions options = {});

// Makes `session` the one the host functions answer from, for tests that call the plug-in directly.
class ScopedHost {
 public:
  explicit ScopedHost(HostSession& session);
  ~ScopedHost();
  ScopedHost(const ScopedHost&) = delete;
  ScopedHost& operator=(const ScopedHost&) = delete;

 private:
  HostSession* previous_;
};

// A DLL's globals start afresh on every load; the linked-in plug-in's are put back to their initial
// values by hand, as the runtime's start-up code would build them.
void ResetPluginImage();

// The tick counter while no session is current (tests that drive the key table from threads).
void SetIdleTick(std::uint32_t tick);

// Makes the `calls`-th native call from now throw, to show that nothing escapes into the host.
// 0: off.
void InjectNativeFailureAfter(std::uint64_t calls);

}  // namespace airdrift::sim
