#include "sim/run_loop.h"

namespace airdrift::sim {

bool RunHost(HostSession& session, HostPlatform& platform) {
  session.trace().Line("load");
  if (!platform.Load()) return false;
  bool loaded = true;
  bool ok = true;
  for (;;) {
    const Step step = session.Advance();
    if (step == Step::kEnd) break;
    if (step == Step::kScriptDue) {
      platform.ResumeScript();
      continue;
    }
    session.TakeHookEvent();
    if (step == Step::kRestart) {
      session.trace().Line("scriptRestart");
      platform.AbandonScript();
      session.StartScriptAfresh();
    } else if (step == Step::kUnload) {
      session.trace().Line("unload");
      platform.AbandonScript();
      ok = platform.Unload() && ok;
      loaded = false;
    } else {
      session.trace().Line("load");
      if (!platform.Load()) return false;
      loaded = true;
      session.StartScriptAfresh();
    }
  }
  session.Finish();
  if (loaded) {
    session.trace().Line("unload");
    platform.AbandonScript();
    ok = platform.Unload() && ok;
  }
  return ok;
}

}  // namespace airdrift::sim
