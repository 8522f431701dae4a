/*
 * Tells from a key file's bytes how it was saved, and words it for the player. ByteOrderMarkAt
 * matches the first line's start against the three marks in kMarks, and the mark it returns is
 * named for ByteOrderMarkText and ByteOrderMarkSpoilsText. LooksLikeUtf16 counts zero bytes by the
 * parity of their position, and NamesInUtf16 looks in a line for each key name spelt with zero
 * bytes between its letters. LineSpan gathers the numbers of the lines of one kind, which
 * LinesText and Utf16Text then name compactly.
 */
#include "tools/key_file_encoding.h"

#include <array>

namespace airdrift::tools {

namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::array<std::string_view, 3> kMarks = {kUtf8Mark, "\xFF\xFE", "\xFE\xFF"};

// Each key's name as UTF-16 spells it, less the zero before its first letter or after its last,
// which the byte order decides.
const std::array<std::string, plugin::kKeyCount>& Utf16Names() {
  // Built once, on the first call, as a function-local static; a zero goes between letters but not
  // at either end, so a two-letter name AB becomes A, zero, B, which is found whichever byte order
  // the file uses.
  static const std::array<std::string, plugin::kKeyCount> names = [] {
    std::array<std::string, plugin::kKeyCount> spelt;
    for (std::size_t key = 0; key < plugin::kKeyCount; ++key) {
      for (char letter : plugin::kKeys[key].name) {
        if (!spelt[key].empty()) spelt[key] += '\0';
        spelt[key] += letter;
      }
    }
    return spelt;
  }();
  return names;
}

}  // namespace

std::string_view ByteOrderMarkAt(std::string_view firstLine) {
  for (std::string_view mark : kMarks) {
    if (firstLine.starts_with(mark)) return mark;  // not the line's bytes, which do not last
  }
  return {};
}

std::string ByteOrderMarkName(std::string_view mark) {
  if (mark == kUtf8Mark) return "a UTF-8 byte-order mark";
  // Only the marks in kMarks are expected; whatever is not the UTF-8 mark or FF FE is named FE FF.
  return mark == kMarks[1] ? "a UTF-16 byte-order mark (FF FE)"
                           : "a UTF-16 byte-order mark (FE FF)";
}

std::string ByteOrderMarkText(std::string_view mark) {
  const std::string saved =
      mark == kUtf8Mark ? " (Notepad's \"UTF-8 with BOM\")" : ", though its text is not UTF-16";
  return "the file starts with " + ByteOrderMarkName(mark) + saved +
         "; the plug-in reads it as part of the first line, which does no harm here";
}

plugin::KeyMask NamesInUtf16(std::string_view line) {
  plugin::KeyMask names = 0;
  for (std::size_t key = 0; key < plugin::kKeyCount; ++key) {
    if (line.find(Utf16Names()[key]) != std::string_view::npos) names |= plugin::KeyBit(key);
  }
  return names;
}

bool LooksLikeUtf16(std::string_view line) {
  std::array<std::size_t, 2> zeros{};
  // zeros[0] counts zero bytes at even positions, zeros[1] those at odd positions.
  for (std::size_t i = 0; i < line.size(); ++i) zeros[i % 2] += line[i] == '\0' ? 1u : 0u;
  // Latin text has a zero in (nearly) every byte of one parity, and none in the other.
  const std::array<std::size_t, 2> places = {(line.size() + 1) / 2, line.size() / 2};
  for (std::size_t parity = 0; parity < 2; ++parity) {
    // One parity must have no zeros and the other at least three quarters zeros; e.g. a 10-byte
    // line with 5 odd positions needs 4 zeros there, since 4 * 4 >= 15 but 3 * 4 < 15.
    if (zeros[1 - parity] == 0 && zeros[parity] > 0 && zeros[parity] * 4 >= places[parity] * 3) {
      return true;
    }
  }
  return false;
}

void LineSpan::Add(std::uint64_t line) {
  // `first` is set only by the first Add and `last` by each, so lines must be added in rising
  // order for the span to mean first to last.
  if (count++ == 0) first = line;
  last = line;
}

std::string LinesText(const LineSpan& lines) {
  const std::string first = std::to_string(lines.first);
  const std::string last = std::to_string(lines.last);
  if (lines.count == 1) return "line " + first;
  if (lines.count == 2 && lines.last == lines.first + 1) return "lines " + first + " and " + last;
  if (lines.count == lines.last - lines.first + 1) return "lines " + first + " to " + last;
  return std::to_string(lines.count) + " lines from line " + first + " to line " + last;
}

std::string Utf16Text(const LineSpan& utf16, const LineSpan& other) {
  // No other lines at all means the whole file is UTF-16, so no key is set.
  if (other.count == 0) {
    return "the file is saved as UTF-16 (Notepad's \"Unicode\"): the plug-in finds no key name in "
           "it, so no key is set. Save it as ANSI or UTF-8 (File, Save As, Encoding)";
  }
  return LinesText(utf16) + (utf16.count == 1 ? " is" : " are") +
         " saved as UTF-16 (Notepad's \"Unicode\"), where the plug-in finds no key name: it "
         "reads only " +
         LinesText(other) +
         ". Save the file as ANSI or UTF-8 (File, Save As, Encoding), with every key on a line of "
         "its own";
}

}  // namespace airdrift::tools
