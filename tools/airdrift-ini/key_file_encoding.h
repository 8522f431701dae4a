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
  kUtf32LittleEndian,  // FF FE 00 00
  kUtf32BigEndian,     // 00 00 FE FF
};

// Whether the mark is one of a big-endian encoding (FE FF, 00 00 FE FF).
bool IsBigEndian(ByteOrderMark mark);

// The byte-order mark that the file's first line starts with.
ByteOrderMark ByteOrderMarkAt(std::string_view firstLine);
// How many bytes the mark takes.
std::size_t ByteOrderMarkBytes(ByteOrderMark mark);

// The bytes of a character in the wide encodings: UTF-16 and UTF-32.
inline constexpr std::size_t kUtf16Bytes = 2;
inline constexpr std::size_t kUtf32Bytes = 4;

// The keys whose names the line holds as text of a wide encoding, with `unitBytes` to a
// character: unitBytes - 1 zero bytes between each two of a name's bytes.
plugin::KeyMask NamesInWide(std::string_view line, std::size_t unitBytes);
// Whether the line's bytes read as text in Latin letters in a wide encoding: zeros in all but one
// of every `unitBytes` bytes. `line` is without a byte-order mark.
bool LooksLikeWide(std::string_view line, std::size_t unitBytes);

// The lines of one kind: how many, the first and the last.
struct LineSpan {
  std::uint64_t count = 0;
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  void Add(std::uint64_t line);
  bool operator==(const LineSpan&) const = default;
};

}  // namespace airdrift::tools
