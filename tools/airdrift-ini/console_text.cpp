#include "tools/airdrift-ini/console_text.h"

#include "common/quoted_text.h"
#include "tools/airdrift-ini/key_file_place.h"
#include "tools/airdrift-ini/key_line_text.h"

namespace airdrift::tools {

std::string Shown(const std::filesystem::path& path) { return common::Escaped(Utf8(path)); }

// A console window is 80 columns wide unless its owner widened it (Windows' own before Windows 10,
// Wine's, most terminals): a line of 80 would leave an empty one after it in some. Longer findings
// go on over indented lines.
constexpr std::size_t kReportWidth = 79;

std::string WrapForConsole(const std::string& text) {
  constexpr std::size_t kIndent = 2;
  // Columns are counted in characters: the continuation bytes of a UTF-8 character take none, and
  // a line is never cut between them.
  const auto starts = [&text](std::size_t i) {
    return (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
  };
  std::string lines;
  std::size_t at = 0;
  for (;;) {
    const std::string indent(at == 0 ? 0 : kIndent, ' ');
    const std::size_t room = kReportWidth - indent.size();
    // The first character that does not fit, or the text's end.
    std::size_t fit = at;
    for (std::size_t columns = 0; fit < text.size(); ++fit) {
      if (starts(fit) && columns++ == room) break;
    }
    if (fit == text.size()) return lines + indent + text.substr(at) + "\n";
    std::size_t cut = text.rfind(' ', fit);
    // A number stays with the word before it: "Num 6", "bForward: 87", "line 5".
    while (cut != std::string::npos && cut > at && IsDigit(text[cut + 1])) {
      const std::size_t before = text.rfind(' ', cut - 1);
      if (before == std::string::npos || before <= at) break;
      cut = before;
    }
    if (cut == std::string::npos || cut <= at) cut = fit;
    lines += indent + text.substr(at, cut - at) + "\n";
    at = text[cut] == ' ' ? cut + 1 : cut;
  }
}

}  // namespace airdrift::tools
