/*
 * Drives one run by taking the session's steps until kEnd. Restarts and unloads abandon the
 * script's stack first, so the script is dropped before the loader unloads the plug-in.
 */
#include "sim/run_loop.h"

#include "sim/running_script.h"

namespace airdrift::sim {

void RunHost(HostSession& session, PluginLoader& loader) {
  RunningScript script(session);
  for (Step step = session.NextStep(); step != Step::kEnd; step = session.NextStep()) {
    switch (step) {
      case Step::kLoad:
        loader.Load();
        break;
      case Step::kScriptTurn:
        script.Resume();
        break;
      case Step::kRestart:
        script.Abandon();
        break;
      case Step::kUnload:
        script.Abandon();
        loader.Unload();
        break;
      case Step::kEnd:
        break;
    }
  }
}

}  // namespace airdrift::sim
