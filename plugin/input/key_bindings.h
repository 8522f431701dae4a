// The key binding file: the plug-in's only configuration. Each line that names one of the table's
// keys gives it a decimal code after the line's first colon; the file is re-read every frame.
//
// KeyBindingParser takes bytes pushed to it in pieces of any size and reports each line through a
// callback, so the file on disk (LoadKeyBindings), bytes in memory (ParseKeyBindings) and the
// checker tool all go through the same code. It keeps a fixed amount of state, whatever the length
// of a line or of the file, and never allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

#include "input/key_table.h"

namespace airdrift::plugin {

inline constexpr const char* kKeyBindingFileName = "Airdrift_MK.ini";

// White space in a value text, skipped before the number: the bytes 0x09 to 0x0D and the space.
constexpr bool IsKeyFileBlank(unsigned char byte) {
  return byte == ' ' || (byte >= 0x09 && byte <= 0x0D);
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

// Bit i stands for kKeys[i]: the narrowest type with a bit for every key.
using KeyMask =
    std::conditional_t<kKeyCount <= 8, std::uint8_t,
                       std::conditional_t<kKeyCount <= 16, std::uint16_t, std::uint32_t>>;
static_assert(kKeyCount <= 8 * sizeof(KeyMask), "each key has a bit in KeyMask");
constexpr KeyMask KeyBit(std::size_t index) { return static_cast<KeyMask>(1u << index); }
constexpr KeyMask KeyBit(Key key) { return KeyBit(static_cast<std::size_t>(key)); }

// One non-empty line as the parser saw it.
struct KeyBindingLine {
  std::uint64_t number;    // 1-based; every LF ends a line, empty lines count too
  std::optional<Key> key;  // the first name in Key order that occurs in the line: what it sets
  KeyMask namesFound;      // every name that occurs somewhere in the line
  bool hasColon;           // whether the line holds a colon
  ValueStatus status;      // of the value text: after the first colon, else the whole line
  std::int32_t value;      // the code, when status is kValid
  NumberEnd numberEnd;     // when the value text has digits
  unsigned char endByte;   // the byte that ended them, for kBlank and kOtherByte
};

using KeyBindingLineSink = void (*)(const KeyBindingLine& line, void* context);

// The streaming parser: construct it, Feed it the file's bytes in order, in pieces of any size,
// then End it. Each non-empty line is taken once its end is seen.
class KeyBindingParser {
 public:
  // Reports each line to the sink.
  KeyBindingParser(KeyBindingLineSink sink, void* context) : sink_(sink), context_(context) {}
  // Stores each code that a line supplies into `bindings` and reports nothing: what
  // LoadKeyBindings parses with, every frame. It stores what ApplyKeyBindingLine would.
  explicit KeyBindingParser(KeyBindings& bindings) : bindings_(&bindings) {}

  // Pushes the next bytes of the file. Returns false once a 0x1A byte has ended the file: the
  // caller may stop reading, and further bytes are ignored.
  bool Feed(std::span<const unsigned char> bytes);
  // The end of the file: reports the last line if it had no line end.
  void End();

 private:
  // The functions marked inline are defined and called in key_bindings.cpp alone, where the
  // parsing loop wants them inlined.

  // An optionally signed decimal number, read a byte at a time.
  class ValueReader {
   public:
    inline void Read(const unsigned char* at, const unsigned char* end);
    bool Done() const { return phase_ >= Phase::kAfterDigits; }
    inline ValueStatus Finish(std::int32_t& value, NumberEnd& numberEnd,
                              unsigned char& endByte) const;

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
    std::uint64_t magnitude_ = 0;
  };

  // What is known of the line so far, without a CR that goes with its LF.
  struct Line {
    // Takes the line's next bytes, which hold no LF.
    inline void Take(const unsigned char* at, const unsigned char* end);
    // Keeps the line's last bytes, those just taken included, for a name the next piece ends.
    void KeepTail(const unsigned char* at, const unsigned char* end);
    KeyMask FindNamesAcrossJoin(const unsigned char* at, const unsigned char* end) const;

    std::uint64_t length = 0;
    KeyMask namesFound = 0;
    bool hasColon = false;
    ValueReader wholeLine;   // the value text if the line has no colon
    ValueReader afterColon;  // the value text after the first colon
    // The line's last bytes in earlier pieces, for a name that the next piece completes.
    std::uint8_t tailLength = 0;
    std::array<unsigned char, kLongestKeyName - 1> tail{};
  };

  inline void TakeWholeLine(const unsigned char* at, const unsigned char* end);
  inline void EndLine(const Line& line);
  inline void Report(KeyMask namesFound, bool hasColon, const ValueReader& value);

  // Either a record to store into, or a sink and its context.
  KeyBindings* bindings_ = nullptr;
  KeyBindingLineSink sink_ = nullptr;
  void* context_ = nullptr;
  std::uint64_t lineNumber_ = 1;
  bool ended_ = false;
  // A CR at the end of a piece: held back until the next byte shows whether an LF follows it.
  bool heldCr_ = false;
  Line line_;
};

// Parses a whole file held in memory, as LoadKeyBindings parses the file on disk: storing into
// `bindings`, or reporting each line to a sink.
void ParseKeyBindings(std::string_view bytes, KeyBindings& bindings);
void ParseKeyBindings(std::string_view bytes, KeyBindingLineSink sink, void* context);

// The same, with any callable taking (const KeyBindingLine&) as the sink.
template <typename OnLine>
void ParseKeyBindings(std::string_view bytes, OnLine&& onLine) {
  using Callable = std::remove_reference_t<OnLine>;
  ParseKeyBindings(
      bytes,
      [](const KeyBindingLine& line, void* context) { (*static_cast<Callable*>(context))(line); },
      const_cast<void*>(static_cast<const void*>(&onLine)));
}

// LoadKeyBindings reads the file in pieces of this size into a buffer on the stack. A usual file
// fits in one piece, so a frame makes one read; a longer file or line costs more reads, never more
// memory, since the parser takes lines of any length across pieces.
inline constexpr std::size_t kReadBufferSize = 4096;

// The sink that stores a line's code into the KeyBindings record `bindings` points to, when the
// line names a key and its value is valid: for a caller that also wants each line's report.
void ApplyKeyBindingLine(const KeyBindingLine& line, void* bindings);

// Script context. Reads "Airdrift_MK.ini" from the current directory through a fixed buffer and
// stores each code that a line supplies, in file order; every other field keeps its value. A file
// that cannot be opened writes nothing. Allocates nothing.
void LoadKeyBindings(KeyBindings& bindings) noexcept;

}  // namespace airdrift::plugin
