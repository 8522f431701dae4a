// A stack of the script's own, and the switches between it and the host's: the one thing about
// running a script that each test host does its own way (ucontext on Linux, a fiber on Windows,
// chosen where airdrift_sim_core is built). When the host switches, and why, is
// sim/host_session.h's.
//
// Host side: the constructor, SwitchIn and the destructor. Script side: SwitchOut. One thread.
#pragma once

#include <cstddef>
#include <memory>

namespace airdrift::sim {

class ScriptStack {
 public:
  // A stack of `bytes` (with a guard page below it where the platform has one) on which the first
  // SwitchIn runs `entry`. `entry` must never return: code that is done switches out for good.
  // Throws std::runtime_error when the system gives no memory for it.
  ScriptStack(std::size_t bytes, void (*entry)());
  // Frees the stack wherever the code on it stands: nothing on it runs again, no destructor of its
  // frames included.
  ~ScriptStack();
  ScriptStack(const ScriptStack&) = delete;
  ScriptStack& operator=(const ScriptStack&) = delete;

  // Runs the code on the stack until it switches out.
  void SwitchIn();
  // From the code on the stack: back to the host, whose SwitchIn returns. Returns at the next
  // SwitchIn.
  void SwitchOut();

  struct Parts;  // each platform's own

 private:
  std::unique_ptr<Parts> parts_;
};

}  // namespace airdrift::sim
