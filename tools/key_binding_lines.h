// The checker's one door to the plug-in's key binding parser: bytes go in, and each non-empty
// line comes back as the parser reports it, with the line's first bytes for the checks that look
// at its text. Memory stays fixed however long a line or the file is.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "input/key_bindings.h"

namespace airdrift::tools {

// Enough for any line a person writes by hand; a longer line is checked on its first bytes only.
inline constexpr std::size_t kLineHeadBytes = 256;

struct CheckedLine {
  plugin::KeyBindingLine parsed;
  std::string_view head;  // the line's first bytes, without a CR dropped with its LF
  bool headIsWholeLine;
  // Where in head the byte stands that cut a valid value's digits short ("0x64", "1O5"); npos when
  // a blank or the line's end ended them, or the digits run past the head.
  std::size_t numberCutAt;
};

using CheckedLineSink = void (*)(const CheckedLine& line, void* context);

struct KeyLineFeed {
  plugin::KeyBindingParser parser{nullptr, nullptr};
  CheckedLineSink sink = nullptr;
  void* context = nullptr;
  std::array<char, kLineHeadBytes> head{};
  std::size_t headLength = 0;
  std::uint64_t lineLength = 0;
  bool lineFeedComing = false;  // the line being fed ends with an LF, not a 0x1A or the file's end
};

void BeginKeyLines(KeyLineFeed& feed, CheckedLineSink sink, void* context);
// Returns false once a 0x1A byte has ended the file; further bytes are ignored.
bool FeedKeyLines(KeyLineFeed& feed, std::span<const unsigned char> bytes);
void EndKeyLines(KeyLineFeed& feed);

}  // namespace airdrift::tools
