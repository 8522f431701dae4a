#include "tools/airdrift-ini/key_file_encoding.h"

#include <array>
#include <string>

#include "tools/airdrift-ini/per_key.h"

namespace airdrift::tools {

namespace {

// The marks' bytes, by ByteOrderMark.
constexpr std::array<std::string_view, 4> kMarks = {"", "\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};

// Each key's name as UTF-16 spells it, less the zero before its first byte or after its last,
// which the byte order decides.
const PerKey<std::string>& Utf16Names() {
  static const PerKey<std::string> names = [] {
    PerKey<std::string> spelt;
    for (const plugin::Key key : kEveryKey) {
      for (char byte : plugin::Entry(key).name) {
        if (!spelt[key].empty()) spelt[key] += '\0';
        spelt[key] += byte;
      }
    }
    return spelt;
  }();
  return names;
}

}  // namespace

ByteOrderMark ByteOrderMarkAt(std::string_view firstLine) {
  for (std::size_t mark = 1; mark < kMarks.size(); ++mark) {
    if (firstLine.starts_with(kMarks[mark])) return static_cast<ByteOrderMark>(mark);
  }
  return ByteOrderMark::kNone;
}

std::size_t ByteOrderMarkBytes(ByteOrderMark mark) {
  return kMarks[static_cast<std::size_t>(mark)].size();
}

plugin::KeyMask NamesInUtf16(std::string_view line) {
  plugin::KeyMask names = 0;
  for (const plugin::Key key : kEveryKey) {
    if (line.find(Utf16Names()[key]) != std::string_view::npos) names |= plugin::KeyBit(key);
  }
  return names;
}

bool LooksLikeUtf16(std::string_view line) {
  std::array<std::size_t, 2> zeros{};
  for (std::size_t i = 0; i < line.size(); ++i) zeros[i % 2] += line[i] == '\0' ? 1u : 0u;
  // Latin text has a zero in (nearly) every byte of one parity, and none in the other.
  const std::array<std::size_t, 2> places = {(line.size() + 1) / 2, line.size() / 2};
  for (std::size_t parity = 0; parity < 2; ++parity) {
    if (zeros[1 - parity] == 0 && zeros[parity] > 0 && zeros[parity] * 4 >= places[parity] * 3) {
      return true;
    }
  }
  return false;
}

void LineSpan::Add(std::uint64_t line) {
  if (count++ == 0) first = line;
  last = line;
}

}  // namespace airdrift::tools
