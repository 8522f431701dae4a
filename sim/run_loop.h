// The run loop that both test hosts share: it takes the session's steps in turn (load the plug-in,
// give the script its turns, apply the script hook's restarts, unloads and loads, unload at the
// end). What differs per host is the PluginRunner: how the plug-in is loaded and how its script is
// resumed.
#pragma once

#include "sim/host_session.h"

namespace airdrift::sim {

class PluginRunner {
 public:
  virtual ~PluginRunner() = default;
  // Loads a fresh image of the plug-in; its DllMain registers with the session. Throws
  // std::runtime_error saying why when it cannot (a broken build, not a scenario's doing).
  virtual void Load() = 0;
  // Unloads it (its DllMain unregisters first). Throws std::runtime_error when the plug-in stays
  // loaded, so that the next load would not be fresh.
  virtual void Unload() = 0;
  // Resumes the registered script (starting it if it has no turn in progress) and returns when
  // the run loop is to take the next step: once the script has waited, or returned. A host may
  // run on inside the script's wait, taking steps itself (HostSession::NextStep, giving back with
  // HoldStep one it leaves to the run loop); what the session throws there is thrown from here,
  // once the script has been unwound.
  virtual void ResumeScript() = 0;
  // Forgets the script's turn in progress without resuming it.
  virtual void AbandonScript() = 0;
};

// Runs the session's scenario to its end. What the runner or the session throws ends the run
// there; so does what a listener throws, which the session keeps when it is thrown inside a call
// from the plug-in (the plug-in would swallow it) and throws at the next step.
void RunHost(HostSession& session, PluginRunner& runner);

}  // namespace airdrift::sim
