// What airdrift-ini says when it checks no file, or before and instead of a report: the file it
// checks, a folder without a key file, something that is no key file, a failed read, a command line
// it does not take.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tools/airdrift-ini/key_binding_report.h"
#include "tools/airdrift-ini/key_file_kind.h"
#include "tools/airdrift-ini/key_file_place.h"

namespace airdrift::tools {

std::string CheckingText(const std::filesystem::path& file);
std::string LookingInText(const std::filesystem::path& folder);
std::string NoKeyFileText(const NoKeyFile& missing);
std::string NotAFileText(NotAFile what);
// Of a file that is no key file, or holds nothing; its status: kBindingsUnreadable when the file
// is no key file, kBindingsHaveFindings when it is one that sets nothing.
std::string NotAKeyFileText(FileKind kind);
int NotAKeyFileStatus(FileKind kind);
std::string CannotOpenText(const CannotOpen& why);
std::string ReadFailedText(int error);
std::string CheckStoppedText(const char* why);
// Without allocating: it is said when memory has run out.
inline constexpr const char* kNoMemoryText =
    "\nairdrift-ini: there is not enough memory for the check.\n\nVerdict: no key file was "
    "checked.\n";
std::string ReportNotWrittenText(int error);
// Before the usage, when the command line is not one it takes.
std::string UnknownOptionText(const std::string& shownOption);
std::string EmptyNameText();
// `joined`: the words joined by spaces, when that names a file or folder.
std::string TooManyArgumentsText(int count, const std::optional<std::filesystem::path>& joined);

}  // namespace airdrift::tools
