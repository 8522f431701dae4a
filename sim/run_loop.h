// The run loop that both test hosts share: load the plug-in, give the script its turns, apply the
// script hook's own doings (restart, unload, load), and unload at the end if loaded. What differs
// per host is the HostPlatform: how the plug-in is loaded and how its script is resumed.
#pragma once

#include "sim/host_session.h"

namespace airdrift::sim {

class HostPlatform {
 public:
  virtual ~HostPlatform() = default;
  // Loads a fresh image of the plug-in; its DllMain registers with the session. False: cannot
  // (the platform has said why).
  virtual bool Load() = 0;
  // Unloads it (its DllMain unregisters first). False: the plug-in stayed loaded (said why).
  virtual bool Unload() = 0;
  // Resumes the registered script (starting it if it has no turn in progress) until it waits.
  virtual void ResumeScript() = 0;
  // Forgets the script's turn in progress without resuming it.
  virtual void AbandonScript() = 0;
};

// Runs the session's scenario. False when the platform failed to load or unload the plug-in.
bool RunHost(HostSession& session, HostPlatform& platform);

}  // namespace airdrift::sim
