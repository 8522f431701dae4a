// The key binding file's one parser. Bytes are pushed to it in pieces of any size, and each
// non-empty line, once its end is seen, goes to a sink: a callable taking a KeyBindingLine gets
// every line (the checker's looks at all that the record says); one taking a KeyBinding gets what
// lines set (the loader's, which stores it and is inlined into the parsing loop). Every line is
// read by the same rules, however the pieces cut it. The state is fixed, whatever the length of a
// line or of the file, and nothing is allocated.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

#include "input/key_table.h"

namespace airdrift::plugin {

// White space in a value text, skipped before the number: the bytes 0x09 to 0x0D and the space.
constexpr bool IsKeyFileBlank(unsigned char byte) {
  // One bit test in place of three comparisons: it runs for every byte before a value's digits.
  constexpr std::uint64_t kBlanks = (std::uint64_t{1} << ' ') | (std::uint64_t{0x1F} << 0x09);
  return byte <= ' ' && ((kBlanks >> byte) & 1) != 0;
}

// Why a line's value text gave a code or did not.
enum class ValueStatus : std::uint8_t {
  kValid,
  kEmpty,             // nothing but white space
  kNotANumber,        // begins with something other than a sign or a digit
  kSignWithoutDigit,  // "+" or "-" not directly followed by a digit
  kOutOfRange,        // outside the range of std::int32_t
};

// What ended the digits of a value that has some (kValid or kOutOfRange).
enum class NumberEnd : std::uint8_t {
  kLineEnd,    // the end of the line: LF, CR LF, a 0x1A byte or the end of the file
  kBlank,      // a white-space byte
  kOtherByte,  // any other byte: a letter ("0x64", "1O5"), a comma, ...
};

// What ended a line.
enum class LineEnd : std::uint8_t {
  kLineFeed,
  kCrLineFeed,  // the CR went with the LF: it is not among the line's bytes
  kSubstitute,  // a 0x1A byte, which ends the file too
  kFileEnd,
};

// Bit i stands for kKeys[i]: the narrowest type with a bit for every key.
using KeyMask =
    std::conditional_t<kKeyCount <= 8, std::uint8_t,
                       std::conditional_t<kKeyCount <= 16, std::uint16_t, std::uint32_t>>;
static_assert(kKeyCount <= 8 * sizeof(KeyMask), "each key has a bit in KeyMask");
constexpr KeyMask KeyBit(std::size_t index) { return static_cast<KeyMask>(1u << index); }
constexpr KeyMask KeyBit(Key key) { return KeyBit(static_cast<std::size_t>(key)); }

// One non-empty line as the parser read it. Places in the line count its bytes from 0.
struct KeyBindingLine {
  std::uint64_t number;  // 1-based; every LF ends a line, empty lines count too
  std::uint64_t length;  // its bytes, without a CR that went with the LF
  LineEnd end;
  std::optional<Key> key;   // the first name in table order that occurs in the line: what it sets
  KeyMask namesFound;       // every name that occurs somewhere in the line
  bool hasColon;            // whether the line holds a colon
  std::uint64_t valueAt;    // where the value text begins: after the first colon, else at 0
  ValueStatus status;       // of the value text
  std::int32_t value;       // the code, when status is kValid
  NumberEnd numberEnd;      // when the value text has digits
  unsigned char endByte;    // the byte that ended them, for kBlank and kOtherByte,
  std::uint64_t endByteAt;  // and where it stands
  // The line's first bytes, as many as the parser keeps (kTextBytes), all of them if it is shorter.
  std::string_view text;
};

// What a line sets: the key it names, and a valid code.
struct KeyBinding {
  Key key;
  std::int32_t value;
};

// What the line sets, if it names a key and its value is valid.
constexpr std::optional<KeyBinding> BindingOf(const KeyBindingLine& line) {
  if (!line.key || line.status != ValueStatus::kValid) return std::nullopt;
  return KeyBinding{*line.key, line.value};
}

namespace key_file {

inline constexpr unsigned char kLineFeed = '\n';
inline constexpr unsigned char kCarriageReturn = '\r';
inline constexpr unsigned char kColon = ':';
// The old end-of-file mark: it and all after it are ignored.
inline constexpr unsigned char kSubstitute = 0x1A;

// The names the parser looks for: the table's, in its order. A parser may be given another list
// (the tests', with names of other shapes); a Key is then a place in that list.
inline constexpr auto kKeyNames = [] {
  std::array<std::string_view, kKeyCount> names{};
  for (std::size_t i = 0; i < kKeyCount; ++i) names[i] = kKeys[i].name;
  return names;
}();

// The length of the longest of the names.
template <const auto& kNames>
inline constexpr std::size_t kLongestName = [] {
  std::size_t longest = 0;
  for (const std::string_view name : kNames) longest = std::max(longest, name.size());
  return longest;
}();

// The length of the shortest of the names.
template <const auto& kNames>
inline constexpr std::size_t kShortestName = [] {
  std::size_t shortest = kNames.front().size();
  for (const std::string_view name : kNames) shortest = std::min(shortest, name.size());
  return shortest;
}();

// Which names begin with each byte.
template <const auto& kNames>
inline constexpr std::array<KeyMask, 256> kNamesByFirstByte = [] {
  static_assert(kNames.size() <= 8 * sizeof(KeyMask), "each name has a bit in KeyMask");
  std::array<KeyMask, 256> names{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    names[static_cast<unsigned char>(kNames[i].front())] |= KeyBit(i);
  }
  return names;
}();

// Which names have each byte as their second, or have none: a place where a name's first byte
// stands is tried only for the names its next byte may continue.
template <const auto& kNames>
inline constexpr std::array<KeyMask, 256> kNamesBySecondByte = [] {
  std::array<KeyMask, 256> names{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    for (std::size_t byte = 0; byte < 256; ++byte) {
      if (kNames[i].size() == 1 || static_cast<unsigned char>(kNames[i][1]) == byte) {
        names[byte] |= KeyBit(i);
      }
    }
  }
  return names;
}();

// The bytes that begin a name, each once (the table's names all begin with one).
template <const auto& kNames>
inline constexpr auto kFirstBytes = [] {
  struct {
    std::array<unsigned char, kNames.size()> bytes{};
    std::size_t count = 0;
  } first;
  for (std::size_t byte = 0; byte < 256; ++byte) {
    if (kNamesByFirstByte<kNames>[byte] != 0)
      first.bytes[first.count++] = static_cast<unsigned char>(byte);
  }
  return first;
}();

// How far the search may move on from a place where it found each name: to the first place inside
// the name where, going by the name's own bytes, a name could begin; past the name if there is none
// (for the table's names there is none).
template <const auto& kNames>
inline constexpr auto kSkips = [] {
  std::array<std::size_t, kNames.size()> skips{};
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    const std::string_view name = kNames[i];
    std::size_t skip = 1;
    const auto mayBeginAt = [&](std::size_t at) {
      const std::string_view rest = name.substr(at);
      return std::any_of(kNames.begin(), kNames.end(), [&](std::string_view other) {
        return rest.starts_with(other) || other.starts_with(rest);
      });
    };
    while (skip < name.size() && !mayBeginAt(skip)) ++skip;
    skips[i] = skip;
  }
  return skips;
}();

// Past this the number is out of range whatever its sign; the magnitude stops growing there.
inline constexpr std::uint64_t kMagnitudeCap = 2147483648u;

constexpr bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

inline const unsigned char* Find(const unsigned char* at, const unsigned char* end,
                                 unsigned char byte) {
  return static_cast<const unsigned char*>(
      std::memchr(at, byte, static_cast<std::size_t>(end - at)));
}

// Eight bytes from `at`, as one number.
inline std::uint64_t EightBytes(const void* at) {
  std::uint64_t bytes;
  std::memcpy(&bytes, at, sizeof bytes);
  return bytes;
}

// The last place of `byte` from `at` to `end`; nullptr if there is none. Eight bytes are tried at a
// time, as memrchr would, which not every system has.
inline const unsigned char* FindLast(const unsigned char* at, const unsigned char* end,
                                     unsigned char byte) {
  if constexpr (std::endian::native == std::endian::little) {  // the last byte the highest
    constexpr std::uint64_t kEachByte = 0x0101010101010101;
    constexpr std::uint64_t kLowBits = 0x7F7F7F7F7F7F7F7F;
    for (; end - at >= 8; end -= 8) {
      const std::uint64_t x = EightBytes(end - 8) ^ (kEachByte * byte);
      // The high bit of each byte of x that is zero, and no other bit.
      const std::uint64_t zeros = ~(((x & kLowBits) + kLowBits) | x | kLowBits);
      if (zeros != 0) return end - 8 + (63 - std::countl_zero(zeros)) / 8;
    }
  }
  while (end != at) {
    if (*--end == byte) return end;
  }
  return nullptr;
}

// Whether the bytes from `at` to `end` begin with `name`. A name of eight bytes or more is compared
// eight at a time, its last eight overlapping the others (a name of up to sixteen bytes in two
// steps): for names this short, that costs less than a call to memcmp.
inline bool StartsWith(const unsigned char* at, const unsigned char* end, std::string_view name) {
  const std::size_t size = name.size();
  if (size > static_cast<std::size_t>(end - at)) return false;
  if (size < 8) return std::memcmp(at, name.data(), size) == 0;
  if (EightBytes(at) != EightBytes(name.data())) return false;
  for (std::size_t i = 8; i + 8 < size; i += 8) {
    if (EightBytes(at + i) != EightBytes(name.data() + i)) return false;
  }
  return EightBytes(at + size - 8) == EightBytes(name.data() + size - 8);
}

// The names that may begin at `start`, going by its byte and the next one (if before `end`).
template <const auto& kNames>
KeyMask NamesMayBeginAt(const unsigned char* start, const unsigned char* end) {
  KeyMask names = kNamesByFirstByte<kNames>[*start];
  if (start + 1 != end) names &= kNamesBySecondByte<kNames>[start[1]];
  return names;
}

// The names that begin at `start` and end by `end`. `skip` is raised to how far a search may move
// on from there.
template <const auto& kNames>
KeyMask NamesAt(const unsigned char* start, const unsigned char* end, std::size_t& skip) {
  KeyMask found = 0;
  for (KeyMask names = NamesMayBeginAt<kNames>(start, end); names != 0; names &= names - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(names));
    if (StartsWith(start, end, kNames[i])) {
      found |= KeyBit(i);
      skip = std::max(skip, kSkips<kNames>[i]);
    }
  }
  return found;
}

// The names that occur in the bytes from `at` to `end`: for each byte that begins a name, each
// place it stands is tried as the start of each name it begins.
template <const auto& kNames>
KeyMask FindNames(const unsigned char* at, const unsigned char* end) {
  if (static_cast<std::size_t>(end - at) < kShortestName<kNames>) return 0;
  // No name begins after this: the rest would be too short for any.
  const unsigned char* const lastStart = end - kShortestName<kNames>;
  KeyMask found = 0;
  for (std::size_t f = 0; f < kFirstBytes<kNames>.count; ++f) {
    const unsigned char first = kFirstBytes<kNames>.bytes[f];
    for (const unsigned char* start = at; start <= lastStart;) {
      // A name most often begins its line: that byte is tried before a search is called for.
      if (*start != first && (start = Find(start, lastStart + 1, first)) == nullptr) break;
      std::size_t skip = 1;
      found |= NamesAt<kNames>(start, end, skip);
      start += skip;
    }
  }
  return found;
}

// The first place from `at` on where a name may begin, going by its first two bytes; nullptr if
// there is none before `end`.
template <const auto& kNames>
const unsigned char* FindNameStart(const unsigned char* at, const unsigned char* end) {
  for (; at != end; ++at) {
    if constexpr (kFirstBytes<kNames>.count == 1) {
      // One byte begins every name (as it does the table's): a search is called for it.
      const unsigned char first = kFirstBytes<kNames>.bytes[0];
      if (*at != first && (at = Find(at, end, first)) == nullptr) return nullptr;
    }
    if (NamesMayBeginAt<kNames>(at, end) != 0) return at;
  }
  return nullptr;
}

// An optionally signed decimal number, read a byte at a time, in as many calls as the line has
// pieces. Each phase picks up where the one before it stopped.
class ValueReader {
 public:
  // `at` stands at place `offset` of the line.
  void Read(const unsigned char* at, const unsigned char* end, std::uint64_t offset) {
    const unsigned char* const start = at;
    if (phase_ == Phase::kBlank) {
      while (at != end && IsKeyFileBlank(*at)) ++at;
      if (at == end) return;
      if (*at == '+' || *at == '-') {
        negative_ = *at++ == '-';
        phase_ = Phase::kSign;
      } else if (IsDigit(*at)) {
        phase_ = Phase::kDigits;
      } else {
        Spoil(ValueStatus::kNotANumber);
        return;
      }
    }
    if (phase_ == Phase::kSign) {
      if (at == end) return;
      if (!IsDigit(*at)) {
        Spoil(ValueStatus::kSignWithoutDigit);
        return;
      }
      phase_ = Phase::kDigits;
    }
    if (phase_ == Phase::kDigits) {
      // Kept in a local: the bytes may alias this record, and the loop should not store on each.
      std::uint64_t magnitude = magnitude_;
      for (; at != end; ++at) {
        const std::uint32_t digit = *at - std::uint32_t{'0'};  // wraps below '0'
        if (digit > 9) break;
        if (magnitude <= kMagnitudeCap) magnitude = magnitude * 10 + digit;
      }
      magnitude_ = magnitude;
      if (at == end) return;
      endByte_ = *at;  // the number ends here; the rest of the line is ignored
      endByteAt_ = offset + static_cast<std::uint64_t>(at - start);
      phase_ = Phase::kAfterDigits;
    }
  }

  bool Done() const { return phase_ >= Phase::kAfterDigits; }

  // For a new value text. The fields not set here are read only in the phases that set them.
  void Restart() {
    phase_ = Phase::kBlank;
    negative_ = false;
    magnitude_ = 0;
  }

  // `length`: the line's; a byte that ended the digits at or past it was a CR that went with the
  // line's LF, so the line's end ended them.
  ValueStatus Finish(std::uint64_t length, KeyBindingLine& line) const {
    switch (phase_) {
      case Phase::kBlank:
        return ValueStatus::kEmpty;
      case Phase::kSign:
        return ValueStatus::kSignWithoutDigit;
      case Phase::kSpoiled:
        return spoiledAs_;
      case Phase::kDigits:
        break;
      case Phase::kAfterDigits:
        if (endByteAt_ >= length) break;
        line.numberEnd = IsKeyFileBlank(endByte_) ? NumberEnd::kBlank : NumberEnd::kOtherByte;
        line.endByte = endByte_;
        line.endByteAt = endByteAt_;
        break;
    }
    const std::uint64_t limit = negative_ ? kMagnitudeCap : kMagnitudeCap - 1;
    if (magnitude_ > limit) return ValueStatus::kOutOfRange;
    const auto magnitude = static_cast<std::int64_t>(magnitude_);
    line.value = static_cast<std::int32_t>(negative_ ? -magnitude : magnitude);
    return ValueStatus::kValid;
  }

 private:
  // In the order in which the bytes go through them.
  enum class Phase : std::uint8_t { kBlank, kSign, kDigits, kAfterDigits, kSpoiled };
  void Spoil(ValueStatus why) {
    spoiledAs_ = why;
    phase_ = Phase::kSpoiled;
  }
  Phase phase_ = Phase::kBlank;
  bool negative_ = false;
  ValueStatus spoiledAs_ = ValueStatus::kNotANumber;  // in kSpoiled
  unsigned char endByte_ = 0;                         // in kAfterDigits
  std::uint64_t endByteAt_ = 0;                       // in kAfterDigits
  std::uint64_t magnitude_ = 0;
};

}  // namespace key_file

// The length of the longest key name.
inline constexpr std::size_t kLongestKeyName = key_file::kLongestName<key_file::kKeyNames>;

// The streaming parser: construct it with its sink, Feed it the file's bytes in order, in pieces
// of any size, then End it. It keeps the first kTextBytes bytes of each line for the sink.
//
// A CR directly before an LF in the same piece goes with the LF and is never taken. A CR at the end
// of a piece is taken as an ordinary byte; when the next piece begins with an LF, the line's length
// leaves it out again and a number it ended counts as ended by the line's end. So a CR at the end
// of a piece needs no waiting for the next one.
//
// A name that pieces cut is found where they join: the parser keeps the line's last bytes, one
// fewer than the longest name has, and searches them together with the next piece's first bytes
// (as many).
//
// A sink that takes a KeyBinding (the loader's) is handed only what lines set. The lines that end
// in a piece are then looked at only where a name begins: a line that names no key sets nothing,
// and most lines of a usual file are notes. A line that names one is read as any sink's is.
template <typename Sink, std::size_t kTextBytes = 0, const auto& kNames = key_file::kKeyNames>
class KeyBindingParser {
  static_assert(std::none_of(kNames.begin(), kNames.end(),
                             [](std::string_view name) {
                               return name.empty() || name.ends_with('\r');
                             }),
                "every name has a first byte, and no CR at its end: a piece that ends in a CR is "
                "searched before the next shows whether an LF takes the CR away");
  static constexpr bool kBindingsOnly = std::is_invocable_v<Sink&, const KeyBinding&>;

 public:
  explicit KeyBindingParser(Sink sink) : sink_(std::move(sink)) {}
  // A parser is one reading of one file; its sink may well point back at whatever holds it.
  KeyBindingParser(const KeyBindingParser&) = delete;
  KeyBindingParser& operator=(const KeyBindingParser&) = delete;

  // Pushes the next bytes of the file. Returns false once a 0x1A byte has ended the file: the
  // caller may stop reading, and further bytes are ignored.
  bool Feed(std::span<const unsigned char> bytes) {
    if (ended_ || bytes.empty()) return !ended_;
    const unsigned char* at = bytes.data();
    const unsigned char* const end = at + bytes.size();
    const unsigned char* const substitute = key_file::Find(at, end, key_file::kSubstitute);
    const unsigned char* const limit = substitute != nullptr ? substitute : end;
    byteCount_ += static_cast<std::uint64_t>(limit - at);
    if constexpr (kBindingsOnly) {
      at = TakeEndedLinesForBindings(at, limit);
    } else {
      for (const unsigned char* lineFeed;
           (lineFeed = key_file::Find(at, limit, key_file::kLineFeed)) != nullptr;
           at = lineFeed + 1) {
        if (line_.length != 0) {  // a line that earlier pieces began
          TakeToLineFeed(line_, at, lineFeed);
        } else {
          TakeWholeLine(at, lineFeed);
        }
      }
    }
    Take(line_, at, limit);
    if (substitute != nullptr) {  // the line is cut there and applied
      EndLine(line_, LineEnd::kSubstitute);
      ended_ = true;
      return false;
    }
    KeepTail(line_, at, limit);  // the line goes on in the next piece
    return true;
  }

  // The end of the file: hands on the last line if it had no line end.
  void End() {
    if (ended_) return;
    EndLine(line_, LineEnd::kFileEnd);
    ended_ = true;
  }

  // The number of the line being read; once the file has ended, of its last line (the line of
  // the 0x1A byte, if one ended it). Not counted for a sink of bindings, which passes over lines.
  std::uint64_t LineNumber() const requires(!kBindingsOnly) { return lineNumber_; }
  // The bytes taken so far; once a 0x1A byte has ended the file, the place in the file of that
  // byte.
  std::uint64_t ByteCount() const { return byteCount_; }

 private:
  // At least one, for the CR that may end an earlier piece.
  static constexpr std::size_t kTailBytes =
      std::max<std::size_t>(key_file::kLongestName<kNames> - 1, 1);

  // What is known of the line so far; its last bytes are kept in tail_.
  struct Line {
    void Restart() {
      length = 0;
      names = 0;
      hasColon = false;
      valueAt = 0;
      value.Restart();
      tailLength = 0;
    }

    std::uint64_t length = 0;
    KeyMask names = 0;
    bool hasColon = false;
    std::uint64_t valueAt = 0;
    key_file::ValueReader value;
    std::size_t tailLength = 0;  // how many bytes of tail_ are the line's
  };

  // A name may begin in an earlier piece and end in this one: searches where they join. Names
  // wholly on one side are found again there, which changes nothing.
  KeyMask NamesAcrossJoin(const Line& line, const unsigned char* at,
                          const unsigned char* end) const {
    const std::size_t tailLength = line.tailLength;
    std::array<unsigned char, 2 * kTailBytes> joined;
    std::copy_n(tail_.begin(), tailLength, joined.begin());
    const std::size_t head = std::min<std::size_t>(static_cast<std::size_t>(end - at), kTailBytes);
    std::copy_n(at, head, joined.begin() + tailLength);
    return key_file::FindNames<kNames>(joined.data(), joined.data() + tailLength + head);
  }

  // Keeps the line's last bytes, those from `at` to `end` included, for a name the next piece ends.
  void KeepTail(Line& line, const unsigned char* at, const unsigned char* end) {
    const auto count = static_cast<std::size_t>(end - at);
    if (count >= kTailBytes) {
      std::copy_n(end - kTailBytes, kTailBytes, tail_.begin());
      line.tailLength = kTailBytes;
      return;
    }
    const std::size_t keep = std::min<std::size_t>(line.tailLength, kTailBytes - count);
    std::copy_n(tail_.begin() + (line.tailLength - keep), keep, tail_.begin());
    std::copy_n(at, count, tail_.begin() + keep);
    line.tailLength = keep + count;
  }

  // The last of the line's bytes that earlier pieces held; 0 when there are none.
  unsigned char LastTailByte(const Line& line) const {
    return line.tailLength != 0 ? tail_[line.tailLength - 1] : 0;
  }

  // Takes the line's next bytes, which hold no LF.
  void Take(Line& line, const unsigned char* at, const unsigned char* end) {
    if (at == end) return;
    if (line.tailLength != 0) line.names |= NamesAcrossJoin(line, at, end);
    line.names |= key_file::FindNames<kNames>(at, end);
    TakeAllButNames(line, at, end);
  }

  // Takes the line's next bytes, which hold no LF, for all but the names in them.
  void TakeAllButNames(Line& line, const unsigned char* at, const unsigned char* end) {
    const std::uint64_t offset = line.length;
    const auto count = static_cast<std::uint64_t>(end - at);
    if constexpr (kTextBytes > 0) {
      if (offset < kTextBytes) {
        std::copy_n(at, std::min<std::uint64_t>(count, kTextBytes - offset), text_.data() + offset);
      }
    }
    line.length += count;
    const unsigned char* valueFrom = at;
    if (!line.hasColon) {
      const unsigned char* const colon = key_file::Find(at, end, key_file::kColon);
      if (colon == nullptr) {
        if (!line.value.Done()) line.value.Read(at, end, offset);
        return;
      }
      // The value text starts afresh after it: what the line's start held no longer counts.
      line.hasColon = true;
      valueFrom = colon + 1;
      line.valueAt = offset + static_cast<std::uint64_t>(valueFrom - at);
      if (offset != 0) line.value.Restart();  // it may have read the line's start
    }
    if (!line.value.Done()) {
      line.value.Read(valueFrom, end, offset + static_cast<std::uint64_t>(valueFrom - at));
    }
  }

  // Takes a line that begins at `at` and ends at the LF at `lineFeed`, and hands it on.
  void TakeWholeLine(const unsigned char* at, const unsigned char* lineFeed) {
    // Its state starts empty, and the compiler, seeing that, leaves out all that only a line
    // across pieces needs.
    Line line;
    TakeToLineFeed(line, at, lineFeed);
  }

  // For a sink of bindings: takes the lines that end in the bytes from `at` to `end`, and returns
  // where the line that goes on past them begins.
  const unsigned char* TakeEndedLinesForBindings(const unsigned char* at,
                                                 const unsigned char* end) {
    if (line_.length != 0) {  // a line that earlier pieces began ends at the first LF
      const unsigned char* const lineFeed = key_file::Find(at, end, key_file::kLineFeed);
      if (lineFeed == nullptr) return at;
      TakeToLineFeed(line_, at, lineFeed);
      at = lineFeed + 1;
    }
    const unsigned char* const lastLineFeed = key_file::FindLast(at, end, key_file::kLineFeed);
    if (lastLineFeed == nullptr) return at;
    TakeNamedLines(at, lastLineFeed + 1);
    return lastLineFeed + 1;
  }

  // For a sink of bindings: takes the lines from `at`, where one begins, to `end`, where one ends,
  // that name a key. The bytes are looked at only where a name may begin: a line that names none
  // sets nothing. In a line where one may begin, the search for names goes on from there, and
  // stops once the first in table order can be no other.
  void TakeNamedLines(const unsigned char* at, const unsigned char* const end) {
    for (const unsigned char* name; (name = key_file::FindNameStart<kNames>(at, end)) != nullptr;) {
      const unsigned char* const lineFeed = key_file::Find(name, end, key_file::kLineFeed);
      const unsigned char* const lineFeedBefore = key_file::FindLast(at, name, key_file::kLineFeed);
      const unsigned char* const start = lineFeedBefore != nullptr ? lineFeedBefore + 1 : at;
      const bool crGoes = lineFeed != start && lineFeed[-1] == key_file::kCarriageReturn;
      const unsigned char* const lineEnd = crGoes ? lineFeed - 1 : lineFeed;
      Line line;
      std::size_t skip = 1;
      line.names = key_file::NamesAt<kNames>(name, lineEnd, skip);
      if ((line.names & KeyBit(std::size_t{0})) == 0) {
        line.names |= key_file::FindNames<kNames>(name + skip, lineEnd);
      }
      if (line.names != 0) {
        TakeAllButNames(line, start, lineEnd);
        EndLine(line, crGoes ? LineEnd::kCrLineFeed : LineEnd::kLineFeed);
      }
      at = lineFeed + 1;
    }
  }

  // Takes the line's last bytes, up to the LF at `lineFeed`, and hands it on.
  void TakeToLineFeed(Line& line, const unsigned char* at, const unsigned char* lineFeed) {
    const bool crGoes = lineFeed != at && lineFeed[-1] == key_file::kCarriageReturn;
    Take(line, at, crGoes ? lineFeed - 1 : lineFeed);
    // The line's last byte is in an earlier piece when the LF begins this one.
    EndLine(line, crGoes ? LineEnd::kCrLineFeed : LineEnd::kLineFeed,
            lineFeed == at && LastTailByte(line) == key_file::kCarriageReturn);
    ++lineNumber_;
  }

  // Hands the line on, if it is not empty, and starts the next. `crTaken`: an earlier piece ended
  // with a CR that this line's LF ends, and it was taken as one of the line's bytes.
  void EndLine(Line& line, LineEnd end, bool crTaken = false) {
    std::uint64_t length = line.length;
    if (crTaken) {
      --length;
      end = LineEnd::kCrLineFeed;
    }
    if (length != 0) {
      KeyBindingLine report{};
      report.number = lineNumber_;
      report.length = length;
      report.end = end;
      if (line.names != 0) report.key = static_cast<Key>(std::countr_zero(line.names));
      report.namesFound = line.names;
      report.hasColon = line.hasColon;
      report.valueAt = line.valueAt;
      report.status = line.value.Finish(length, report);
      if constexpr (kTextBytes > 0) {
        report.text = std::string_view(reinterpret_cast<const char*>(text_.data()),
                                       std::min<std::uint64_t>(length, kTextBytes));
      }
      if constexpr (kBindingsOnly) {
        if (const auto binding = BindingOf(report)) sink_(*binding);
      } else {
        sink_(std::as_const(report));
      }
    }
    line.Restart();
  }

  Sink sink_;
  std::uint64_t lineNumber_ = 1;
  std::uint64_t byteCount_ = 0;
  bool ended_ = false;
  Line line_;
  // The line's last bytes in earlier pieces, for a name that the next piece completes.
  std::array<unsigned char, kTailBytes> tail_{};
  std::array<unsigned char, kTextBytes> text_{};
};

}  // namespace airdrift::plugin
