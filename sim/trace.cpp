#include "sim/trace.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <utility>

#include "sim/natives.h"

namespace airdrift::sim {

namespace {

template <typename... Arguments>
void AppendFormatted(std::string& trace, const char* format, Arguments... arguments) {
  char line[128];
  const int length = std::snprintf(line, sizeof line, format, arguments...);
  trace.append(line, static_cast<std::size_t>(length));
}

void AppendHex(std::string& trace, std::uint64_t cell) {
  AppendFormatted(trace, "0x%016" PRIX64, cell);
}

// A native's one text argument is shown as the text; anything else as its cells.
bool ShowsText(const NativeCalled& call) {
  const NativeInfo* native = FindNative(call.hash);
  return native != nullptr && native->count == 1 &&
         native->arguments[0].kind == ArgumentKind::kText && call.arguments.size() == 1 &&
         call.arguments[0] != 0;
}

struct LineOf {
  std::string& trace;

  void operator()(Registration registration) const {
    constexpr const char* kNames[] = {"scriptRegister", "scriptUnregister",
                                      "keyboardHandlerRegister", "keyboardHandlerUnregister"};
    trace.append(kNames[static_cast<int>(registration)]).push_back('\n');
  }
  void operator()(Lifecycle step) const {
    constexpr const char* kNames[] = {"load", "unload", "scriptRestart"};
    trace.append(kNames[static_cast<int>(step)]).push_back('\n');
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
  void operator()(const EventApplied&) const {}
};

}  // namespace

void AppendTraceLine(std::string& trace, const HostRecord& record) {
  std::visit(LineOf{trace}, record);
}

RecordListener TraceWriter(TraceSink sink) {
  return [sink = std::move(sink), line = std::string()](const HostRecord& record) mutable {
    line.clear();
    AppendTraceLine(line, record);
    if (!line.empty()) sink(line);
  };
}

std::string QuotedInFull(std::string_view text) {
  std::string quoted = "\"";
  for (char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte == '"' || byte == '\\') {
      quoted.push_back('\\');
      quoted.push_back(character);
    } else if (byte >= 0x20 && byte <= 0x7E) {
      quoted.push_back(character);
    } else {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", unsigned{byte});
      quoted.append(escape);
    }
  }
  quoted.push_back('"');
  return quoted;
}

}  // namespace airdrift::sim
