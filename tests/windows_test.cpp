// The real Windows plug-in: what it imports, and how it behaves under a Windows loader (Wine)
// against our fake ScriptHookV.dll, compared with the simulated host.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <set>

#include "test_files.h"
#include "trace_helpers.h"

namespace {

using namespace airdrift::test;

const std::filesystem::path kBin = AIRDRIFT_WINDOWS_BIN;

// Under Wine as a player's machine would have it: a private prefix, no extra DLL search path.
// The program's errors are dropped unless `errors` sends them elsewhere.
Outcome Wine(const std::string& arguments, const std::string& errors = "2>/dev/null") {
  return RunCommand("env -u WINEPATH WINEPREFIX=" AIRDRIFT_WINEPREFIX
                    " WINEDEBUG=-all " AIRDRIFT_WINE " " +
                    arguments + " " + errors);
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

// DLLs that every Windows has.
const std::set<std::string> kSystemDlls = {"KERNEL32.dll", "msvcrt.dll", "USER32.dll",
                                           "ADVAPI32.dll", "ntdll.dll"};

TEST(WindowsPlugin, ImportsTheHostFunctionsByThePlatformCompilersOwnNames) {
  const auto object = std::filesystem::temp_directory_path() /
                      ("airdrift-abi-" + std::to_string(::getpid()) + ".obj");
  const Outcome compiled = RunCommand(
      std::string(AIRDRIFT_CLANG) + " --target=x86_64-pc-windows-msvc -ffreestanding -nostdinc++ " +
      "-isystem " + (kSource / "tests" / "abi").string() + " -I " + kSource.string() + " -c " +
      (kSource / "tests" / "abi" / "probe.cpp").string() + " -o " + object.string() + " 2>&1");
  ASSERT_EQ(compiled.status, 0) << compiled.out;
  std::set<std::string> expected;
  for (const std::string& line : Lines(RunCommand(AIRDRIFT_NM " -u " + object.string()).out)) {
    std::istringstream words(line);
    std::string kind, name;
    words >> kind >> name;
    if (kind == "U") expected.insert(name);
  }
  std::filesystem::remove(object);
  ASSERT_EQ(expected.size(), 8u);
  EXPECT_EQ(Imports(kBin / "Airdrift_MK.asi")["ScriptHookV.dll"], expected);
}

TEST(WindowsPlugin, NeedsNoRuntimeDllBesideTheScriptHook) {
  for (const char* binary : {"Airdrift_MK.asi", "airdrift-ini.exe"}) {
    for (const auto& [library, names] : Imports(kBin / binary)) {
      const bool allowed =
          kSystemDlls.count(library) > 0 ||
          (library == "ScriptHookV.dll" && std::string(binary) == "Airdrift_MK.asi");
      EXPECT_TRUE(allowed) << binary << " imports " << library;
    }
  }
}

TEST(WindowsPlugin, CarriesVersionInformation) {
  const std::string bytes = ReadFile(kBin / "Airdrift_MK.asi");
  auto utf16 = [](const std::string& text) {
    std::string wide;
    for (char c : text) wide += std::string{c, '\0'};
    return wide;
  };
  EXPECT_NE(bytes.find(utf16("OriginalFilename")), std::string::npos);
  EXPECT_NE(bytes.find(utf16("Airdrift_MK.asi")), std::string::npos);
  EXPECT_NE(bytes.find(utf16(AIRDRIFT_VERSION)), std::string::npos);
}

class WineTraceTest : public ::testing::TestWithParam<std::string> {};

TEST_P(WineTraceTest, IsTheSimulatedHostsTraceByteForByte) {
  const Outcome run = Wine((kBin / "airdrift-winhost.exe").string() + " --trace " +
                           (kSource / "scenarios" / (GetParam() + ".scenario")).string());
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, ReadFile(GoldenTrace(GetParam()))) << StaleGolden(GetParam());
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

TEST(WineLoader, RejectsAnUnloadWhileUnloadedBeforeRunning) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("airdrift-wine-" + std::to_string(::getpid()) + ".scenario");
  std::ofstream(path) << "frames 5\nat 1 unload\nat 3 unload\n";
  const Outcome run =
      Wine((kBin / "airdrift-winhost.exe").string() + " --trace " + path.string(), "2>&1");
  std::filesystem::remove(path);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.out.find(":3: 'unload' while the plug-in is not loaded"), std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("frame 0"), std::string::npos) << "ran before rejecting";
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

TEST(WineLoader, TheCheckerForWindowsSaysWhatTheLinuxOneSays) {
  const std::string file = (kSource / "package" / "Airdrift_MK.ini").string();
  Outcome windows = Wine((kBin / "airdrift-ini.exe").string() + " " + file);
  const Outcome linux = RunCommand(std::string(AIRDRIFT_INI) + " " + file);
  EXPECT_EQ(windows.status, 0) << windows.out;
  std::erase(windows.out, '\r');  // a Windows console program writes its lines with CR LF
  EXPECT_EQ(windows.out, linux.out);
}

}  // namespace
