/*
 * Turns each host record into one line of text by visiting it with LineOf, and reads a line back
 * into a record by splitting it into words and parsing each field. Registrations and lifecycle
 * steps are spelt by the words in two tables built from the .def files; frames, waits, keyboard
 * calls and native calls have numbered fields; an applied event gives no line. A read-back record
 * points into the caller's TraceLineData, which ReadTraceLine clears first, so it holds only the
 * latest line's cells and text. Text arguments are written by QuotedInFull and read back by
 * Unquote.
 */
#include "sim/trace.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

#include "sim/natives.h"
#include "tools/shared/quoted_text.h"

namespace airdrift::sim {

namespace {

template <typename... Arguments>
void AppendFormatted(std::string& trace, const char* format, Arguments... arguments) {
  char line[128];
  const int length = std::snprintf(line, sizeof line, format, arguments...);
  trace.append(line, static_cast<std::size_t>(length));
}

void AppendHex(std::string& trace, std::uint64_t cell) {
  // Sixteen upper-case hex digits, zero-padded: the cell 255 is written as 0x00000000000000FF.
  AppendFormatted(trace, "0x%016" PRIX64, cell);
}

// A native's one text argument is shown as the text; anything else as its cells.
bool ShowsText(const NativeCalled& call) {
  // Text is shown only when the native is known, takes one argument declared as text, the call
  // passed exactly one cell and that cell is not 0; a zero cell is shown in hex.
  const NativeInfo* native = FindNative(call.hash);
  return native != nullptr && native->count == 1 &&
         native->arguments[0].kind == ArgumentKind::kText && call.arguments.size() == 1 &&
         call.arguments[0] != 0;
}

// Each record that is a word alone, with its word: a registration by its host function's name.
template <typename Record>
struct Named {
  Record record;
  const char* name;
};
// One entry per registration in the .def list, its word being the host function's name as written
// there.
constexpr Named<Registration> kRegistrationNames[] = {
#define AIRDRIFT_HOST_REGISTRATION(Result, name, Name, Parameters, Arguments, exported) \
  {Registration::k##Name, #name},
#include "host/script_hook_functions.def"
};
constexpr Named<Lifecycle> kLifecycleNames[] = {
#define AIRDRIFT_LIFECYCLE_STEP(Enumerator, scenarioWord, traceWord, told) \
  {Lifecycle::Enumerator, traceWord},
#include "sim/lifecycle_steps.def"
};

template <typename Record, std::size_t n>
const char* NameOf(const Named<Record> (&names)[n], Record record) {
  for (const Named<Record>& named : names) {
    if (named.record == record) return named.name;
  }
  // A record missing from the table gets an empty word, so its line is a lone LF.
  return "";
}

struct LineOf {
  std::string& trace;

  void operator()(Registration registration) const {
    trace.append(NameOf(kRegistrationNames, registration)).push_back('\n');
  }
  void operator()(Lifecycle step) const {
    trace.append(NameOf(kLifecycleNames, step)).push_back('\n');
  }
  void operator()(const FrameBegun& frame) const {
    AppendFormatted(trace, "frame %" PRIu64 " tick %" PRIu32 "\n", frame.frame, frame.tick);
  }
  void operator()(const KeyboardDelivered& delivered) const {
    const KeyboardCall& call = delivered.call;
    AppendFormatted(trace,
                    "keyboard %" PRIu32 " %u %u %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32 "\n",
                    call.key, unsigned{call.secondValue}, unsigned{call.thirdValue},
                    call.fourthValue, call.fifthValue, call.sixthValue, call.released);
  }
  void operator()(const ScriptWaited& wait) const {
    AppendFormatted(trace, "scriptWait %" PRIu32 "\n", wait.ms);
  }
  void operator()(const NativeCalled& call) const {
    trace.append("native ");
    AppendHex(trace, call.hash);
    const bool text = ShowsText(call);
    for (std::uint64_t cell : call.arguments) {
      trace.push_back(' ');
      if (text) {
        trace.append(QuotedInFull(TextArgument(cell)));
      } else {
        AppendHex(trace, cell);
      }
    }
    trace.push_back('\n');
  }
  // Writes nothing, so TraceWriter hands no line to its sink for an applied event.
  void operator()(const EventApplied&) const {}
};

// The next word of `line` (words are split at single spaces), taken off it.
std::string_view TakeWord(std::string_view& line) {
  // With no space, find gives npos and the clamp makes the rest of the line the word; the second
  // clamp leaves the line empty after its last word, so "12 tick 3" gives "12" and leaves "tick
  // 3".
  const std::size_t end = std::min(line.find(' '), line.size());
  const std::string_view word = line.substr(0, end);
  line.remove_prefix(std::min(end + 1, line.size()));
  return word;
}

// A whole number in `base`, after `prefix`.
template <typename Number>
bool ReadNumber(std::string_view word, int base, Number& value, std::string_view prefix = "") {
  // The whole word after the prefix must be digits in `base`: "0x1F" with prefix "0x" in base 16
  // gives 31, while "12x" and a bare "0x" fail.
  if (!word.starts_with(prefix)) return false;
  word.remove_prefix(prefix.size());
  const char* const last = word.data() + word.size();
  const auto [end, error] = std::from_chars(word.data(), last, value, base);
  return !word.empty() && error == std::errc{} && end == last;
}

// The text that QuotedInFull quoted.
bool Unquote(std::string_view quoted, std::string& text) {
  if (quoted.size() < 2 || !quoted.starts_with('"') || !quoted.ends_with('"')) return false;
  quoted = quoted.substr(1, quoted.size() - 2);
  for (std::size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] != '\\') {
      text.push_back(quoted[i]);
    } else if (i + 1 < quoted.size() && quoted[i + 1] != 'x') {
      text.push_back(quoted[++i]);
    } else {
      unsigned byte = 0;
      // Spellings that pass here but are not QuotedInFull's own are turned away later by
      // ReadTraceLine's rewrite check.
      if (!ReadNumber(quoted.substr(i, 4), 16, byte, "\\x")) return false;
      text.push_back(static_cast<char>(byte));
      // Together with the loop's own step, this skips the backslash, the x and both hex digits.
      i += 3;
    }
  }
  return true;
}

std::optional<HostRecord> ParseTraceLine(std::string_view line, TraceLineData& data) {
  const std::string_view name = TakeWord(line);
  // Words are tried against the registration table before the lifecycle table.
  for (const auto& named : kRegistrationNames) {
    if (name == named.name) return HostRecord(named.record);
  }
  for (const auto& named : kLifecycleNames) {
    if (name == named.name) return HostRecord(named.record);
  }
  if (name == "frame") {
    FrameBegun frame{};
    if (!ReadNumber(TakeWord(line), 10, frame.frame) || TakeWord(line) != "tick" ||
        !ReadNumber(TakeWord(line), 10, frame.tick)) {
      return std::nullopt;
    }
    return frame;
  }
  if (name == "scriptWait") {
    ScriptWaited wait{};
    if (!ReadNumber(TakeWord(line), 10, wait.ms)) return std::nullopt;
    return wait;
  }
  if (name == "keyboard") {
    KeyboardCall call;
    unsigned second = 0;
    unsigned third = 0;
    if (!ReadNumber(TakeWord(line), 10, call.key) || !ReadNumber(TakeWord(line), 10, second) ||
        !ReadNumber(TakeWord(line), 10, third) ||
        !ReadNumber(TakeWord(line), 10, call.fourthValue) ||
        !ReadNumber(TakeWord(line), 10, call.fifthValue) ||
        !ReadNumber(TakeWord(line), 10, call.sixthValue) ||
        !ReadNumber(TakeWord(line), 10, call.released)) {
      return std::nullopt;
    }
    // The narrowing wraps an out-of-range value (70000 becomes 4464), and the rewrite check in
    // ReadTraceLine then rejects the line.
    call.secondValue = static_cast<std::uint16_t>(second);
    call.thirdValue = static_cast<std::uint8_t>(third);
    return KeyboardDelivered{call};
  }
  if (name != "native") return std::nullopt;
  std::uint64_t hash = 0;
  if (!ReadNumber(TakeWord(line), 16, hash, "0x")) return std::nullopt;
  // The rest of the line, spaces included, is one quoted text; its cell holds the address of
  // data.text's characters, as a live call's cell would, so `data` must outlive the record and
  // stay unchanged.
  if (line.starts_with('"')) {
    if (!Unquote(line, data.text)) return std::nullopt;
    data.cells.push_back(reinterpret_cast<std::uintptr_t>(data.text.c_str()));
  } else {
    while (!line.empty()) {
      std::uint64_t cell = 0;
      if (!ReadNumber(TakeWord(line), 16, cell, "0x")) return std::nullopt;
      data.cells.push_back(cell);
    }
  }
  return NativeCalled{hash, data.cells, {}};
}

}  // namespace

void AppendTraceLine(std::string& trace, const HostRecord& record) {
  std::visit(LineOf{trace}, record);
}

RecordListener TraceWriter(TraceSink sink) {
  // The buffer is owned by the lambda and cleared for each record, so one allocation is reused
  // across a run.
  return [sink = std::move(sink), line = std::string()](const HostRecord& record) mutable {
    line.clear();
    AppendTraceLine(line, record);
    // Only an applied event leaves the buffer empty.
    if (!line.empty()) sink(line);
  };
}

std::optional<HostRecord> ReadTraceLine(std::string_view line, TraceLineData& data) {
  // Cleared so that the record refers only to this line's cells and text.
  data.cells.clear();
  data.text.clear();
  std::optional<HostRecord> record = ParseTraceLine(line, data);
  // Read back only if it is written back the same: no other spelling of a record passes.
  std::string again;
  if (record) AppendTraceLine(again, *record);
  // The rewrite carries an LF the read line lacks, hence the extra byte; "scriptWait 007" parses
  // as 7 but rewrites as "scriptWait 7", so it is rejected, and a failed parse leaves `again`
  // empty, which also fails here.
  if (again.size() != line.size() + 1 || !again.starts_with(line)) return std::nullopt;
  return record;
}

// Unlike a message's quoting (tools/shared/quoted_text.h), a trace's is read back, byte for byte,
// on any host: every byte outside printable ASCII is escaped, UTF-8 or not, and so are the quote
// and the backslash, so the form cannot be the messages' own. The bytes are spelt alike.
std::string QuotedInFull(std::string_view text) {
  std::string quoted = "\"";
  for (char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    // The quote and the backslash are escaped first, so Unquote can tell them from the closing
    // quote and from an escape.
    if (byte == '"' || byte == '\\') {
      quoted.push_back('\\');
      quoted.push_back(character);
    } else if (byte >= 0x20 && byte <= 0x7E) {
      quoted.push_back(character);
    } else {
      // Every other byte, including LF, CR and all bytes from 0x80 up, becomes \x followed by
      // HexDigits of the byte.
      quoted += "\\x" + HexDigits(byte);
    }
  }
  quoted.push_back('"');
  return quoted;
}

}  // namespace airdrift::sim
