#include "input/key_bindings.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "host/platform.h"

namespace airdrift::plugin {

namespace {

constexpr unsigned char kLineFeed = '\n';
constexpr unsigned char kCarriageReturn = '\r';
constexpr unsigned char kColon = ':';
// The old end-of-file mark: it and all after it are ignored.
constexpr unsigned char kSubstitute = 0x1A;

// Every name starts with this byte, so a name can begin only where it stands.
constexpr unsigned char kNameStart = 'b';

constexpr std::size_t kShortestKeyName = [] {
  std::size_t shortest = kLongestKeyName;
  for (const KeyEntry& entry : kKeys) shortest = std::min(shortest, entry.name.size());
  return shortest;
}();

// A name is compared as two 8-byte words, its first eight bytes and its last eight (which overlap
// in a name shorter than 16): two loads and two comparisons instead of a call to memcmp.
using Word = std::uint64_t;
constexpr std::size_t kWordSize = sizeof(Word);
static_assert(kShortestKeyName >= kWordSize && kLongestKeyName <= 2 * kWordSize,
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

struct NameWords {
  Word first;
  Word last;
};

constexpr std::array<NameWords, kKeyCount> kNameWords = [] {
  std::array<NameWords, kKeyCount> words{};
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    const std::string_view name = kKeys[i].name;
    words[i] = {WordOf(name), WordOf(name.substr(name.size() - kWordSize))};
  }
  return words;
}();

// Which names have each byte as their second: the test at a kNameStart byte before any whole name.
constexpr std::array<KeyMask, 256> kNamesBySecondByte = [] {
  std::array<KeyMask, 256> names{};
  for (std::size_t i = 0; i < kKeyCount; ++i) {
    names[static_cast<unsigned char>(kKeys[i].name[1])] |= KeyBit(i);
  }
  return names;
}();

// Whether a name found at some place may be skipped whole: true when every name starts with
// kNameStart, has a second byte, and no name can start inside another where that one occurs.
constexpr bool NamesCanBeSkippedWhole() {
  for (const KeyEntry& outer : kKeys) {
    if (outer.name.size() < 2 || outer.name[0] != kNameStart) return false;
    for (std::size_t at = 1; at < outer.name.size(); ++at) {
      const std::string_view rest = outer.name.substr(at);
      for (const KeyEntry& inner : kKeys) {
        if (rest.starts_with(inner.name) || inner.name.starts_with(rest)) return false;
      }
    }
  }
  return true;
}
static_assert(NamesCanBeSkippedWhole());

// Past this the number is out of range whatever its sign; the magnitude stops growing there.
constexpr std::uint64_t kMagnitudeCap = 2147483648u;

constexpr bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

const unsigned char* Find(const unsigned char* at, const unsigned char* end, unsigned char byte) {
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
      const std::size_t size = kKeys[i].name.size();
      if (size <= rest && first == kNameWords[i].first &&
          LoadWord(at + size - kWordSize) == kNameWords[i].last) {
        found |= KeyBit(i);
        skip = size;
      }
    }
    at += skip;
  }
  return found;
}

}  // namespace

// Each phase picks up where the one before it stopped, in this piece or an earlier one.
inline void KeyBindingParser::ValueReader::Read(const unsigned char* at, const unsigned char* end) {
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
    for (; at != end && IsDigit(*at); ++at) {
      if (magnitude <= kMagnitudeCap) magnitude = magnitude * 10 + (*at - '0');
    }
    magnitude_ = magnitude;
    if (at == end) return;
    endByte_ = *at;  // the number ends here; the rest of the line is ignored
    phase_ = Phase::kAfterDigits;
  }
}

inline ValueStatus KeyBindingParser::ValueReader::Finish(std::int32_t& value, NumberEnd& numberEnd,
                                                         unsigned char& endByte) const {
  switch (phase_) {
    case Phase::kBlank:
      return ValueStatus::kEmpty;
    case Phase::kSign:
      return ValueStatus::kSignWithoutDigit;
    case Phase::kSpoiled:
      return spoiledAs_;
    case Phase::kDigits:
      numberEnd = NumberEnd::kLineEnd;
      break;
    case Phase::kAfterDigits:
      numberEnd = IsKeyFileBlank(endByte_) ? NumberEnd::kBlank : NumberEnd::kOtherByte;
      endByte = endByte_;
      break;
  }
  const std::uint64_t limit = negative_ ? kMagnitudeCap : kMagnitudeCap - 1;
  if (magnitude_ > limit) return ValueStatus::kOutOfRange;
  const auto magnitude = static_cast<std::int64_t>(magnitude_);
  value = static_cast<std::int32_t>(negative_ ? -magnitude : magnitude);
  return ValueStatus::kValid;
}

inline void KeyBindingParser::Line::Take(const unsigned char* at, const unsigned char* end) {
  if (at == end) return;
  if (tailLength != 0) namesFound |= FindNamesAcrossJoin(at, end);
  namesFound |= FindNames(at, end);
  length += static_cast<std::uint64_t>(end - at);
  if (!hasColon) {
    const unsigned char* colon = Find(at, end, kColon);
    if (colon == nullptr) {
      if (!wholeLine.Done()) wholeLine.Read(at, end);
      return;
    }
    hasColon = true;  // from here on the whole line's value text is never asked for
    at = colon + 1;
  }
  if (!afterColon.Done()) afterColon.Read(at, end);
}

// A name may begin in an earlier piece and end in this one: searches where they join. Names wholly
// on one side are found again there, which changes nothing.
KeyMask KeyBindingParser::Line::FindNamesAcrossJoin(const unsigned char* at,
                                                    const unsigned char* end) const {
  std::array<unsigned char, 2 * (kLongestKeyName - 1)> joined;
  std::copy_n(tail.begin(), tailLength, joined.begin());
  const std::size_t head =
      std::min<std::size_t>(static_cast<std::size_t>(end - at), kLongestKeyName - 1);
  std::copy_n(at, head, joined.begin() + tailLength);
  return FindNames(joined.data(), joined.data() + tailLength + head);
}

void KeyBindingParser::Line::KeepTail(const unsigned char* at, const unsigned char* end) {
  constexpr std::size_t kKept = kLongestKeyName - 1;
  const auto count = static_cast<std::size_t>(end - at);
  if (count >= kKept) {
    std::copy_n(end - kKept, kKept, tail.begin());
    tailLength = kKept;
    return;
  }
  const std::size_t keep = std::min<std::size_t>(tailLength, kKept - count);
  std::copy_n(tail.begin() + (tailLength - keep), keep, tail.begin());
  std::copy_n(at, count, tail.begin() + keep);
  tailLength = static_cast<std::uint8_t>(keep + count);
}

namespace {

// What ApplyKeyBindingLine does, for the parser that stores into a record without a report.
inline void StoreCode(std::optional<Key> key, ValueStatus status, std::int32_t value,
                      KeyBindings& bindings) {
  if (key && status == ValueStatus::kValid) Field(bindings, *key) = value;
}

}  // namespace

void ApplyKeyBindingLine(const KeyBindingLine& line, void* bindings) {
  StoreCode(line.key, line.status, line.value, *static_cast<KeyBindings*>(bindings));
}

inline void KeyBindingParser::Report(KeyMask namesFound, bool hasColon, const ValueReader& value) {
  std::optional<Key> key;
  if (namesFound != 0) key = static_cast<Key>(std::countr_zero(namesFound));
  std::int32_t code = 0;
  NumberEnd numberEnd = NumberEnd::kLineEnd;
  unsigned char endByte = 0;
  const ValueStatus status = value.Finish(code, numberEnd, endByte);
  // The loader's parser, the one that runs every frame, stores the code itself, inlined, with no
  // report built and no call through a pointer.
  if (bindings_ != nullptr) {
    StoreCode(key, status, code, *bindings_);
    return;
  }
  sink_({lineNumber_, key, namesFound, hasColon, status, code, numberEnd, endByte}, context_);
}

// Reports the line, if it is not empty, and counts it.
inline void KeyBindingParser::EndLine(const Line& line) {
  if (line.length != 0) {
    Report(line.namesFound, line.hasColon, line.hasColon ? line.afterColon : line.wholeLine);
  }
  ++lineNumber_;
}

// A line that begins and ends in the same piece, the usual case: all its bytes are at hand, so
// it needs no record of what earlier pieces held, and its value text is read from its start.
inline void KeyBindingParser::TakeWholeLine(const unsigned char* at, const unsigned char* end) {
  if (at != end) {
    const unsigned char* const colon = Find(at, end, kColon);
    ValueReader value;
    value.Read(colon != nullptr ? colon + 1 : at, end);
    Report(FindNames(at, end), colon != nullptr, value);
  }
  ++lineNumber_;
}

bool KeyBindingParser::Feed(std::span<const unsigned char> bytes) {
  if (ended_) return false;
  const unsigned char* at = bytes.data();
  const unsigned char* const end = at + bytes.size();
  if (at == end) return true;
  if (heldCr_) {
    heldCr_ = false;
    if (*at != kLineFeed) {  // an ordinary byte of its line after all
      line_.Take(&kCarriageReturn, &kCarriageReturn + 1);
      line_.tailLength = 0;  // no name holds a CR, so none goes on across it
    }
  }
  const unsigned char* const substitute = Find(at, end, kSubstitute);
  const unsigned char* const limit = substitute != nullptr ? substitute : end;
  for (const unsigned char* lineFeed; (lineFeed = Find(at, limit, kLineFeed)) != nullptr;
       at = lineFeed + 1) {
    // A CR directly before the LF goes with it; anywhere else a CR is an ordinary byte.
    const bool crGoes = lineFeed != at && lineFeed[-1] == kCarriageReturn;
    const unsigned char* const lineEnd = crGoes ? lineFeed - 1 : lineFeed;
    if (line_.length == 0) {
      TakeWholeLine(at, lineEnd);
    } else {  // the end of a line that earlier pieces began
      line_.Take(at, lineEnd);
      EndLine(line_);
      line_ = Line{};
    }
  }
  if (substitute != nullptr) {  // the line is cut there and applied
    line_.Take(at, substitute);
    EndLine(line_);
    ended_ = true;
    return false;
  }
  // The line goes on in the next piece.
  const unsigned char* taken = end;
  if (taken != at && taken[-1] == kCarriageReturn) {
    heldCr_ = true;
    --taken;
  }
  line_.Take(at, taken);
  line_.KeepTail(at, taken);
  return true;
}

void KeyBindingParser::End() {
  if (ended_) return;
  if (heldCr_) line_.Take(&kCarriageReturn, &kCarriageReturn + 1);  // a CR ending the file
  EndLine(line_);
  ended_ = true;
}

namespace {

void ParseWhole(KeyBindingParser& parser, std::string_view bytes) {
  parser.Feed({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
  parser.End();
}

}  // namespace

void ParseKeyBindings(std::string_view bytes, KeyBindings& bindings) {
  KeyBindingParser parser(bindings);
  ParseWhole(parser, bytes);
}

void ParseKeyBindings(std::string_view bytes, KeyBindingLineSink sink, void* context) {
  KeyBindingParser parser(sink, context);
  ParseWhole(parser, bytes);
}

void LoadKeyBindings(KeyBindings& bindings) noexcept {
  HostFile file;
  if (!HostOpenForReading(kKeyBindingFileName, file)) return;
  KeyBindingParser parser(bindings);
  unsigned char buffer[kReadBufferSize];
  for (;;) {
    const std::size_t count = HostRead(file, buffer, sizeof buffer);
    if (!parser.Feed({buffer, count})) break;
    // A short read, one that gives fewer bytes than asked (0 included: the end, or an error), is
    // taken as the end of the file. For a regular file that nobody is writing it is, and taking it
    // so saves, on every frame, the read that would return 0. Should a read be cut short in the
    // middle all the same, the bytes read so far count as the whole file: their lines are applied,
    // the last one as far as it was read, and the next frame reads the file afresh.
    if (count < sizeof buffer) break;
  }
  parser.End();
  HostClose(file);
}

}  // namespace airdrift::plugin
