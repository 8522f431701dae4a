#include "input/key_bindings.h"

#include <bit>

#include "host/platform.h"

namespace {

// The eight names are found anywhere in a line, in one pass, by an automaton over all of them
// (Aho-Corasick): one table step per byte, whatever the length of the line, and no look-back, so a
// name split across two read pieces is still found.
constexpr std::size_t CountNameStates() {
  std::size_t states = 1;
  for (std::string_view name : kKeyNames) states += name.size();
  return states;
}
constexpr std::size_t kNameStates = CountNameStates();
static_assert(kNameStates <= 256, "states are stored in one byte");

struct NameAutomaton {
  std::array<std::array<std::uint8_t, 256>, kNameStates> next{};
  std::array<std::uint8_t, kNameStates> found{};  // names that end on reaching this state
};

constexpr NameAutomaton BuildNameAutomaton() {
  NameAutomaton automaton{};
  // The trie of the names; 0 marks a missing edge, since no edge leads back to the root.
  std::array<std::array<std::uint8_t, 256>, kNameStates> trie{};
  std::size_t states = 1;
  for (std::size_t key = 0; key < kKeyCount; ++key) {
    std::size_t state = 0;
    for (char character : kKeyNames[key]) {
      const auto byte = static_cast<unsigned char>(character);
      if (trie[state][byte] == 0) trie[state][byte] = static_cast<std::uint8_t>(states++);
      state = trie[state][byte];
    }
    automaton.found[state] |= static_cast<std::uint8_t>(1u << key);
  }
  // Breadth first, so that each state's fallback is complete before the state itself.
  std::array<std::uint8_t, kNameStates> fallback{};
  std::array<std::uint8_t, kNameStates> queue{};
  std::size_t head = 0;
  std::size_t tail = 0;
  for (std::size_t byte = 0; byte < 256; ++byte) {
    const std::uint8_t child = trie[0][byte];
    automaton.next[0][byte] = child;
    if (child != 0) queue[tail++] = child;
  }
  while (head < tail) {
    const std::uint8_t state = queue[head++];
    automaton.found[state] |= automaton.found[fallback[state]];
    for (std::size_t byte = 0; byte < 256; ++byte) {
      const std::uint8_t child = trie[state][byte];
      if (child != 0) {
        fallback[child] = automaton.next[fallback[state]][byte];
        automaton.next[state][byte] = child;
        queue[tail++] = child;
      } else {
        automaton.next[state][byte] = automaton.next[fallback[state]][byte];
      }
    }
  }
  return automaton;
}

// The table that the hot loop walks, kept small because every frame walks it cold, just after the
// system calls that read the file have pushed it out of the cache: each byte is first mapped to a
// class (one for each byte that occurs in a name, and one for any other byte), and a state's row
// holds the next state for each class. 82 states of 32 classes: 2.6 KiB.
constexpr std::size_t kClassStride = 32;

struct NameSteps {
  std::array<std::uint8_t, 256> classOf{};
  std::array<std::uint8_t, kNameStates * kClassStride> next{};
  std::array<std::uint8_t, kNameStates> found{};
};

constexpr NameSteps BuildNameSteps() {
  const NameAutomaton automaton = BuildNameAutomaton();
  NameSteps steps{};
  std::array<std::uint8_t, kClassStride> byteOfClass{};  // class 0 stands for every other byte
  std::size_t classes = 1;
  for (std::string_view name : kKeyNames) {
    for (char character : name) {
      const auto byte = static_cast<unsigned char>(character);
      if (steps.classOf[byte] != 0) continue;
      if (classes == kClassStride) throw "more distinct bytes in the key names than classes";
      byteOfClass[classes] = byte;
      steps.classOf[byte] = static_cast<std::uint8_t>(classes++);
    }
  }
  // Every byte of class 0 leads where 0x00 leads, since none of them occurs in a name.
  for (std::size_t state = 0; state < kNameStates; ++state) {
    for (std::size_t byteClass = 0; byteClass < classes; ++byteClass) {
      steps.next[state * kClassStride + byteClass] = automaton.next[state][byteOfClass[byteClass]];
    }
    steps.found[state] = automaton.found[state];
  }
  return steps;
}

constexpr NameSteps kNameSteps = BuildNameSteps();

enum ValuePhase : std::uint8_t { kBlank, kSigned, kDigits, kDone };

// Past this the number is out of range whatever its sign; the magnitude stops growing there.
constexpr std::uint64_t kMagnitudeCap = 2147483648u;

constexpr bool IsBlank(unsigned char byte) { return byte == ' ' || (byte >= 0x09 && byte <= 0x0D); }
constexpr bool IsDigit(unsigned char byte) { return byte >= '0' && byte <= '9'; }

inline void FeedValue(ValueReader& reader, unsigned char byte) {
  switch (reader.phase) {
    case kBlank:
      if (IsBlank(byte)) return;
      if (byte == '+' || byte == '-') {
        reader.negative = byte == '-';
        reader.phase = kSigned;
        return;
      }
      if (IsDigit(byte)) {
        reader.magnitude = byte - '0';
        reader.phase = kDigits;
        return;
      }
      reader.invalid = true;
      reader.failure = ValueStatus::kNotANumber;
      reader.phase = kDone;
      return;
    case kSigned:
      if (IsDigit(byte)) {
        reader.magnitude = byte - '0';
        reader.phase = kDigits;
        return;
      }
      reader.invalid = true;
      reader.failure = ValueStatus::kSignWithoutDigit;
      reader.phase = kDone;
      return;
    case kDigits:
      if (!IsDigit(byte)) {
        reader.phase = kDone;  // the number ends here; the rest of the line is ignored
        return;
      }
      if (reader.magnitude <= kMagnitudeCap)
        reader.magnitude = reader.magnitude * 10 + (byte - '0');
      return;
    default:
      return;
  }
}

ValueStatus FinishValue(const ValueReader& reader, std::int32_t& value) {
  if (reader.invalid) return reader.failure;
  if (reader.phase == kBlank) return ValueStatus::kEmpty;
  if (reader.phase == kSigned) return ValueStatus::kSignWithoutDigit;
  const std::uint64_t limit = reader.negative ? kMagnitudeCap : kMagnitudeCap - 1;
  if (reader.magnitude > limit) return ValueStatus::kOutOfRange;
  const auto magnitude = static_cast<std::int64_t>(reader.magnitude);
  value = static_cast<std::int32_t>(reader.negative ? -magnitude : magnitude);
  return ValueStatus::kValid;
}

enum class LineEnd { kLineFeed, kSubstitute, kEndOfFile };

// Reports the line that `state` describes, if it is not empty, and starts the next one.
void EndLine(KeyBindingParser& parser, LineState& state, LineEnd end) {
  // A CR directly before the LF goes with it; anywhere else a CR is an ordinary byte. Keeping it in
  // the line until here changes nothing else: no name holds a CR, and as a value byte it ends or
  // spoils the number just as the end of the line would.
  const bool droppedCrOnly = end == LineEnd::kLineFeed && state.length == 1 && state.lastWasCr;
  if (state.length != 0 && !droppedCrOnly) {
    KeyBindingLine line{};
    line.number = parser.lineNumber;
    line.namesFound = state.namesFound;
    line.key = state.namesFound == 0 ? kNoKey : std::countr_zero(state.namesFound);
    line.hasColon = state.hasColon;
    line.status = FinishValue(state.hasColon ? state.afterColon : state.wholeLine, line.value);
    line.cutBySubstitute = end == LineEnd::kSubstitute;
    parser.sink(line, parser.context);
  }
  ++parser.lineNumber;
  state = LineState{};
}

}  // namespace

void ApplyKeyBindingLine(const KeyBindingLine& line, void* bindings) {
  if (line.key == kNoKey || line.status != ValueStatus::kValid) return;
  KeyField(*static_cast<KeyBindings*>(bindings), static_cast<std::size_t>(line.key)) = line.value;
}

std::int32_t& KeyField(KeyBindings& bindings, std::size_t index) {
  static constexpr std::int32_t KeyBindings::*kFields[kKeyCount] = {
      &KeyBindings::bEnableDisable, &KeyBindings::bForward,  &KeyBindings::bBackward,
      &KeyBindings::bYewLeft,       &KeyBindings::bYewRight, &KeyBindings::bPitchForward,
      &KeyBindings::bPitchBack,     &KeyBindings::bHandBrake};
  return bindings.*kFields[index];
}

std::int32_t KeyField(const KeyBindings& bindings, std::size_t index) {
  return KeyField(const_cast<KeyBindings&>(bindings), index);
}

void BeginKeyBindings(KeyBindingParser& parser, KeyBindingLineSink sink, void* context) {
  parser = KeyBindingParser{};
  parser.sink = sink;
  parser.context = context;
}

bool FeedKeyBindings(KeyBindingParser& parser, const unsigned char* bytes, std::size_t count) {
  if (parser.ended) return false;
  // The hot loop works on a local copy of the line's state: the bytes may alias anything, so state
  // kept in the parser would be stored and reloaded on every byte.
  LineState line = parser.line;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char byte = bytes[i];
    if (byte == '\n') {
      EndLine(parser, line, LineEnd::kLineFeed);
      continue;
    }
    if (byte == 0x1A) {  // the old end-of-file mark: it and all after it are ignored
      EndLine(parser, line, LineEnd::kSubstitute);
      parser.line = line;
      parser.ended = true;
      return false;
    }
    ++line.length;
    line.lastWasCr = byte == '\r';
    line.nameState = kNameSteps.next[line.nameState * kClassStride + kNameSteps.classOf[byte]];
    line.namesFound |= kNameSteps.found[line.nameState];
    if (line.hasColon) {
      if (line.afterColon.phase != kDone) FeedValue(line.afterColon, byte);
    } else if (byte == ':') {
      line.hasColon = true;
    } else if (line.wholeLine.phase != kDone) {
      FeedValue(line.wholeLine, byte);
    }
  }
  parser.line = line;
  return true;
}

void EndKeyBindings(KeyBindingParser& parser) {
  if (parser.ended) return;
  EndLine(parser, parser.line, LineEnd::kEndOfFile);
  parser.ended = true;
}

void ApplyKeyBindingBytes(std::span<const unsigned char> bytes, KeyBindings& bindings) {
  KeyBindingParser parser;
  BeginKeyBindings(parser, ApplyKeyBindingLine, &bindings);
  FeedKeyBindings(parser, bytes.data(), bytes.size());
  EndKeyBindings(parser);
}

void LoadKeyBindings(KeyBindings& bindings) noexcept {
  HostFile file;
  if (!HostOpenForReading(kKeyBindingFileName, file)) return;
  KeyBindingParser parser;
  BeginKeyBindings(parser, ApplyKeyBindingLine, &bindings);
  // One page: a usual file is read in one call, and any file, however long its lines, in pieces.
  unsigned char buffer[4096];
  for (;;) {
    const std::size_t count = HostRead(file, buffer, sizeof buffer);
    if (count == 0) break;
    if (!FeedKeyBindings(parser, buffer, count)) break;
    // A file gives fewer bytes than asked only at its end (as of now): save the read that would
    // say so, on every frame.
    if (count < sizeof buffer) break;
  }
  EndKeyBindings(parser);
  HostClose(file);
}
