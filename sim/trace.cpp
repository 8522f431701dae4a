#include "sim/trace.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "sim/game_model.h"

namespace airdrift::sim {

void AppendLine(std::string& trace, std::string_view line) {
  trace.append(line);
  trace.push_back('\n');
}

void AppendFrameLine(std::string& trace, std::uint64_t frame, std::uint32_t tick) {
  char line[64];
  std::snprintf(line, sizeof line, "frame %" PRIu64 " tick %" PRIu32, frame, tick);
  AppendLine(trace, line);
}

void AppendKeyboardLine(std::string& trace, const KeyboardCall& call) {
  char line[128];
  std::snprintf(line, sizeof line,
                "keyboard %" PRIu32 " %u %u %" PRId32 " %" PRId32 " %" PRId32 " %" PRId32, call.key,
                unsigned{call.secondValue}, unsigned{call.thirdValue}, call.fourthValue,
                call.fifthValue, call.sixthValue, call.released);
  AppendLine(trace, line);
}

void AppendScriptWaitLine(std::string& trace, std::uint32_t ms) {
  char line[32];
  std::snprintf(line, sizeof line, "scriptWait %" PRIu32, ms);
  AppendLine(trace, line);
}

std::string QuoteText(std::string_view text) {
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

void AppendNativeLine(std::string& trace, std::uint64_t hash, const std::uint64_t* arguments,
                      std::size_t count) {
  char cell[24];
  std::snprintf(cell, sizeof cell, "0x%016" PRIX64, hash);
  trace.append("native ").append(cell);
  const bool textArgument =
      (hash == kOpenTextHash || hash == kAddTextHash) && count == 1 && arguments[0] != 0;
  for (std::size_t i = 0; i < count; ++i) {
    trace.push_back(' ');
    if (textArgument) {
      const auto* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(arguments[i]));
      trace.append(QuoteText(std::string_view(text, std::strlen(text))));
    } else {
      std::snprintf(cell, sizeof cell, "0x%016" PRIX64, arguments[i]);
      trace.append(cell);
    }
  }
  trace.push_back('\n');
}

}  // namespace airdrift::sim
