// How a message shows text that the user wrote: as written, between quotes, but cut short and with
// control bytes escaped, so that a megabyte-long word or an escape sequence in a file can neither
// flood nor drive the terminal the message lands on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace airdrift::common {

// Text longer than this is cut (at a character's end) and marked with "...".
constexpr std::size_t kQuotedBytes = 60;

// 'text', with control bytes (C0, DEL, and C1 as UTF-8) and bytes that are not UTF-8 as \xHH.
std::string Quoted(std::string_view text);

// The whole of `text`, unquoted, with the same bytes as \xHH: for a path in a message.
std::string Escaped(std::string_view text);

// A byte as two hexadecimal digits ("1A"): the one spelling of a byte in everything the tools and
// the simulated host write.
std::string HexDigits(unsigned char byte);

}  // namespace airdrift::common
