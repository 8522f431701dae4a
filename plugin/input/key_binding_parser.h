// The key binding file's one parser. Bytes are pushed to it in pieces of any size, and each
// non-empty line, once its end is seen, goes to a sink: any callable taking a KeyBindingLine. The
// loader's sink stores the line's code and is inlined into the parsing loop; the checker's looks at
// all that the line record says. Every line takes the same path, however the pieces cut it. The
// state is fixed, whatever the length of a line or of the file, and nothing is allocated.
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

namespace key_file {

inline constexpr unsigned char kLineFeed = '\n';
inline constexpr unsigned char kCarriageReturn = '\r';
inline constexpr unsigned char kColon = ':';
// The old end-of-file mark: it and all after it are ignored.
inline constexpr unsigned char kSubstitute = 0x1A;

// Every name starts with this byte, so a name can begin only where it stands. The key table's
// rules on names (none holds another or ends where another begins) also let the search skip a
// name it has found whole.
inline constexpr auto kNameStart = static_cast<unsigned char>(kKeyNameStart);

inline constexpr std::size_t kShortestKeyName = [] {
  std::size_t shortest = kLongestKeyName;
  for (const KeyEntry& entry : kKeys) shortest = std::min(shortest, entry.name.size());
  return shortest;
}();

// A name is compared as two 8-byte words, its first eight bytes and its last eight (which overlap
// in a name shorter than 16): two loads and two comparisons instead of a call to memcmp.
using Word = std::uint64_t;
inline constexpr std::size_t kWordSize = sizeof(Word);
static_assert(kKeyNameMinBytes >= kWordSize && kKeyNameMaxBytes <= 2 * kWordSize,
              "every name is covered by its first and its last word");

// The word the bytes from `at` hold, in the machine's own byte order.
inline Word LoadWord(const unsigned char* at) {
  Word word;
  std::memcpy(&word, at, kWordSize);
  return word;
}

// The same for bytes known at compile time.
constexpr Word WordOf(std::string_view bytes) {
  std::array<char, kWordSize> word{};
  std::copy_n(bytes.begin(), kWordSize, word.begin());
  return std::bit_cast<Word>(word);
}

// A name as the search compares it: its words and its size, side by side.
struct NameWords {
  Word first;
  Word last;
  std::size_t size;
};

inline constexpr std::array<NameWords, kKeyCount> kNameWords = [] {
  std::array<NameWords, kKeyCount> words{};
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const std::string_view name = kKeys[i].name;
    words[i] = {WordOf(name), WordOf(name.substr(name.size() - kWordSize)), name.size()};
  }
  return words;
}();

// Which names have each byte as their second: the test at a kNameStart byte before any whole name.
inline constexpr std::array<KeyMask, 256> kNamesBySecondByte = [] {
  std::array<KeyMask, 256> names{};
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    names[static_cast<unsigned char>(kKeys[i].name[1])] |= KeyBit(i);
  }
  return names;
}();

// Past this the number is out of range whatever its sign; the magnitude stops growing there.
inline constexpr std::uint64_t kMagnitudeCap = 2147483648u;

constexpr bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

inline const unsigned char* Find(const unsigned char* at, const unsigned char* end,
                                 unsigned char byte) {
  return static_cast<const unsigned char*>(
      std::memchr(at, byte, static_cast<std::size_t>(end - at)));
}

// The names that occur in the bytes from `at` to `end`.
inline KeyMask FindNames(const unsigned char* at, const unsigned char* end) {
  if (static_cast<std::size_t>(end - at) < kShortestKeyName) return 0;
  KeyMask found = 0;
  // No name starts after this: the rest would be too short for any.
  const unsigned char* const lastStart = end - kShortestKeyName;
  while (at <= lastStart) {
    // A name most often starts its line: that byte is tested before a search is called for.
    if (*at != kNameStart && (at = Find(at, lastStart + 1, kNameStart)) == nullptr) break;
    const auto rest = static_cast<std::size_t>(end - at);
    const Word first = LoadWord(at);  // at least kShortestKeyName bytes are left
    std::size_t skip = 1;
    for (KeyMask names = kNamesBySecondByte[at[1]]; names != 0; names &= names - 1) {
      const auto i = static_cast<std::size_t>(std::countr_zero(names));
      const NameWords& name = kNameWords[i];
      if (name.size <= rest && first == name.first &&
          LoadWord(at + name.size - kWordSize) == name.last) {
        found |= KeyBit(i);
        skip = name.size;
      }
    }
    at += skip;
  }
  return found;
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

// The streaming parser: construct it with its sink, Feed it the file's bytes in order, in pieces
// of any size, then End it. It keeps the first kTextBytes bytes of each line for the sink.
//
// A CR directly before an LF in the same piece goes with the LF and is never taken. A CR at the end
// of a piece is taken as an ordinary byte; when the next piece begins with an LF, the line's length
// leaves it out again and a number it ended counts as ended by the line's end. So a CR at the end
// of a piece needs no waiting for the next one.
template <typename Sink, std::size_t kTextBytes = 0>
class KeyBindingParser {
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
    for (const unsigned char* lineFeed;
         (lineFeed = key_file::Find(at, limit, key_file::kLineFeed)) != nullptr;
         at = lineFeed + 1) {
      if (line_.length != 0) {  // a line that earlier pieces began
        TakeToLineFeed(line_, at, lineFeed);
      } else {
        // A line that begins in this piece: its state starts empty, and the compiler, seeing that,
        // leaves out all that only a line across pieces needs.
        Line line;
        TakeToLineFeed(line, at, lineFeed);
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
  // the 0x1A byte, if one ended it).
  std::uint64_t LineNumber() const { return lineNumber_; }
  // The bytes taken so far; once a 0x1A byte has ended the file, the place in the file of that
  // byte.
  std::uint64_t ByteCount() const { return byteCount_; }

 private:
  static constexpr std::size_t kTailBytes = kLongestKeyName - 1;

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
    std::uint8_t tailLength = 0;  // how many bytes of tail_ are the line's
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
    return key_file::FindNames(joined.data(), joined.data() + tailLength + head);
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
    line.tailLength = static_cast<std::uint8_t>(keep + count);
  }

  // The last of the line's bytes that earlier pieces held; 0 when there are none.
  unsigned char LastTailByte(const Line& line) const {
    return line.tailLength != 0 ? tail_[line.tailLength - 1] : 0;
  }

  // Takes the line's next bytes, which hold no LF.
  void Take(Line& line, const unsigned char* at, const unsigned char* end) {
    if (at == end) return;
    const std::uint64_t offset = line.length;
    if (line.tailLength != 0) line.names |= NamesAcrossJoin(line, at, end);
    line.names |= key_file::FindNames(at, end);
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
      sink_(std::as_const(report));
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
