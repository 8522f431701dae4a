// libFuzzer target: the streaming key binding parser, fed the input whole and in pieces of varying
// size, both storing into a record as the loader does and reporting each line, must give the same
// record as the plain reference decoder, and the same report of every line whole and in pieces.
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/reference_decoder.h"
#include "input/key_bindings.h"

using namespace airdrift::plugin;

namespace {

KeyBindings Start() {
  KeyBindings bindings;
  for (std::size_t i = 0; i < kKeyCount; ++i) bindings.*kKeys[i].field = 7000 + static_cast<int>(i);
  return bindings;
}

// What a parse gives: the record it fills and every line it reports.
struct Parsed {
  KeyBindings bindings = Start();
  std::vector<KeyBindingLine> lines;
};

void Collect(const KeyBindingLine& line, void* parsed) {
  auto& into = *static_cast<Parsed*>(parsed);
  ApplyKeyBindingLine(line, &into.bindings);
  into.lines.push_back(line);
}

bool SameBindings(const KeyBindings& a, const KeyBindings& b) {
  for (const KeyEntry& entry : kKeys) {
    if (a.*entry.field != b.*entry.field) return false;
  }
  return true;
}

bool SameLine(const KeyBindingLine& a, const KeyBindingLine& b) {
  const bool hasDigits = a.status == ValueStatus::kValid || a.status == ValueStatus::kOutOfRange;
  return a.number == b.number && a.key == b.key && a.namesFound == b.namesFound &&
         a.hasColon == b.hasColon && a.status == b.status &&
         (a.status != ValueStatus::kValid || a.value == b.value) &&
         (!hasDigits || (a.numberEnd == b.numberEnd &&
                         (a.numberEnd == NumberEnd::kLineEnd || a.endByte == b.endByte)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  KeyBindings expected = Start();
  airdrift::reference::Decode(bytes, expected);

  Parsed whole;
  ParseKeyBindings(bytes, Collect, &whole);

  // The parser that stores into the record without a line report: the path that runs in the game.
  KeyBindings loaded = Start();
  ParseKeyBindings(bytes, loaded);

  // The same bytes in pieces, as reads of a file deliver them.
  Parsed pieces;
  KeyBindingParser parser(Collect, &pieces);
  const std::size_t piece = size == 0 ? 1 : (data[0] % 17) + 1;
  for (std::size_t at = 0; at < size; at += piece) {
    if (!parser.Feed({data + at, std::min(piece, size - at)})) break;
  }
  parser.End();

  if (!SameBindings(whole.bindings, expected) || !SameBindings(pieces.bindings, expected) ||
      !SameBindings(loaded, expected) || whole.lines.size() != pieces.lines.size()) {
    std::abort();
  }
  for (std::size_t i = 0; i < whole.lines.size(); ++i) {
    if (!SameLine(whole.lines[i], pieces.lines[i])) std::abort();
  }
  return 0;
}
