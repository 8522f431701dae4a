// What a key file's bytes tell of how it was saved: a byte-order mark at its start, and lines saved
// as UTF-16, in which the plug-in, reading single bytes, finds no key name. The checker asks this
// of the lines the plug-in's parser hands it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "input/key_binding_parser.h"

namespace airdrift::tools {

// The byte-order mark that the file's first line starts with: UTF-8's, or UTF-16's in either byte
// order. Empty when there is none. The view outlives the line.
std::string_view ByteOrderMarkAt(std::string_view firstLine);
// The mark as a player knows it: "a UTF-8 byte-order mark", "a UTF-16 byte-order mark (FF FE)".
std::string ByteOrderMarkName(std::string_view mark);
// The note on a mark that does no harm.
std::string ByteOrderMarkText(std::string_view mark);

// The keys whose names the line holds as UTF-16 text: a zero byte between each two letters.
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
};

// "line 4", "lines 4 and 5", "lines 1 to 3", or "5 lines from line 2 to line 9".
std::string LinesText(const LineSpan& lines);

// Lines saved as UTF-16 hide key names from the plug-in: `other` are the lines it does read (none
// when the whole file is UTF-16).
std::string Utf16Text(const LineSpan& utf16, const LineSpan& other);

}  // namespace airdrift::tools
