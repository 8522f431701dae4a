// The simulated game host on Linux. The plug-in is a shared object, loaded with dlopen and
// unloaded with dlclose (a fresh image at every load, as a DLL gets), reached through our
// libScriptHookV.so. Its script runs on a stack of its own and is stopped by abandoning that
// stack, as both hosts run it (sim/host_session.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "sim/host_session.h"

namespace airdrift::sim {

struct RunResult {
  GameModel model;  // the game at the end
  std::uint64_t framesRun = 0;
  int registrations = 0;  // left registered after the last unload; 0 when balanced
};

// Loads the plug-in, runs the scenario's frames and unloads it, telling options.listener what the
// host sees. `plugin`: the path of another shared object built the same way (tests load probes of
// their own); nullptr: Airdrift_MK.so. Throws std::runtime_error when the shared object cannot be
// loaded or stays loaded after dlclose (a broken build, not a scenario's doing).
RunResult RunScenario(const Scenario& scenario, SessionOptions options = {},
                      const char* plugin = nullptr);

// A file that every run loads besides the scenario's own, and what a message calls it.
struct LoadedFile {
  std::filesystem::path path;
  const char* what;
};

// The plug-in (Airdrift_MK.so) and our libScriptHookV.so, as this process finds them.
std::vector<LoadedFile> FilesEveryRunLoads();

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

}  // namespace airdrift::sim
