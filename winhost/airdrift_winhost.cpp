// airdrift-winhost: runs a scenario against the real Airdrift_MK.asi, loaded the way the game's
// loader loads it, with our fake ScriptHookV.dll beside it. The script runs on a fiber, as in the
// game; the frame clock, the game model and the trace are the simulated host's own code, so the
// same scenario gives the same trace on both.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "sim/host_session.h"
#include "sim/scenario_reader.h"
#include "winhost/fake_hook_table.h"

namespace {

using airdrift::sim::HostSession;

// The hook functions reach the session through this global, because the table holds plain function
// pointers with no context. It is set only while RunOnce runs.
HostSession* current = nullptr;
// The main thread's fiber, made in main before any run; the script fiber switches back to it.
void* hostFiber = nullptr;

// Each hook forwards to the session, so the plug-in's calls into the fake ScriptHookV.dll land in
// the simulated host's code.
void HookScriptRegister(ModuleHandle module, ScriptFunction script) {
  current->ScriptRegister(module, script);
}
void HookScriptUnregister(ScriptFunction script) { current->ScriptUnregister(script); }
void HookKeyboardHandlerRegister(KeyboardHandler handler) {
  current->KeyboardHandlerRegister(handler);
}
void HookKeyboardHandlerUnregister(KeyboardHandler handler) {
  current->KeyboardHandlerUnregister(handler);
}
void HookScriptWait(std::uint32_t ms) {
  // Records the wait before yielding, so the session knows when the script is due. The call
  // returns only when RunOnce switches to the script fiber again.
  current->ScriptWait(ms);
  SwitchToFiber(hostFiber);  // the host runs frames until the script is due again
}
void HookNativeInit(std::uint64_t hash) { current->NativeInit(hash); }
void HookNativePush64(std::uint64_t value) { current->NativePush64(value); }
std::uint64_t* HookNativeCall() { return current->NativeCall(); }

// Aggregate initialisation, so the order must follow FakeHookTable's field declarations.
const FakeHookTable kTable = {HookScriptRegister,
                              HookScriptUnregister,
                              HookKeyboardHandlerRegister,
                              HookKeyboardHandlerUnregister,
                              HookScriptWait,
                              HookNativeInit,
                              HookNativePush64,
                              HookNativeCall};

// The plug-in reads the game's clock through its GetTickCount import; it reads ours instead.
DWORD WINAPI SimulatedTickCount() { return current ? current->TickCount() : 0; }

// Patches the module's import address table. It finds the descriptor whose DLL name matches
// library ignoring case, then walks its name entries and slots in step and overwrites the slot of
// the named function. Imports by ordinal are skipped. It returns false when there is no import
// table or no import of that name.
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
      // Write access is granted for just this slot's bytes, and the old protection is put back
      // afterwards.
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &protection);
      slots->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
      VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, protection, &protection);
      return true;
    }
  }
  return false;
}

// Starts the registered script on this fiber; the script runs until a scriptWait switches back to
// hostFiber.
void WINAPI ScriptFiber(void*) {
  current->registeredScript()();
  // A script that returns is not run again; the fiber must not return either.
  current->ScriptEnded();
  // On Windows, returning from a fiber's start routine ends the whole thread, so this loop yields
  // to the host whenever it is switched to.
  for (;;) SwitchToFiber(hostFiber);
}

struct RunOutcome {
  std::string trace;
  int registrations;
  bool ok;
};

// The plug-in is loaded inside session.Load and freed inside session.Unload, so anything it
// registers or unregisters while loading or unloading happens within those session steps. Between
// them, each script turn switches to the script fiber until the session has no turn left or
// loading failed.
RunOutcome RunOnce(const airdrift::sim::Scenario& scenario, const std::wstring& pluginPath) {
  HostSession session(scenario);
  current = &session;
  HMODULE plugin = nullptr;
  bool ok = true;
  session.Load([&] {
    plugin = LoadLibraryW(pluginPath.c_str());
    if (plugin == nullptr) {
      std::fprintf(stderr, "airdrift-winhost: cannot load the plug-in (error %lu)\n",
                   GetLastError());
      ok = false;
    } else if (!RedirectImport(plugin, "KERNEL32.dll", "GetTickCount",
                               reinterpret_cast<void*>(&SimulatedTickCount))) {
      std::fprintf(stderr, "airdrift-winhost: the plug-in does not import GetTickCount\n");
      ok = false;
    }
  });
  void* scriptFiber = nullptr;
  while (ok && session.NextScriptTurn()) {
    // The fiber is created on the first turn, with a stack of 1 << 20 = 1048576 bytes, and reused
    // for every later turn.
    if (scriptFiber == nullptr) scriptFiber = CreateFiber(1 << 20, ScriptFiber, nullptr);
    SwitchToFiber(scriptFiber);
  }
  session.Unload([&] {
    if (plugin != nullptr) FreeLibrary(plugin);
  });
  // Like the game's script hook, the host discards an unregistered script's fiber unfinished.
  if (scriptFiber != nullptr) DeleteFiber(scriptFiber);
  // Cleared so that SimulatedTickCount gives 0 and no hook reaches the session about to be
  // destroyed.
  current = nullptr;
  return {session.TakeTrace(), session.registrations(), ok};
}

// Keeps everything up to the last backslash or slash of this program's path. With no separator,
// npos+1 wraps to 0 and only the name is returned.
std::wstring BesideThisProgram(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  return folder.substr(0, folder.find_last_of(L"\\/") + 1) + name;
}

constexpr const char* kUsage =
    "usage: airdrift-winhost [--trace] [--repeat N] SCENARIO\n"
    "Runs the scenario against Airdrift_MK.asi (beside this program), loaded with LoadLibrary "
    "next\n"
    "to our fake ScriptHookV.dll. --trace prints the trace of each run; --repeat loads and "
    "unloads\n"
    "the plug-in N times in this process.\n";

}  // namespace

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);  // the trace's line ends are LF, byte for byte
  bool trace = false;
  long repeat = 1;
  std::string scenarioPath;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--trace") {
      trace = true;
    } else if (argument == "--repeat" && i + 1 < argc) {
      // strtol gives 0 for text that is not a number, and the repeat < 1 check below rejects that.
      repeat = std::strtol(argv[++i], nullptr, 10);
    } else if (scenarioPath.empty() && !argument.starts_with("-")) {
      scenarioPath = argument;
    } else {
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (scenarioPath.empty() || repeat < 1) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  airdrift::sim::Scenario scenario;
  try {
    scenario = airdrift::sim::ReadScenarioFile(scenarioPath);
  } catch (const airdrift::sim::ScenarioError& error) {
    std::fprintf(stderr, "airdrift-winhost: %s\n", error.what());
    return 2;
  }

  // Loaded by full path from beside this program; its connect export then receives the table of
  // hook functions.
  HMODULE hook = LoadLibraryW(BesideThisProgram(L"ScriptHookV.dll").c_str());
  auto connect = hook ? reinterpret_cast<ConnectFakeHookFunction>(
                            reinterpret_cast<void*>(GetProcAddress(hook, kConnectFakeHook)))
                      : nullptr;
  if (connect == nullptr) {
    std::fputs("airdrift-winhost: cannot load our ScriptHookV.dll\n", stderr);
    return 2;
  }
  connect(&kTable);
  // Must come before the first RunOnce, because SwitchToFiber needs the calling thread to be a
  // fiber, and hostFiber is where scripts yield to.
  hostFiber = ConvertThreadToFiber(nullptr);

  const std::wstring plugin = BesideThisProgram(L"Airdrift_MK.asi");
  int status = 0;
  // Every run loads and frees the plug-in again in this process, so state left over from one run
  // can show up in the next.
  for (long run = 0; run < repeat; ++run) {
    const RunOutcome outcome = RunOnce(scenario, plugin);
    if (trace) std::fwrite(outcome.trace.data(), 1, outcome.trace.size(), stdout);
    if (!outcome.ok) return 2;
    // Leftover registrations and a plug-in still loaded after FreeLibrary set status 1 while the
    // runs go on; a failed load stops at once with 2.
    if (outcome.registrations != 0) {
      std::fprintf(stderr, "airdrift-winhost: run %ld left %d registrations\n", run + 1,
                   outcome.registrations);
      status = 1;
    }
    // Looks the plug-in up by module name, which gives null only once FreeLibrary has really
    // unloaded it.
    if (GetModuleHandleW(L"Airdrift_MK.asi") != nullptr) {
      std::fprintf(stderr, "airdrift-winhost: run %ld left the plug-in loaded\n", run + 1);
      status = 1;
    }
  }
  std::fflush(stdout);
  return status;
}
