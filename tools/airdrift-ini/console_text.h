// How airdrift-ini puts text on a console: every line it prints goes through WrapForConsole, which
// counts columns as a console shows them, and every path through Shown, on a line of its own
// (PathLine) or kept whole in a sentence (Unbroken).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace airdrift::tools {

// A console window is 80 columns wide unless its owner widened it (Windows' own before Windows 10,
// Wine's, most terminals): a line of 80 would leave an empty one after it in some.
inline constexpr std::size_t kConsoleColumns = 79;

// Breaks each line of `text` into lines of at most kConsoleColumns columns, at spaces; the lines
// that go on are indented two spaces more than the line they continue. A number stays with the
// word before it ("Num 6"). What Unbroken marks is never broken: longer than a line, it stands on
// a line of its own. Ends with a line end.
std::string WrapForConsole(std::string_view text);

// `text` kept whole by WrapForConsole: a name with spaces in a sentence.
std::string Unbroken(std::string_view text);

// A path on a line of its own, indented, whole however long: it can be copied back.
std::string PathLine(const std::filesystem::path& path);

// A path for a message: as UTF-8, with control bytes, which could drive the terminal, escaped.
std::string Shown(const std::filesystem::path& path);

// The columns a console gives `text` (UTF-8).
std::size_t Columns(std::string_view text);

}  // namespace airdrift::tools
