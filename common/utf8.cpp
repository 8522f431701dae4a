/*
 * Measures a UTF-8 character from its lead and continuation bytes, and gives a path's name as
 * UTF-8 bytes.
 */
#include "common/utf8.h"

namespace airdrift::common {

std::size_t Utf8CharacterBytes(std::string_view text) {
  // text must not be empty, because text[0] is read unchecked.
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  // C0, C1 and F5 to FF never lead a character, so they give 0; for example, E2 calls for three
  // bytes, so E2 82 alone returns 0.
  const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  if (length == 0 || text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

std::string Utf8(const std::filesystem::path& path) {
  // u8string gives char8_t bytes, which are copied one by one into a std::string.
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

}  // namespace airdrift::common
