#include "sim/running_script.h"

namespace airdrift::sim {

namespace {

// The script whose turn it is; nullptr while the host runs.
RunningScript* running = nullptr;

}  // namespace

void RunningScript::Resume() {
  if (!stack_) stack_ = std::make_unique<ScriptStack>(kScriptStackBytes, Run);
  running = this;
  stack_->SwitchIn();
  running = nullptr;
}

void RunningScript::Run() {
  RunningScript& self = *running;
  self.session_.registrations().script();
  // A script that returns is not run again; its stack must not return either.
  self.session_.ScriptEnded();
  for (;;) self.stack_->SwitchOut();
}

void WaitForTurn(std::uint32_t ms) {
  if (running == nullptr) return;
  RunningScript& script = *running;
  script.session_.ScriptWait(ms);
  script.stack_->SwitchOut();
}

}  // namespace airdrift::sim
