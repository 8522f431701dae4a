// The words of airdrift-ini: every sentence it prints about a key file, made here from the facts
// that the check (key_binding_report.h) and the look at the file's place (key_file_place.h) hand
// over. Each finding says what happens in the game and what to write instead; nothing here looks
// at a file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/airdrift-ini/key_binding_report.h"
#include "tools/airdrift-ini/key_file_kind.h"
#include "tools/airdrift-ini/key_file_place.h"
#include "tools/airdrift-ini/key_findings.h"

namespace airdrift::tools {

// An encoding as Notepad's Save As list names it, in newer Windows and in older. The player's
// guide uses the same words.
struct NotepadEncoding {
  const char* newer;
  const char* older;
};
inline constexpr NotepadEncoding kUtf8WithMark = {"UTF-8 with BOM", "UTF-8"};
inline constexpr NotepadEncoding kUtf16LittleEndian = {"UTF-16 LE", "Unicode"};
inline constexpr NotepadEncoding kUtf16BigEndian = {"UTF-16 BE", "Unicode big endian"};
inline constexpr std::array kNotepadEncodings = {kUtf8WithMark, kUtf16LittleEndian,
                                                 kUtf16BigEndian};

// Breaks a text into lines that fit a console window; every line but the first is indented.
std::string WrapForConsole(const std::string& text);

// A path for a message: as UTF-8, with control bytes, which could drive the terminal, escaped.
std::string Shown(const std::filesystem::path& path);

// One finding in words, without its line number.
std::string FindingText(const Finding& finding);

// The report on a file that was checked: the keys, the findings and notes, and the verdict.
std::string ReportText(const KeyBindingReport& report);

// What airdrift-ini says when it checks no file, or before and instead of a report.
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
