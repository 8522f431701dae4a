// The run loop that both test hosts share: it takes the session's steps in turn (load the plug-in,
// give the script its turns, apply the script hook's restarts, unloads and loads, unload at the
// end). The script runs as sim/running_script.h runs it; what differs per host is the
// PluginLoader: how the plug-in is loaded and unloaded.
#pragma once

#include "sim/host_session.h"

namespace airdrift::sim {

class PluginLoader {
 public:
  virtual ~PluginLoader() = default;
  // Loads a fresh image of the plug-in; its DllMain registers with the session. Throws
  // std::runtime_error saying why when it cannot (a broken build, not a scenario's doing).
  virtual void Load() = 0;
  // Unloads it (its DllMain unregisters first). Throws std::runtime_error when the plug-in stays
  // loaded, so that the next load would not be fresh.
  virtual void Unload() = 0;
};

// Runs the session's scenario to its end. What the loader or the session throws ends the run
// there, with the script abandoned; so does what a listener throws, which the session keeps when
// it is thrown inside a call from the script and throws at the next step.
void RunHost(HostSession& session, PluginLoader& loader);

}  // namespace airdrift::sim
