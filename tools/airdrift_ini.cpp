// airdrift-ini [FILE or FOLDER]: explains a key binding file the way the plug-in reads it, and
// says in the end, in plain words, whether the keys will work.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "tools/key_binding_report.h"
#include "tools/key_binding_texts.h"
#include "tools/key_file_place.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace airdrift::tools;

constexpr const char* kUsage =
    "usage: airdrift-ini [--] [FILE or FOLDER]\n"
    "Checks the key file of the Airdrift_MK plug-in (default: Airdrift_MK.ini in the current\n"
    "folder) the way the plug-in reads it: the keys, then anything that will not do what was\n"
    "meant, and a verdict.\n"
    "Exit status: 0 no problems (control keys may be left out), 1 problems, 2 no file read.\n";

std::FILE* OpenForReading(const fs::path& path) {
#ifdef _WIN32
  return _wfopen(path.c_str(), L"rb");  // the wide name: any characters, whatever the code page
#else
  return std::fopen(path.c_str(), "rb");
#endif
}

// Streams the file through the check, up to the checker's read limit. Returns 0, or the errno of
// the read that failed.
int ReadInto(std::FILE* file, KeyFileCheck& check) {
  static unsigned char buffer[64 * 1024];
  for (;;) {
    errno = 0;
    const std::size_t count = std::fread(buffer, 1, sizeof buffer, file);
    const int error = errno;
    if (count > 0 && !check.Feed(std::span(buffer, count))) return 0;
    if (count < sizeof buffer) return std::ferror(file) == 0 ? 0 : (error != 0 ? error : EIO);
  }
}

int Check(const std::optional<fs::path>& given) {
  const KeyFilePlace place = FindKeyFile(given);
  if (!place.file) {
    std::cout << WrapForConsole("airdrift-ini: " + place.missing + ".")
              << "\nVerdict: no key file was checked.\n";
    return kBindingsUnreadable;
  }
  std::cout << "Checking " << Shown(*place.file) << "\n\n";
  std::error_code error;
  if (fs::is_directory(*place.file, error)) {
    std::cout << "airdrift-ini: this is a folder, not a file.\n\nVerdict: no key file was "
                 "checked.\n";
    return kBindingsUnreadable;
  }
  std::FILE* file = OpenForReading(*place.file);
  if (file == nullptr) {
    std::cout << "airdrift-ini: cannot read the file: " << std::strerror(errno)
              << ".\n\nVerdict: no key file was checked.\n";
    return kBindingsUnreadable;
  }
  auto check = std::make_unique<KeyFileCheck>();
  const int readError = ReadInto(file, *check);
  std::fclose(file);
  if (readError != 0) {
    std::cout << "airdrift-ini: reading the file failed: " << std::strerror(readError)
              << ".\n\nVerdict: the file could not be checked.\n";
    return kBindingsUnreadable;
  }
  for (const PlaceFinding& finding : place.findings)
    check->AddFileFinding(finding.text, finding.note);
  std::string report;
  const int status = check->Finish(report);
  std::cout << report;
  return status;
}

// The arguments after the program's name; "--" ends the options, so "-- -h" checks a file named
// -h.
template <typename Char>
int Run(int count, Char** arguments) {
  bool optionsEnded = false;
  if (count >= 1 && fs::path(arguments[0]).native() == fs::path("--").native()) {
    optionsEnded = true;
    ++arguments;
    --count;
  }
  if (count > 1) {
    std::cerr << "airdrift-ini: give one file or folder, not " << count << "\n" << kUsage;
    return kBindingsUnreadable;
  }
  const std::optional<fs::path> argument =
      count == 1 ? std::optional<fs::path>(arguments[0]) : std::nullopt;
  if (argument && !optionsEnded &&
      (*argument == "-h" || *argument == "--help" || *argument == "/?")) {
    std::cout << kUsage;
    return 0;
  }
  // A player who double-clicked the program reads its window, not a crash: whatever goes wrong
  // (memory, or a file name that cannot be shown as UTF-8) still ends in a sentence and a verdict.
  try {
    return Check(argument);
  } catch (const std::bad_alloc&) {
    std::cout << "\nairdrift-ini: there is not enough memory for the check.\n\nVerdict: no key "
                 "file was checked.\n";
    return kBindingsUnreadable;
  } catch (const std::exception& error) {
    std::cout << "\nairdrift-ini: the check stopped: " << error.what()
              << ".\n\nVerdict: no key file was checked.\n";
    return kBindingsUnreadable;
  }
}

// A report that did not reach its reader (a full disk, a closed pipe) is no check at all: the
// status says so, whatever the report said.
int Written(int status) {
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
  std::cerr << "airdrift-ini: the report could not be written: " << std::strerror(errno) << ".\n";
  return kBindingsUnreadable;
}

#ifdef _WIN32
// Started by a double click, the program has a console window of its own, which closes with it:
// keep it open until the player has read the verdict. Not when input or output is a file or a
// pipe: then a program, not a person, is reading.
void WaitIfOwnWindow() {
  DWORD processes[2];
  DWORD mode = 0;
  if (GetConsoleProcessList(processes, 2) == 1 &&
      GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
      GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) {
    std::cout << "\nPress Enter to close this window." << std::flush;
    std::cin.get();
  }
}
#endif

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  // Paths are printed as UTF-8; the player's command prompt gets its own code page back after.
  const UINT previousCodePage = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  const int status = Written(Run(argc - 1, argv + 1));
  WaitIfOwnWindow();
  if (previousCodePage != 0) SetConsoleOutputCP(previousCodePage);
  return status;
}
#else
int main(int argc, char** argv) { return Written(Run(argc - 1, argv + 1)); }
#endif
