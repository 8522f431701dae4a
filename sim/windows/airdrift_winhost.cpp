// airdrift-winhost: runs a scenario against the real Airdrift_MK.asi, loaded the way the game's
// loader loads it, with our fake ScriptHookV.dll beside it. The script runs on a fiber, as in the
// game; the frame clock, the game model, the run of the scenario and the trace are the simulated
// host's own code, so the same scenario gives the same trace on both.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/exit_status.h"
#include "entry.h"
#include "sim/host_session.h"
#include "sim/scenario_reader.h"
#include "sim/trace.h"

namespace {

using airdrift::sim::HostSession;
using airdrift::sim::KeyboardCall;

// A file name in ASCII, as Windows' wide calls take it.
std::wstring Wide(const char* ascii) { return std::wstring(ascii, ascii + std::strlen(ascii)); }

const HostTable& kTable = airdrift::sim::SessionHostTable();

// The plug-in reads the game's clock through its GetTickCount import; it reads ours instead.
DWORD WINAPI SimulatedTickCount() { return kTable.tickCount(); }

bool RedirectImport(HMODULE module, const char* library, const char* function, void* replacement) {
  auto* base = reinterpret_cast<BYTE*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& imports =
      nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
  if (imports.VirtualAddress == 0) return false;
  for (auto* entry = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
       entry->Name != 0; ++entry) {
    if (_stricmp(reinterpret_cast<const char*>(base + entry->Name), library) != 0) continue;
    auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->OriginalFirstThunk);
    auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + entry->FirstThunk);
    for (; names->u1.AddressOfData != 0; ++names, ++slots) {
      if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
      const auto* byName =
          reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
      if (std::strcmp(reinterpret_cast<const char*>(byName->Name), function) != 0) continue;
      DWORD protection = 0;
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
      return true;
    }
  }
  return false;
}

// Stands in for the game's window thread, from which the script hook calls keyboard handlers. The
// host hands it one call at a time and waits until the call is done, so the trace stays exact.
class WindowThread {
 public:
  WindowThread()
      : callReady_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        callDone_(CreateEventW(nullptr, FALSE, FALSE, nullptr)),
        thread_(CreateThread(nullptr, 0, Main, this, 0, nullptr)) {}
  ~WindowThread() {
    handler_ = nullptr;  // ends the thread
    SetEvent(callReady_);
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
    CloseHandle(callDone_);
    CloseHandle(callReady_);
  }
  WindowThread(const WindowThread&) = delete;
  WindowThread& operator=(const WindowThread&) = delete;

  bool started() const { return callReady_ && callDone_ && thread_; }

  void Call(KeyboardHandler handler, const KeyboardCall& call) {
    handler_ = handler;
    call_ = call;
    SetEvent(callReady_);
    WaitForSingleObject(callDone_, INFINITE);
  }

 private:
  static DWORD WINAPI Main(void* self) {
    auto& thread = *static_cast<WindowThread*>(self);
    for (;;) {
      WaitForSingleObject(thread.callReady_, INFINITE);
      if (thread.handler_ == nullptr) return 0;
      const KeyboardCall& c = thread.call_;
      thread.handler_(c.key, c.secondValue, c.thirdValue, c.fourthValue, c.fifthValue, c.sixthValue,
                      c.released);
      SetEvent(thread.callDone_);
    }
  }

  HANDLE callReady_;
  HANDLE callDone_;
  KeyboardHandler handler_ = nullptr;  // handed over with the events, which order the accesses
  KeyboardCall call_;
  HANDLE thread_;
};

WindowThread* windowThread = nullptr;

void CallFromWindowThread(KeyboardHandler handler, const KeyboardCall& call) {
  windowThread->Call(handler, call);
}

std::wstring BesideThisProgram(const std::wstring& name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

// LoadLibrary and FreeLibrary as the game's loader, of the named DLL beside this program.
class WindowsLoader : public airdrift::sim::PluginLoader {
 public:
  explicit WindowsLoader(const std::wstring& name) : path_(BesideThisProgram(name)), name_(name) {}
  // A run that stopped on the host's own trouble may leave the plug-in loaded: freed here, while
  // its session is still current, rather than by the process's exit after the session is gone.
  ~WindowsLoader() override {
    if (plugin_ != nullptr) FreeLibrary(plugin_);
  }
  WindowsLoader(const WindowsLoader&) = delete;
  WindowsLoader& operator=(const WindowsLoader&) = delete;

  void Load() override {
    plugin_ = LoadLibraryW(path_.c_str());
    if (plugin_ == nullptr) {
      throw std::runtime_error("cannot load the plug-in (error " + std::to_string(GetLastError()) +
                               ")");
    }
    if (!RedirectImport(plugin_, "KERNEL32.dll", "GetTickCount",
                        reinterpret_cast<void*>(&SimulatedTickCount))) {
      throw std::runtime_error("the plug-in does not import GetTickCount");
    }
  }

  void Unload() override {
    FreeLibrary(plugin_);
    plugin_ = nullptr;
    if (GetModuleHandleW(name_.c_str()) != nullptr) {
      throw std::runtime_error("the plug-in stayed loaded after FreeLibrary");
    }
  }

 private:
  std::wstring path_;
  std::wstring name_;
  HMODULE plugin_ = nullptr;
};

// The session the host functions answer from for the guard's life, none after it however the run
// ends: a plug-in left loaded calls in again at the process's exit.
class CurrentSessionGuard {
 public:
  explicit CurrentSessionGuard(HostSession& session) { airdrift::sim::SetCurrentSession(&session); }
  ~CurrentSessionGuard() { airdrift::sim::SetCurrentSession(nullptr); }
  CurrentSessionGuard(const CurrentSessionGuard&) = delete;
  CurrentSessionGuard& operator=(const CurrentSessionGuard&) = delete;
};

// The registrations left after the last unload; 0 when balanced.
int RunOnce(const airdrift::sim::Scenario& scenario, const std::wstring& pluginName, bool trace) {
  airdrift::sim::SessionOptions options;
  if (trace) {
    options.listener = airdrift::sim::TraceWriter(
        [](std::string_view line) { std::fwrite(line.data(), 1, line.size(), stdout); });
  }
  HostSession session(scenario, std::move(options));
  session.SetKeyboardCaller(CallFromWindowThread);
  const CurrentSessionGuard current(session);
  WindowsLoader loader(pluginName);  // after the guard: its end may unload the plug-in
  session.Run(loader);
  return session.registrations().balance;
}

constexpr const char* kUsage =
    "usage: airdrift-winhost [--trace] [--repeat N] [--plugin NAME] SCENARIO\n"
    "Runs the scenario against Airdrift_MK.asi (beside this program), loaded with LoadLibrary\n"
    "next to our fake ScriptHookV.dll. --trace prints the trace of each run; --repeat loads and\n"
    "unloads the plug-in N times in this process; --plugin loads another DLL beside this program\n"
    "instead (the tests' probes). Without --trace it says in one line how the runs went.\n";

}  // namespace

int main(int argc, char** argv) {
  using airdrift::common::kExitFindings;
  using airdrift::common::kExitFine;
  using airdrift::common::kExitNotDone;
  _setmode(_fileno(stdout), _O_BINARY);  // the trace's line ends are LF, byte for byte
  bool trace = false;
  long repeat = 1;
  std::string scenarioPath;
  std::wstring plugin = Wide(kPluginFileName);
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--trace") {
      trace = true;
    } else if (argument == "--repeat" && i + 1 < argc) {
      repeat = std::strtol(argv[++i], nullptr, 10);
    } else if (argument == "--plugin" && i + 1 < argc) {
      plugin = Wide(argv[++i]);
    } else if (scenarioPath.empty() && !argument.starts_with("-")) {
      scenarioPath = argument;
    } else {
      std::fputs(kUsage, stderr);
      return kExitNotDone;
    }
  }
  if (scenarioPath.empty() || repeat < 1) {
    std::fputs(kUsage, stderr);
    return kExitNotDone;
  }
  airdrift::sim::Scenario scenario;
  try {
    scenario = airdrift::sim::ReadScenarioFile(scenarioPath);
  } catch (const airdrift::sim::ScenarioError& error) {
    std::fprintf(stderr, "airdrift-winhost: %s\n", error.what());
    return kExitNotDone;
  }

  HMODULE hook = LoadLibraryW(BesideThisProgram(Wide(kScriptHookFileName)).c_str());
  auto connect = hook ? reinterpret_cast<ConnectScriptHookFunction>(
                            reinterpret_cast<void*>(GetProcAddress(hook, kConnectScriptHook)))
                      : nullptr;
  if (connect == nullptr) {
    std::fputs("airdrift-winhost: cannot load our ScriptHookV.dll\n", stderr);
    return kExitNotDone;
  }
  connect(&kTable);
  WindowThread window;
  if (!window.started()) {
    std::fputs("airdrift-winhost: cannot start the window thread\n", stderr);
    return kExitNotDone;
  }
  windowThread = &window;

  int status = kExitFine;
  for (long run = 0; run < repeat; ++run) {
    int registrations = 0;
    try {
      registrations = RunOnce(scenario, plugin, trace);
    } catch (const airdrift::sim::ScenarioError& error) {  // one of its statements does not hold
      std::fflush(stdout);
      std::fprintf(stderr, "airdrift-winhost: %s\n", error.what());
      return kExitFindings;
    } catch (const std::exception& error) {  // the host's own trouble, such as no temporary folder
      std::fflush(stdout);
      std::fprintf(stderr, "airdrift-winhost: the run stopped: %s\n", error.what());
      return kExitNotDone;
    }
    if (registrations != 0) {
      std::fprintf(stderr, "airdrift-winhost: run %ld left %d registrations\n", run + 1,
                   registrations);
      status = kExitFindings;
    }
  }
  // Without the trace a person running it by hand still learns how it went.
  if (!trace && status == kExitFine) {
    std::printf(
        "airdrift-winhost: %ld run%s of %s: loaded, ran and unloaded cleanly (--trace shows "
        "every host call)\n",
        repeat, repeat == 1 ? "" : "s", scenarioPath.c_str());
  }
  std::fflush(stdout);
  return status;
}
