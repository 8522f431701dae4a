// UTF-8, the one encoding of the tools' text: a character's bytes, and a path's name in it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace airdrift::common {

// The bytes of the UTF-8 character that `text` starts with: 1 for an ASCII byte, 2 to 4 for a whole
// multi-byte character, 0 for a byte that starts none or a sequence cut short.
std::size_t Utf8CharacterBytes(std::string_view text);

// The path as UTF-8, whatever the characters in it (Windows keeps names as UTF-16).
std::string Utf8(const std::filesystem::path& path);

}  // namespace airdrift::common
