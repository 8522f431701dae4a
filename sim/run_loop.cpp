#include "sim/run_loop.h"

namespace airdrift::sim {

void RunHost(HostSession& session, PluginRunner& runner) {
  for (Step step = session.NextStep(); step != Step::kEnd; step = session.NextStep()) {
    switch (step) {
      case Step::kLoad:
        runner.Load();
        break;
      case Step::kScriptTurn:
        runner.ResumeScript();
        break;
      case Step::kRestart:
        runner.AbandonScript();
        break;
      case Step::kUnload:
        runner.AbandonScript();
        runner.Unload();
        break;
      case Step::kEnd:
        break;
    }
  }
}

}  // namespace airdrift::sim
