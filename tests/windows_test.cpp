// The real Windows plug-in: what it imports, and how it behaves under a Windows loader (Wine)
// against our fake ScriptHookV.dll, compared with the simulated host.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "golden_diff.h"
#include "host/script_hook_imports.h"
#include "package_files.h"
#include "stopped_script_probe.h"
#include "test_files.h"

namespace {

using namespace airdrift::test;

const std::filesystem::path kBin = AIRDRIFT_WINDOWS_BIN;

// Under Wine as a player's machine would have it: a private prefix, no extra DLL search path.
// `environment`: more VAR=value words for the command's environment; the program's errors are
// dropped unless `errors` sends them elsewhere; `folder`: the current folder, if not this one.
Outcome Wine(const std::string& arguments, const std::string& environment = "",
             const std::string& errors = "2>/dev/null", const std::string& folder = "") {
  return RunCommand((folder.empty() ? "" : "cd '" + folder + "' && ") +
                    "env -u WINEPATH WINEPREFIX=" AIRDRIFT_WINEPREFIX " WINEDEBUG=-all " +
                    environment + " " AIRDRIFT_WINE " " + arguments + " " + errors);
}

// The DLLs a PE file imports, each with the names it takes from it.
std::map<std::string, std::set<std::string>> Imports(const std::filesystem::path& file) {
  std::map<std::string, std::set<std::string>> imports;
  std::string library;
  bool inNames = false;
  for (const std::string& line : Lines(RunCommand(AIRDRIFT_OBJDUMP " -p " + file.string()).out)) {
    const auto at = line.find("DLL Name: ");
    if (at != std::string::npos) {
      library = line.substr(at + 10);
      imports[library];
      inNames = false;
    } else if (!library.empty() && line.find("Member-Name") != std::string::npos) {
      inNames = true;
    } else if (inNames && line.empty()) {
      inNames = false;
      library.clear();
    } else if (inNames) {
      std::istringstream words(line);
      std::string vma, hint, name;
      words >> vma >> hint >> name;
      imports[library].insert(name);
    }
  }
  return imports;
}

// What a plain DLL needs, and all that the plug-in may import beside the script hook: the C
// runtime's start-up and exit, its heap, strings and locale; critical sections, thread-local
// storage and a once-only lock for the C++ runtime; unwinding for exceptions; its own image
// pages (relocations at load); the tick counter and the key file.
const std::map<std::string, std::set<std::string>> kPlainDllImports = {
    {"KERNEL32.dll",
     {"CloseHandle",
      "CreateFileA",
      "CreateSemaphoreW",
      "DeleteCriticalSection",
      "EnterCriticalSection",
      "GetCurrentThreadId",
      "GetLastError",
      "GetModuleHandleW",
      "GetProcAddress",
      "GetTickCount",
      "InitializeCriticalSection",
      "IsDBCSLeadByteEx",
      "LeaveCriticalSection",
      "LoadLibraryW",
      "MultiByteToWideChar",
      "RaiseException",
      "ReadFile",
      "ReleaseSemaphore",
      "RtlCaptureContext",
      "RtlLookupFunctionEntry",
      "RtlUnwindEx",
      "RtlVirtualUnwind",
      "SetLastError",
      "Sleep",
      "TlsAlloc",
      "TlsFree",
      "TlsGetValue",
      "TlsSetValue",
      "VirtualProtect",
      "VirtualQuery",
      "WaitForSingleObject",
      "WideCharToMultiByte"}},
    {"msvcrt.dll",
     {"___lc_codepage_func",
      "___mb_cur_max_func",
      "__iob_func",
      "_amsg_exit",
      "_close",
      "_errno",
      "_initterm",
      "_lock",
      "_read",
      "_unlock",
      "abort",
      "calloc",
      "fputc",
      "fputs",
      "free",
      "fwrite",
      "localeconv",
      "malloc",
      "memchr",
      "memcmp",
      "memcpy",
      "memmove",
      "memset",
      "realloc",
      "strcmp",
      "strerror",
      "strlen",
      "strncmp",
      "vfprintf",
      "wcslen"}}};

// Functions that suspend, inspect or write other threads and processes, look for a debugger or
// catch every exception in the process: what antivirus heuristics look for in code injected into
// a game. Neither binary imports any of them. The ntdll names also stand for their Zw twins.
const std::set<std::string> kDeniedImports = {
    // other threads: stop them, read or change their registers, run code in them
    "SuspendThread", "ResumeThread", "Wow64SuspendThread", "GetThreadContext", "SetThreadContext",
    "Wow64GetThreadContext", "Wow64SetThreadContext", "OpenThread", "QueueUserAPC",
    "CreateRemoteThread", "CreateRemoteThreadEx", "SetWindowsHookExA", "SetWindowsHookExW",
    // other processes: open them, read, write or map their memory, list them
    "OpenProcess", "DuplicateHandle", "ReadProcessMemory", "WriteProcessMemory", "VirtualAllocEx",
    "VirtualFreeEx", "VirtualProtectEx", "VirtualQueryEx", "CreateToolhelp32Snapshot",
    "Process32First", "Process32FirstW", "Process32Next", "Process32NextW", "Thread32First",
    "Thread32Next", "Module32First", "Module32FirstW", "Module32Next", "Module32NextW",
    "K32EnumProcesses", "K32EnumProcessModules", "EnumProcesses", "EnumProcessModules",
    // debuggers, and handlers that see every exception in the process first
    "IsDebuggerPresent", "CheckRemoteDebuggerPresent", "DebugActiveProcess",
    "AddVectoredExceptionHandler", "AddVectoredContinueHandler",
    // the native layer under all of these
    "NtOpenProcess", "NtOpenThread", "NtQueryInformationProcess", "NtQueryInformationThread",
    "NtSetInformationThread", "NtSuspendThread", "NtResumeThread", "NtSuspendProcess",
    "NtGetContextThread", "NtSetContextThread", "NtReadVirtualMemory", "NtWriteVirtualMemory",
    "NtAllocateVirtualMemory", "NtProtectVirtualMemory", "NtCreateThreadEx", "RtlCreateUserThread"};

// DLLs that every Windows has, for the checker.
const std::set<std::string> kSystemDlls = {"KERNEL32.dll", "msvcrt.dll",  "USER32.dll",
                                           "ADVAPI32.dll", "SHELL32.dll", "ntdll.dll"};

// The package's Windows binaries.
const std::vector<std::string> kShippedBinaries = {
#define AIRDRIFT_PACKAGE_BUILT(Name, name) name,
#include "package_files.def"
};

TEST(WindowsPlugin, ImportsTheHostFunctionsByThePlatformCompilersOwnNames) {
  const auto object = TemporaryPath("abi.obj");
  const Outcome compiled = RunCommand(
      std::string(AIRDRIFT_CLANG) + " --target=x86_64-pc-windows-msvc -ffreestanding -nostdinc++ " +
      "-isystem " + (kSource / "tests" / "abi").string() + " -I " + (kSource / "plugin").string() +
      " -c " + (kSource / "tests" / "abi" / "probe.cpp").string() + " -o " + object.string() +
      " 2>&1");
  ASSERT_EQ(compiled.status, 0) << compiled.out;
  std::set<std::string> expected;
  for (const std::string& line : Lines(RunCommand(AIRDRIFT_NM " -u " + object.string()).out)) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (kind == "U") expected.insert(name);
  }
  std::filesystem::remove(object);
  ASSERT_EQ(expected.size(), kHostFunctionCount);
  EXPECT_EQ(Imports(kBin / "Airdrift_MK.asi")["ScriptHookV.dll"], expected);
}

TEST(WindowsPlugin, ImportsOnlyWhatAPlainDllNeedsBesideTheScriptHook) {
  const auto imports = Imports(kBin / "Airdrift_MK.asi");
  ASSERT_TRUE(imports.count("KERNEL32.dll")) << "no import table read";
  for (const auto& [library, names] : imports) {
    if (library == "ScriptHookV.dll") continue;
    const auto allowed = kPlainDllImports.find(library);
    if (allowed == kPlainDllImports.end()) {
      ADD_FAILURE() << "imports " << library;
      continue;
    }
    for (const std::string& name : names) {
      EXPECT_TRUE(allowed->second.count(name) > 0) << "imports " << library << " " << name;
    }
  }
}

TEST(WindowsChecker, NeedsNoRuntimeDll) {
  const auto imports = Imports(kBin / "airdrift-ini.exe");
  ASSERT_TRUE(imports.count("KERNEL32.dll")) << "no import table read";
  for (const auto& [library, names] : imports) {
    EXPECT_TRUE(kSystemDlls.count(library) > 0) << "imports " << library;
  }
}

TEST(WindowsBinaries, ImportNothingThatReachesIntoOtherThreadsOrProcesses) {
  for (const std::string& binary : kShippedBinaries) {
    const auto imports = Imports(kBin / binary);
    ASSERT_TRUE(imports.count("KERNEL32.dll")) << binary << ": no import table read";
    for (const auto& [library, names] : imports) {
      for (std::string name : names) {
        if (name.starts_with("Zw")) name.replace(0, 2, "Nt");
        EXPECT_EQ(kDeniedImports.count(name), 0u)
            << binary << " imports " << library << " " << name;
      }
    }
  }
}

// A field of the PE header as objdump -p prints it ("Subsystem\t\t00000002\t(Windows GUI)").
std::string HeaderField(const std::filesystem::path& file, const std::string& field) {
  for (const std::string& line : Lines(RunCommand(AIRDRIFT_OBJDUMP " -p " + file.string()).out)) {
    if (line.starts_with(field + "\t")) {
      std::istringstream words(line.substr(field.size()));
      std::string value;
      words >> value;
      return value;
    }
  }
  return "";
}

TEST(WindowsBinaries, PluginIsAGuiImageAndTheCheckerAConsoleOne) {
  EXPECT_EQ(HeaderField(kBin / "Airdrift_MK.asi", "Subsystem"), "00000002");
  EXPECT_EQ(HeaderField(kBin / "airdrift-ini.exe", "Subsystem"), "00000003");
}

// The TimeDateStamp of a PE file's header, which follows "PE\0\0" and two 16-bit fields.
std::uint32_t LinkTime(const std::string& bytes) {
  auto word = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4 && at + i < bytes.size(); ++i) {
      value |= std::uint32_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    }
    return value;
  };
  const std::uint32_t peHeader = word(0x3c);
  EXPECT_EQ(bytes.compare(peHeader, 4, std::string("PE\0\0", 4)), 0) << "not a PE file";
  return word(peHeader + 8);
}

// What would make two builds of one commit differ: the link time, or the folders built in.
TEST(WindowsBinaries, CarryNeitherTheBuildTimeNorTheBuildFolders) {
  for (const std::string& binary : kShippedBinaries) {
    const std::string bytes = ReadFile(kBin / binary);
    EXPECT_EQ(LinkTime(bytes), 0u) << binary;
    for (const std::string& folder : {kSource.string(), kBin.parent_path().string()}) {
      EXPECT_EQ(bytes.find(folder), std::string::npos) << binary << " names " << folder;
    }
  }
}

TEST(WindowsBinaries, CarryVersionInformation) {
  auto utf16 = [](const std::string& text) {
    std::string wide;
    for (char c : text) wide += std::string{c, '\0'};
    return wide;
  };
  for (const std::string& binary : kShippedBinaries) {
    const std::string bytes = ReadFile(kBin / binary);
    EXPECT_NE(bytes.find(utf16("OriginalFilename")), std::string::npos) << binary;
    EXPECT_NE(bytes.find(utf16(binary)), std::string::npos) << binary;
    EXPECT_NE(bytes.find(utf16(AIRDRIFT_VERSION)), std::string::npos) << binary;
  }
}

class WineTraceTest : public ::testing::TestWithParam<std::string> {};

TEST_P(WineTraceTest, IsTheSimulatedHostsTraceByteForByte) {
  const Outcome run = Wine((kBin / "airdrift-winhost.exe").string() + " --trace " +
                           (kSource / "scenarios" / (GetParam() + ".scenario")).string());
  EXPECT_EQ(run.status, 0);
  const std::string difference = GoldenDifference(GetParam(), run.out);
  EXPECT_TRUE(difference.empty()) << difference;
}

INSTANTIATE_TEST_SUITE_P(Scenarios, WineTraceTest, ::testing::ValuesIn(ScenarioNames()),
                         [](const auto& caseInfo) { return TestName(caseInfo.param); });

TEST(WineLoader, LoadsAndUnloadsAHundredTimesInOneProcess) {
  const Outcome run = Wine((kBin / "airdrift-winhost.exe").string() + " --trace --repeat 100 " +
                           (kSource / "scenarios" / "leave-vehicle.scenario").string());
  EXPECT_EQ(run.status, 0) << "registrations unbalanced or the plug-in left loaded";
  std::string expected;
  const std::string once = ReadFile(kSource / "tests" / "golden" / "leave-vehicle.trace");
  for (int i = 0; i < 100; ++i) expected += once;
  EXPECT_TRUE(run.out == expected) << "the traces of the 100 runs differ from the expected";
}

// The script on its fiber, stopped in each way, is abandoned where it waits: none of its
// destructors run (stopped_script_test.cpp holds the Linux host to the same trace).
TEST(WineLoader, AStoppedScriptsDestructorsDoNotRun) {
  const auto path = TemporaryPath("stop-every-way.scenario");
  std::ofstream(path) << kStopEveryWayScenario;
  const Outcome run = Wine((kBin / "airdrift-winhost.exe").string() +
                           " --trace --plugin stopped_script_probe.dll " + path.string());
  std::filesystem::remove(path);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kStopEveryWayTrace);
}

// The Windows host's trace of a scenario of these lines, and its messages after it.
Outcome WinhostTraceOf(const std::string& scenario) {
  const auto path = TemporaryPath("winhost.scenario");
  std::ofstream(path) << scenario;
  const Outcome run =
      Wine((kBin / "airdrift-winhost.exe").string() + " --trace " + path.string(), "", "2>&1");
  std::filesystem::remove(path);
  return run;
}

TEST(WineLoader, RejectsAnUnloadWhileUnloadedBeforeRunning) {
  const Outcome run = WinhostTraceOf("frames 5\nat 1 unload\nat 3 unload\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find(":3: 'unload' while the plug-in is not loaded"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("frame 0"), std::string::npos) << "ran before rejecting";
}

// As from airdrift-sim: the statement's line and status 1, after the trace up to it.
TEST(WineLoader, AStatementThatDoesNotHoldStopsTheRunWithItsLine) {
  const Outcome run = WinhostTraceOf("frames 3\nat 2 expect flying\n");
  EXPECT_EQ(run.status, 1) << run.out;
  EXPECT_NE(run.out.find("frame 1 tick "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(":2: 'expect flying' does not hold as frame 2 begins"), std::string::npos)
      << run.out;
}

TEST(WineLoader, WithoutOrWithAJunkFileThePluginRunsSilently) {
  for (const char* name : {"no-ini", "malformed-file"}) {
    const Outcome run = Wine((kBin / "airdrift-winhost.exe").string() + " --trace " +
                             (kSource / "scenarios" / (std::string(name) + ".scenario")).string());
    EXPECT_EQ(run.status, 0) << name;
    EXPECT_EQ(run.out.find("native"), std::string::npos) << name;
    EXPECT_TRUE(run.out.ends_with("unload\nscriptUnregister\nkeyboardHandlerUnregister\n")) << name;
  }
}

// The host's own trouble is a message and status 2, as from airdrift-sim, not an abort.
TEST(WineLoader, ARunWithoutATemporaryFolderStopsWithAMessage) {
  std::string host = "Z:" + (kBin / "airdrift-winhost.exe").string();
  std::replace(host.begin(), host.end(), '/', '\\');
  const Outcome run =
      Wine("cmd /c 'set TMP=C:\\no-such-folder&& set TEMP=C:\\no-such-folder&& " + host +
               " --trace " + (kSource / "scenarios" / "demo.scenario").string() + "'",
           "", "2>&1");
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_NE(run.out.find("airdrift-winhost: the run stopped: "), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("frame 0"), std::string::npos) << run.out;
}

TEST(WineLoader, TheCheckerForWindowsSaysWhatTheLinuxOneSays) {
  const std::string file = (kSource / "package" / "Airdrift_MK.ini").string();
  Outcome windows = Wine((kBin / "airdrift-ini.exe").string() + " " + file);
  const Outcome linux = RunCommand(std::string(AIRDRIFT_INI) + " " + file);
  EXPECT_EQ(windows.status, 0) << windows.out;
  std::erase(windows.out, '\r');  // a Windows console program writes its lines with CR LF
  // All but the lines up to the first blank one, which name the file by each system's own path.
  const auto afterPath = [](const std::string& text) { return text.substr(text.find("\n\n")); };
  EXPECT_EQ(afterPath(windows.out), afterPath(linux.out));
}

TEST(WineLoader, TheCheckerForWindowsReadsAFolderWithAnyCharactersInItsName) {
  const auto folder = TemporaryPath("\u00DCbung-\u65E5\u672C-\u0416");
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(kSource / "package" / "Airdrift_MK.ini", folder / "Airdrift_MK.ini");
  // Wine takes the command line from the locale's character set.
  const Outcome run =
      Wine((kBin / "airdrift-ini.exe").string() + " '" + folder.string() + "'", "LC_ALL=C.UTF-8");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("\u65E5\u672C-\u0416"), std::string::npos) << run.out;
  std::filesystem::remove_all(folder);
}

// As a double-click starts it: no argument, in the folder that holds the key file, whose name
// need not be ASCII.
TEST(WineLoader, TheCheckerForWindowsChecksItsOwnFolderWithoutArguments) {
  const auto games = TemporaryPath("Spiele");
  const auto folder = games / "Z\u00F6rbelwink";
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(kSource / "package" / "Airdrift_MK.ini", folder / "Airdrift_MK.ini");
  const Outcome run =
      Wine((kBin / "airdrift-ini.exe").string(), "LC_ALL=C.UTF-8", "2>/dev/null", folder.string());
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("Spiele\\Z\u00F6rbelwink\\Airdrift_MK.ini\r\n"), std::string::npos)
      << run.out;
  std::filesystem::remove_all(games);
}

// The guide's steps, typed into Windows' own command prompt as written, from another drive: "cd /d"
// to the game's folder, then the checker there, with no name, with the folder's name quoted and
// ending in a backslash (which makes the prompt keep the closing quote), and unquoted.
TEST(WineLoader, TheCheckerForWindowsFollowsTheGuidesCommandPromptSteps) {
  const auto games = TemporaryPath("Spiele");
  const auto folder = games / "My Game";
  std::filesystem::create_directories(folder);
  for (const char* name : {"Airdrift_MK.ini", "Airdrift_MK.asi", "ScriptHookV.dll"}) {
    std::filesystem::copy_file(kSource / "tests/reports/places/My Game" / name, folder / name);
  }
  std::filesystem::copy_file(kBin / "airdrift-ini.exe", folder / "airdrift-ini.exe");
  std::string game = "Z:" + folder.string();
  std::replace(game.begin(), game.end(), '/', '\\');
  std::ofstream(games / "steps.bat", std::ios::binary)
      << "@echo off\r\ncd /d \"" << game << "\"\r\nairdrift-ini\r\necho status %errorlevel%\r\n"
      << "airdrift-ini \"" << game << "\\\"\r\necho status %errorlevel%\r\n"
      << "airdrift-ini " << game << "\r\necho status %errorlevel%\r\n";
  std::string steps = "Z:" + (games / "steps.bat").string();
  std::replace(steps.begin(), steps.end(), '/', '\\');
  const Outcome run = Wine("cmd /c '" + steps + "'", "", "2>&1", AIRDRIFT_WINEPREFIX "/drive_c");
  std::filesystem::remove_all(games);
  const std::string fine = "is fine.\r\nstatus 0\r\n";
  const std::size_t first = run.out.find("Checking\r\n  " + game + "\\Airdrift_MK.ini\r\n");
  ASSERT_NE(first, std::string::npos) << run.out;
  const std::size_t second = run.out.find(fine, run.out.find(fine, first) + 1);
  ASSERT_NE(second, std::string::npos) << run.out;
  EXPECT_NE(
      run.out.find("a name with spaces needs quotes:\r\n\r\n    airdrift-ini \"" + game + "\"\r\n",
                   second),
      std::string::npos)
      << run.out;
  EXPECT_TRUE(run.out.ends_with("status 2\r\n")) << run.out;
}

// What a name opens is asked of the open file: a device is named at once, never read (CON would
// wait for the keyboard).
TEST(WineLoader, TheCheckerForWindowsNamesADeviceAtOnce) {
  for (const std::string name : {"CON", "nul", "C:\\some\\folder\\com1.ini"}) {
    const Outcome run = Wine((kBin / "airdrift-ini.exe").string() + " '" + name + "' </dev/null");
    EXPECT_EQ(run.status, 2) << name << "\n" << run.out;
    EXPECT_NE(run.out.find("\r\n\r\nairdrift-ini: this is a device, not a file"), std::string::npos)
        << name << "\n"
        << run.out;
  }
}

// Wide arguments are options or names by the same rules as on Linux.
TEST(WineLoader, TheCheckerForWindowsRefusesAnOptionItDoesNotHave) {
  const Outcome run = Wine((kBin / "airdrift-ini.exe").string() + " --version", "", "2>&1");
  EXPECT_EQ(run.status, 2) << run.out;
  EXPECT_TRUE(run.out.starts_with("airdrift-ini: there is no option --version")) << run.out;
}

// Paths that the system reads as they are, \\?\ and device paths with either slash, are handed
// to it as given: MinGW's library would make "\\.\Z:\x" into "Z:\Z:\x" and find no file there.
TEST(WineLoader, TheCheckerForWindowsTakesAVerbatimPathAsWritten) {
  const auto folder = TemporaryPath("verbatim");
  std::filesystem::create_directories(folder);
  std::filesystem::copy_file(kSource / "package" / "Airdrift_MK.ini", folder / "Airdrift_MK.ini");
  std::string windows = "Z:" + folder.string();
  std::replace(windows.begin(), windows.end(), '/', '\\');
  const std::string verbatim = "\\\\?\\" + windows;
  for (const std::string& given : {verbatim + "\\Airdrift_MK.ini", verbatim, "\\\\.\\" + windows,
                                   "//?/Z:" + folder.string()}) {
    const Outcome run = Wine((kBin / "airdrift-ini.exe").string() + " '" + given + "'");
    EXPECT_EQ(run.status, 0) << given << "\n" << run.out;
    EXPECT_NE(run.out.find(windows + "\\Airdrift_MK.ini\r\n"), std::string::npos) << given << "\n"
                                                                                  << run.out;
    EXPECT_EQ(run.out.find("Z:\\Z:"), std::string::npos) << given << "\n" << run.out;
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
