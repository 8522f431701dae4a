#include "sim/linux/linux_host.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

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

void ScriptWait(std::uint32_t ms) {
  HostSession* session = CurrentSession();
  if (session == nullptr || stoppingScript) throw ScriptStopped{};
  session->ScriptWait(ms);
  if (session->Advance() == Step::kScriptDue) return;
  stoppingScript = true;  // the run loop takes the step from here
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

class LinuxPlatform : public HostPlatform {
 public:
  explicit LinuxPlatform(HostSession& session) : session_(session) {}

  bool Load() override {
    image_ = dlopen(AIRDRIFT_PLUGIN_SO, RTLD_NOW | RTLD_LOCAL);
    if (image_ == nullptr)
      throw std::runtime_error(std::string("cannot load the plug-in: ") + dlerror());
    dllMain_ = reinterpret_cast<DllMainFunction>(dlsym(image_, "DllMain"));
    if (dllMain_ == nullptr) throw std::runtime_error("the plug-in has no DllMain");
    dllMain_(kSimulatedModule, kProcessAttach, nullptr);
    return true;
  }

  bool Unload() override {
    dllMain_(kSimulatedModule, kProcessDetach, nullptr);
    dlclose(image_);
    image_ = nullptr;
    // Nothing may keep the image resident, or the next load would not be fresh.
    void* still = dlopen(AIRDRIFT_PLUGIN_SO, RTLD_NOW | RTLD_NOLOAD);
    if (still == nullptr) return true;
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
  LinuxPlatform platform(session);
  RunHost(session, platform);
  return {session.model(), session.framesRun(), session.registrations().balance};
}

}  // namespace airdrift::sim
