// What a key file's bytes tell of how it was saved: a byte-order mark at its start, and lines saved
// as UTF-16, in which the plug-in, reading single bytes, finds no key name. The checker asks this
// of the lines the plug-in's parser hands it. Facts only: the words are key_binding_texts.h's.
#pragma once

#include <cstdint>
#include <string_view>

#include "input/key_binding_parser.h"

namespace airdrift::tools {

enum class ByteOrderMark : std::uint8_t {
  kNone,
  kUtf8,
  kUtf16LittleEndian,  // FF FE
  kUtf16BigEndian,     // FE FF
};

// The byte-order mark that the file's first line starts with.
ByteOrderMark ByteOrderMarkAt(std::string_view firstLine);
// How many bytes the mark takes.
std::size_t ByteOrderMarkBytes(ByteOrderMark mark);

// The keys whose names the line holds as UTF-16 text: a zero byte between each two of a name's
// bytes.
plugin::KeyMask NamesInUtf16(std::string_view line);
// Whether the line's bytes read as UTF-16 text in Latin letters: a zero in every other byte.
// `line` is without a byte-order mark.
bool LooksLikeUtf16(std::string_view line);

// The lines of one kind: how many, the first and the last.
struct LineSpan {
  std::uint64_t count = 0;
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  void Add(std::uint64_t line);
  bool operator==(const LineSpan&) const = default;
};

}  // namespace airdrift::tools
