// The key binding file: the plug-in's only configuration. Each line that names one of the eight
// keys gives it a decimal code after the line's first colon; the file is re-read every frame.
//
// The parser takes bytes pushed to it in pieces of any size and reports each line through a
// callback, so the file, a test buffer and the checker tool all go through the same code. It keeps
// a fixed amount of state, whatever the length of a line or of the file, and never allocates.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr const char* kKeyBindingFileName = "Airdrift_MK.ini";

// A code no key has: a key that no line has supplied is never held.
inline constexpr std::int32_t kUnboundKey = -1;

// One loop's key codes, in this fixed order (also the order in which names are tried on a line).
struct KeyBindings {
  std::int32_t bEnableDisable = kUnboundKey;
  std::int32_t bForward = kUnboundKey;
  std::int32_t bBackward = kUnboundKey;
  std::int32_t bYewLeft = kUnboundKey;
  std::int32_t bYewRight = kUnboundKey;
  std::int32_t bPitchForward = kUnboundKey;
  std::int32_t bPitchBack = kUnboundKey;
  std::int32_t bHandBrake = kUnboundKey;
};

inline constexpr std::size_t kKeyCount = 8;
inline constexpr std::array<std::string_view, kKeyCount> kKeyNames = {
    "bEnableDisable", "bForward",      "bBackward",  "bYewLeft",
    "bYewRight",      "bPitchForward", "bPitchBack", "bHandBrake"};

// The field of the key at `index` in record order.
std::int32_t& KeyField(KeyBindings& bindings, std::size_t index);
std::int32_t KeyField(const KeyBindings& bindings, std::size_t index);

// Why a line's value text gave a code or did not.
enum class ValueStatus : std::uint8_t {
  kValid,
  kEmpty,             // nothing but white space
  kNotANumber,        // begins with something other than a sign or a digit
  kSignWithoutDigit,  // "+" or "-" not directly followed by a digit
  kOutOfRange,        // outside -2147483648 .. 2147483647
};

inline constexpr std::int32_t kNoKey = -1;

// One non-empty line as the parser saw it.
struct KeyBindingLine {
  std::uint64_t number;     // 1-based; every LF ends a line, empty lines count too
  std::int32_t key;         // index of the first name in record order that occurs, or kNoKey
  std::uint8_t namesFound;  // bit i set: kKeyNames[i] occurs somewhere in the line
  bool hasColon;
  ValueStatus status;    // of the value text: after the first colon, else the whole line
  std::int32_t value;    // the code, when status is kValid
  bool cutBySubstitute;  // a 0x1A byte ended the file inside or right after this line
};

using KeyBindingLineSink = void (*)(const KeyBindingLine& line, void* context);

// Reads one optionally signed decimal number, one byte at a time.
struct ValueReader {
  std::uint8_t phase = 0;
  bool negative = false;
  bool invalid = false;
  ValueStatus failure = ValueStatus::kEmpty;
  std::uint64_t magnitude = 0;
};

// What the parser knows of the line it is in.
struct LineState {
  std::uint64_t length = 0;
  std::uint32_t nameState = 0;
  std::uint8_t namesFound = 0;
  bool hasColon = false;
  bool lastWasCr = false;
  ValueReader wholeLine;   // the value text if the line has no colon
  ValueReader afterColon;  // the value text after the first colon
};

struct KeyBindingParser {
  KeyBindingLineSink sink = nullptr;
  void* context = nullptr;
  std::uint64_t lineNumber = 1;
  bool ended = false;
  LineState line;
};

void BeginKeyBindings(KeyBindingParser& parser, KeyBindingLineSink sink, void* context);
// Pushes the next bytes of the file. Returns false once a 0x1A byte has ended the file: the caller
// may stop reading, and further bytes are ignored.
bool FeedKeyBindings(KeyBindingParser& parser, const unsigned char* bytes, std::size_t count);
// The end of the file: reports the last line if it had no line end.
void EndKeyBindings(KeyBindingParser& parser);

// The sink that stores a line's code into the KeyBindings record `bindings` points to, when the
// line names a key and its value is valid; what LoadKeyBindings feeds the parser with.
void ApplyKeyBindingLine(const KeyBindingLine& line, void* bindings);

// Applies a whole file held in memory to `bindings`, as LoadKeyBindings applies the file on disk.
void ApplyKeyBindingBytes(std::span<const unsigned char> bytes, KeyBindings& bindings);

// Script context. Reads "Airdrift_MK.ini" from the current directory through a fixed buffer and
// stores each code that a line supplies, in file order; every other field keeps its value. A file
// that cannot be opened writes nothing. Allocates nothing.
void LoadKeyBindings(KeyBindings& bindings) noexcept;
