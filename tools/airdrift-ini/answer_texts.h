// What airdrift-ini says about its command line, and when it cannot go on: the usage, an option it
// does not have, a name that is empty or split by spaces, a check that stopped, a report that could
// not be written. Every line fits a console (console_text.h).
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace airdrift::tools {

std::string UsageText();
// Before the usage, when the command line is not one it takes.
std::string UnknownOptionText(const std::string& shownOption);
std::string EmptyNameText();
// `joined`: the words joined by spaces, when that names a file or folder.
std::string TooManyArgumentsText(int count, const std::optional<std::filesystem::path>& joined);

std::string CheckStoppedText(const char* why);
// Without allocating: it is said when memory has run out.
inline constexpr const char* kNoMemoryText =
    "\nairdrift-ini: there is not enough memory for the check.\n\nVerdict: no key file was "
    "checked.\n";
std::string ReportNotWrittenText(int error);
// Where the program has a console window of its own, which closes with it.
std::string PressEnterText();

}  // namespace airdrift::tools
