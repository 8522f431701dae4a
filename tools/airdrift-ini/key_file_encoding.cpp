#include "tools/airdrift-ini/key_file_encoding.h"

#include <array>
#include <string>

#include "tools/airdrift-ini/per_key.h"

namespace airdrift::tools {

namespace {

// The marks' bytes, by ByteOrderMark.
constexpr std::array<std::string_view, 6> kMarks = {"",
                                                    "\xEF\xBB\xBF",
                                                    "\xFF\xFE",
                                                    "\xFE\xFF",
                                                    std::string_view("\xFF\xFE\0\0", 4),
                                                    std::string_view("\0\0\xFE\xFF", 4)};

// Each key's name as a wide encoding spells it, less the zeros before its first byte or after
// its last, which the byte order decides.
PerKey<std::string> WideNames(std::size_t unitBytes) {
  PerKey<std::string> spelt;
  for (const plugin::Key key : kEveryKey) {
    for (char byte : plugin::Entry(key).name) {
      if (!spelt[key].empty()) spelt[key].append(unitBytes - 1, '\0');
      spelt[key] += byte;
    }
  }
  return spelt;
}

}  // namespace

ByteOrderMark ByteOrderMarkAt(std::string_view firstLine) {
  // The longest mark first: UTF-32's little-endian mark begins with UTF-16's.
  ByteOrderMark found = ByteOrderMark::kNone;
  for (std::size_t mark = 1; mark < kMarks.size(); ++mark) {
    if (firstLine.starts_with(kMarks[mark]) && kMarks[mark].size() > ByteOrderMarkBytes(found)) {
      found = static_cast<ByteOrderMark>(mark);
    }
  }
  return found;
}

std::size_t ByteOrderMarkBytes(ByteOrderMark mark) {
  return kMarks[static_cast<std::size_t>(mark)].size();
}

bool IsBigEndian(ByteOrderMark mark) {
  return mark == ByteOrderMark::kUtf16BigEndian || mark == ByteOrderMark::kUtf32BigEndian;
}

plugin::KeyMask NamesInWide(std::string_view line, std::size_t unitBytes) {
  static const PerKey<std::string> utf16 = WideNames(kUtf16Bytes);
  static const PerKey<std::string> utf32 = WideNames(kUtf32Bytes);
  const PerKey<std::string>& names = unitBytes == kUtf32Bytes ? utf32 : utf16;
  plugin::KeyMask found = 0;
  for (const plugin::Key key : kEveryKey) {
    if (line.find(names[key]) != std::string_view::npos) found |= plugin::KeyBit(key);
  }
  return found;
}

bool LooksLikeWide(std::string_view line, std::size_t unitBytes) {
  std::array<std::size_t, kUtf32Bytes> zeros{};
  for (std::size_t i = 0; i < line.size(); ++i) zeros[i % unitBytes] += line[i] == '\0' ? 1u : 0u;
  // Latin text has no zero in the bytes of one place in a character, and a zero in (nearly) every
  // byte of the others.
  for (std::size_t letters = 0; letters < unitBytes; ++letters) {
    if (zeros[letters] != 0) continue;
    std::size_t otherZeros = 0;
    std::size_t otherPlaces = 0;
    for (std::size_t place = 0; place < unitBytes; ++place) {
      if (place == letters) continue;
      otherZeros += zeros[place];
      otherPlaces += (line.size() + unitBytes - 1 - place) / unitBytes;
    }
    if (otherZeros > 0 && otherZeros * 4 >= otherPlaces * 3) return true;
  }
  return false;
}

void LineSpan::Add(std::uint64_t line) {
  if (count++ == 0) first = line;
  last = line;
}

}  // namespace airdrift::tools
