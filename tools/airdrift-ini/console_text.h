// How airdrift-ini puts text on a console: every line it prints goes through WrapForConsole, and
// every path through Shown.
#pragma once

#include <filesystem>
#include <string>

namespace airdrift::tools {

// Breaks a text into lines that fit a console window; every line but the first is indented.
std::string WrapForConsole(const std::string& text);

// A path for a message: as UTF-8, with control bytes, which could drive the terminal, escaped.
std::string Shown(const std::filesystem::path& path);

}  // namespace airdrift::tools
