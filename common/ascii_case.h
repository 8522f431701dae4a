// Small letters as Windows compares file names and as the key file's words are matched: A to Z
// only, whatever the locale, so that no byte of a UTF-8 character is ever changed.
#pragma once

#include <string>

namespace airdrift::common {

constexpr char LowerAscii(char byte) {
  return byte >= 'A' && byte <= 'Z' ? static_cast<char>(byte - 'A' + 'a') : byte;
}

inline std::string LowerAscii(std::string text) {
  for (char& byte : text) byte = LowerAscii(byte);
  return text;
}

}  // namespace airdrift::common
