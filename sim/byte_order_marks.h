// The byte-order marks a text file may start with, one row each: the one list of their bytes and
// of the encodings they stand for. The scenario reader refuses a file by it, and the key file's
// checker can name a key file's mark by it. A test holds each row's bytes to U+FEFF as its
// encoding writes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace airdrift::sim {

enum class ByteOrderMark : std::uint8_t {
  kNone,
  kUtf8,
  kUtf16LittleEndian,
  kUtf16BigEndian,
  kUtf32LittleEndian,
  kUtf32BigEndian,
};

struct ByteOrderMarkRow {
  ByteOrderMark mark;
  std::string_view bytes;
  std::string_view encoding;  // the family: "UTF-16"
  std::size_t unitBytes;      // the bytes of its code unit, 1 for UTF-8
  bool bigEndian;             // its code units' byte order; false for UTF-8, which has none
};

// In ByteOrderMark's order from kUtf8 on (static_assert below), so that a mark's row is found by
// position.
inline constexpr ByteOrderMarkRow kByteOrderMarks[] = {
    {ByteOrderMark::kUtf8, "\xEF\xBB\xBF", "UTF-8", 1, false},
    {ByteOrderMark::kUtf16LittleEndian, "\xFF\xFE", "UTF-16", 2, false},
    {ByteOrderMark::kUtf16BigEndian, "\xFE\xFF", "UTF-16", 2, true},
    {ByteOrderMark::kUtf32LittleEndian, std::string_view("\xFF\xFE\0\0", 4), "UTF-32", 4, false},
    {ByteOrderMark::kUtf32BigEndian, std::string_view("\0\0\xFE\xFF", 4), "UTF-32", 4, true},
};

constexpr bool RowsInMarkOrder() {
  for (std::size_t i = 0; i < std::size(kByteOrderMarks); ++i) {
    if (kByteOrderMarks[i].mark != static_cast<ByteOrderMark>(i + 1)) return false;
  }
  return true;
}
static_assert(RowsInMarkOrder(), "kByteOrderMarks must list the marks in ByteOrderMark's order");

// The mark's row; nullptr for kNone.
constexpr const ByteOrderMarkRow* RowOf(ByteOrderMark mark) {
  return mark == ByteOrderMark::kNone ? nullptr
                                      : &kByteOrderMarks[static_cast<std::size_t>(mark) - 1];
}

// The mark that `text` starts with: the longest that fits, since UTF-32's little-endian mark
// begins with UTF-16's.
constexpr ByteOrderMark ByteOrderMarkAt(std::string_view text) {
  const ByteOrderMarkRow* found = nullptr;
  for (const ByteOrderMarkRow& row : kByteOrderMarks) {
    if (text.starts_with(row.bytes) && (!found || row.bytes.size() > found->bytes.size())) {
      found = &row;
    }
  }
  return found ? found->mark : ByteOrderMark::kNone;
}

}  // namespace airdrift::sim
