// The words of airdrift-ini's report: every sentence it prints about a key file it checked, made
// here from the facts that the check (key_binding_report.h) and the look at the file's place
// (key_file_place.h) hand over; what it says instead of a report is in answer_texts.h. Each finding
// says what happens in the game and what to write instead; nothing here looks at a file.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tools/airdrift-ini/key_binding_report.h"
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

// One finding in words, without its line number.
std::string FindingText(const Finding& finding);

// The report on a file that was checked: the keys, the findings and notes, and the verdict.
std::string ReportText(const KeyBindingReport& report);

}  // namespace airdrift::tools
