// airdrift-ini [FILE]: explains a key binding file the way the plug-in reads it.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "input/key_bindings.h"
#include "tools/key_binding_report.h"

namespace {

constexpr const char* kUsage =
    "usage: airdrift-ini [FILE]\n"
    "Explains a key binding file (default: Airdrift_MK.ini in the current folder) the way the\n"
    "plug-in reads it: the eight keys, then anything that may not do what was meant.\n"
    "Exit status: 0 all eight keys set and usable, 1 findings, 2 the file cannot be read.\n";

}  // namespace

int main(int argc, char** argv) {
  std::string path = kKeyBindingFileName;
  if (argc > 2) {
    std::cerr << kUsage;
    return airdrift::tools::kBindingsUnreadable;
  }
  if (argc == 2) {
    const std::string argument = argv[1];
    if (argument == "-h" || argument == "--help") {
      std::cout << kUsage;
      return 0;
    }
    path = argument;
  }
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    std::cerr << "airdrift-ini: " << path << ": is a folder, not a file\n";
    return airdrift::tools::kBindingsUnreadable;
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    std::cerr << "airdrift-ini: cannot read " << path << ": " << std::strerror(errno) << "\n";
    return airdrift::tools::kBindingsUnreadable;
  }
  std::ostringstream bytes;
  bytes << file.rdbuf();
  if (file.bad()) {
    std::cerr << "airdrift-ini: cannot read " << path << "\n";
    return airdrift::tools::kBindingsUnreadable;
  }
  std::string report;
  const int status = airdrift::tools::ExplainKeyBindings(bytes.str(), report);
  std::cout << report;
  return status;
}
