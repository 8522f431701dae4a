#include "sim/linux/linux_host.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>
#include <utility>

#include "sim/host_table.h"

namespace airdrift::sim {

namespace {

using DllMainFunction = std::int32_t (*)(ModuleHandle, HostDword, void*);
constexpr HostDword kProcessDetach = 0;
constexpr HostDword kProcessAttach = 1;

// dlopen and dlclose as the game's loader loads and frees a DLL, DllMain called as it calls it.
class LinuxLoader : public PluginLoader {
 public:
  explicit LinuxLoader(const char* path) : path_(path) {}
  // A run that stopped on the host's own trouble leaves the plug-in loaded: unloaded here, so
  // that the next run in this process starts from a fresh image.
  ~LinuxLoader() override {
    if (image_ == nullptr) return;
    if (dllMain_ != nullptr) dllMain_(kSimulatedModule, kProcessDetach, nullptr);
    dlclose(image_);
  }
  LinuxLoader(const LinuxLoader&) = delete;
  LinuxLoader& operator=(const LinuxLoader&) = delete;

  void Load() override {
    image_ = dlopen(path_, RTLD_NOW | RTLD_LOCAL);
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
    void* still = dlopen(path_, RTLD_NOW | RTLD_NOLOAD);
    if (still == nullptr) return;
    dlclose(still);
    throw std::runtime_error("the plug-in stayed loaded after dlclose");
  }

 private:
  const char* path_;
  void* image_ = nullptr;
  DllMainFunction dllMain_ = nullptr;
};

}  // namespace

ScopedHost::ScopedHost(HostSession& session) : previous_(CurrentSession()) {
  ConnectScriptHook(&SessionHostTable());
  SetCurrentSession(&session);
}

ScopedHost::~ScopedHost() { SetCurrentSession(previous_); }

std::vector<LoadedFile> FilesEveryRunLoads() {
  std::vector<LoadedFile> files = {{AIRDRIFT_PLUGIN_SO, "the plug-in, which the run loads"}};
  // Where the dynamic loader found the script hook that this process is linked with.
  Dl_info hook{};
  if (dladdr(reinterpret_cast<void*>(&ConnectScriptHook), &hook) != 0 &&
      hook.dli_fname != nullptr) {
    files.push_back({hook.dli_fname, "the script hook, which the run loads"});
  }
  return files;
}

RunResult RunScenario(const Scenario& scenario, SessionOptions options, const char* plugin) {
  HostSession session(scenario, std::move(options));
  ScopedHost host(session);
  LinuxLoader loader(plugin != nullptr ? plugin : AIRDRIFT_PLUGIN_SO);
  session.Run(loader);
  return {session.model(), session.framesRun(), session.registrations().balance};
}

}  // namespace airdrift::sim
