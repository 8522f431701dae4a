#include "common/quoted_text.h"

#include "common/utf8.h"

namespace airdrift::common {

namespace {

// The length of the UTF-8 character that `text` starts with when it is one that a terminal shows
// as text; 0 for a control character, a byte that starts no character, or a broken sequence.
std::size_t PrintableCharacter(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x20 || lead == 0x7F) return 0;
  const std::size_t length = Utf8CharacterBytes(text);
  // U+0080..U+009F, the C1 controls
  if (lead == 0xC2 && length == 2 && static_cast<unsigned char>(text[1]) <= 0x9F) return 0;
  return length;
}

// Appends the character that `text` starts with, escaped if it is not printable, and returns how
// many bytes it took.
std::size_t AppendShown(std::string& out, std::string_view text) {
  if (const std::size_t length = PrintableCharacter(text); length > 0) {
    out.append(text.substr(0, length));
    return length;
  }
  out += "\\x" + HexDigits(static_cast<unsigned char>(text[0]));
  return 1;
}

}  // namespace

std::string HexDigits(unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[byte >> 4], kHex[byte & 0xF]};
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  std::size_t i = 0;
  while (i < text.size() && i < kQuotedBytes) i += AppendShown(quoted, text.substr(i));
  if (i < text.size()) quoted += "...";
  return quoted + "'";
}

std::string Escaped(std::string_view text) {
  std::string shown;
  for (std::size_t i = 0; i < text.size();) i += AppendShown(shown, text.substr(i));
  return shown;
}

}  // namespace airdrift::common
