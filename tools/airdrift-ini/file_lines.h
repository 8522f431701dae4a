// A key file's lines two ways at once: as the plug-in splits them (at each LF, a CR before it going
// with it, all of it ending at the first 0x1A byte), and as a player's editor shows them, where a
// lone CR ends a line too and the bytes after a 0x1A are still there to see. The checker speaks of
// the lines the player sees; what they set comes from the plug-in's own parser.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "input/key_binding_parser.h"
#include "input/key_bindings.h"

namespace airdrift::tools {

inline constexpr char kLf = '\n';
inline constexpr char kCr = '\r';
inline constexpr char kSubstituteByte = 0x1A;

// A line as an editor shows it. Places are bytes of the file.
struct ShownLine {
  std::uint64_t number = 0;  // 1-based: LF, CR LF and a lone CR each end one
  std::size_t at = 0;        // its first byte
  std::size_t length = 0;    // without its line end
  std::size_t next = 0;      // where the next line begins
  // The plug-in's line that this one is part of: several shown lines when lone CRs join them.
  std::size_t loaderAt = 0;
  std::size_t loaderLength = 0;  // up to the 0x1A, when one cuts it
  bool joined = false;           // lone CRs join it with other shown lines into one
  bool afterEnd = false;    // it begins at or after the 0x1A that ends the file for the plug-in
  std::size_t fileEnd = 0;  // that 0x1A's place, or the file's size
  bool firstOfLoaderLine = false;  // the first shown line of its plug-in line
  std::string_view Text(std::string_view bytes) const { return bytes.substr(at, length); }
};

// The place of the first 0x1A byte, or the size.
inline std::size_t SubstituteAt(std::string_view bytes) {
  const std::size_t at = bytes.find(kSubstituteByte);
  return at == std::string_view::npos ? bytes.size() : at;
}

// Calls onLine(const ShownLine&) for every line as shown, in order, empty ones too. Allocates
// nothing, whatever the file holds.
template <typename OnLine>
void ForEachShownLine(std::string_view bytes, OnLine onLine) {
  const std::size_t end = SubstituteAt(bytes);
  std::uint64_t number = 1;
  for (std::size_t loaderAt = 0; loaderAt < bytes.size() || loaderAt == 0;) {
    std::size_t lf = bytes.find(kLf, loaderAt);
    const std::size_t loaderNext = lf == std::string_view::npos ? bytes.size() : lf + 1;
    std::size_t contentEnd = lf == std::string_view::npos ? bytes.size() : lf;
    if (lf != std::string_view::npos && contentEnd > loaderAt && bytes[contentEnd - 1] == kCr) {
      --contentEnd;
    }
    const std::string_view content = bytes.substr(loaderAt, contentEnd - loaderAt);
    const bool joined = content.find(kCr) != std::string_view::npos;
    ShownLine line;
    line.loaderAt = loaderAt;
    line.loaderLength = loaderAt >= end ? 0 : std::min(contentEnd, end) - loaderAt;
    line.joined = joined;
    for (std::size_t at = loaderAt, first = 1;; first = 0) {
      const std::size_t cr = content.find(kCr, at - loaderAt);
      const std::size_t stop = cr == std::string_view::npos ? contentEnd : loaderAt + cr;
      line.number = number++;
      line.at = at;
      line.length = stop - at;
      line.next = cr == std::string_view::npos ? loaderNext : stop + 1;
      line.firstOfLoaderLine = first != 0;
      line.afterEnd = end < bytes.size() && at >= end;
      line.fileEnd = end;
      onLine(static_cast<const ShownLine&>(line));
      if (cr == std::string_view::npos) break;
      at = stop + 1;
    }
    if (lf == std::string_view::npos) break;
    loaderAt = loaderNext;
    if (loaderAt == bytes.size()) break;  // a last line end starts no line
  }
}

// What the plug-in's parser makes of one of its lines (without its line end, and cut at a 0x1A):
// none for an empty line.
inline std::optional<plugin::KeyBindingLine> LoaderFacts(std::string_view line) {
  std::optional<plugin::KeyBindingLine> facts;
  plugin::ParseKeyBindings(line,
                           [&facts](const plugin::KeyBindingLine& parsed) { facts = parsed; });
  return facts;
}

}  // namespace airdrift::tools
