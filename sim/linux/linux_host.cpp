#include "sim/linux/linux_host.h"

#include <dlfcn.h>

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "sim/run_loop.h"

namespace airdrift::sim {

namespace {

using DllMainFunction = std::int32_t (*)(ModuleHandle, HostDword, void*);
constexpr HostDword kProcessDetach = 0;
constexpr HostDword kProcessAttach = 1;

std::uint64_t nativeCallsBeforeFailure = 0;
// Set while the script is being unwound: each of its further waits stops it again, unrecorded (it
// may catch the first stop and wait again).
bool stoppingScript = false;
// The host's own trouble met inside the script's wait, thrown again once the script is unwound (the
// plug-in swallows whatever reaches its script).
std::exception_ptr hostError;

// The inline script's wait is where the run goes on: the frames in which the script is not due run
// here, and the wait returns when it is due again. Any other step is the run loop's, after the
// script has been unwound.
void ScriptWait(std::uint32_t ms) {
  HostSession* session = CurrentSession();
  if (session == nullptr || stoppingScript) throw ScriptStopped{};
  session->ScriptWait(ms);
  try {
    if (session->NextStep() == Step::kScriptTurn) return;
    session->HoldStep();
  } catch (...) {
    hostError = std::current_exception();
  }
  stoppingScript = true;
  throw ScriptStopped{};
}

HostTable MakeTable() {
  HostTable table = SessionHostTable(ScriptWait);
  static std::uint64_t* (*answer)() = table.nativeCall;
  table.nativeCall = []() -> std::uint64_t* {
    if (nativeCallsBeforeFailure > 0 && --nativeCallsBeforeFailure == 0) {
      throw std::runtime_error("injected native failure");
    }
    return answer();
  };
  return table;
}

const HostTable kTable = MakeTable();

class LinuxRunner : public PluginRunner {
 public:
  explicit LinuxRunner(HostSession& session) : session_(session) {}
  // A run that stopped on the host's own trouble leaves the plug-in loaded: unloaded here, so
  // that the next run in this process starts from a fresh image.
  ~LinuxRunner() override {
    if (image_ == nullptr) return;
    if (dllMain_ != nullptr) dllMain_(kSimulatedModule, kProcessDetach, nullptr);
    dlclose(image_);
  }
  LinuxRunner(const LinuxRunner&) = delete;
  LinuxRunner& operator=(const LinuxRunner&) = delete;

  void Load() override {
    image_ = dlopen(AIRDRIFT_PLUGIN_SO, RTLD_NOW | RTLD_LOCAL);
    if (image_ == nullptr)
      throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
    dllMain_ = reinterpret_cast<DllMainFunction>(dlsym(image_, "DllMain"));
    if (dllMain_ == nullptr) {
      dlclose(std::exchange(image_, nullptr));
      throw std::runtime_error("the plug-in has no DllMain");
    }
    dllMain_(kSimulatedModule, kProcessAttach, nullptr);
  }

  void Unload() override {
    dllMain_(kSimulatedModule, kProcessDetach, nullptr);
    dlclose(image_);
    image_ = nullptr;
    // Nothing may keep the image resident, or the next load would not be fresh.
    void* still = dlopen(AIRDRIFT_PLUGIN_SO, RTLD_NOW | RTLD_NOLOAD);
    if (still == nullptr) return;
    dlclose(still);
    throw std::runtime_error("the plug-in stayed loaded after dlclose");
  }

  void ResumeScript() override {
    // Inline, the script never has a turn in progress when the run loop gets here: it has either
    // not started or been unwound.
    try {
      session_.registrations().script();
      session_.ScriptEnded();
    } catch (const ScriptStopped&) {
    }
    stoppingScript = false;
    if (hostError) std::rethrow_exception(std::exchange(hostError, nullptr));
  }

  void AbandonScript() override {}  // already unwound by scriptWait

 private:
  HostSession& session_;
  void* image_ = nullptr;
  DllMainFunction dllMain_ = nullptr;
};

}  // namespace

ScopedHost::ScopedHost(HostSession& session) : previous_(CurrentSession()) {
  ConnectScriptHook(&kTable);
  SetCurrentSession(&session);
}

ScopedHost::~ScopedHost() { SetCurrentSession(previous_); }

void InjectNativeFailureAfter(std::uint64_t calls) { nativeCallsBeforeFailure = calls; }

RunResult RunScenario(const Scenario& scenario, SessionOptions options) {
  HostSession session(scenario, std::move(options));
  ScopedHost host(session);
  LinuxRunner runner(session);
  RunHost(session, runner);
  return {session.model(), session.framesRun(), session.registrations().balance};
}

}  // namespace airdrift::sim
