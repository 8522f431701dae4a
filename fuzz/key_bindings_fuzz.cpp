// libFuzzer target: the streaming key binding parser, fed the input in pieces of varying size,
// must give the same record as the plain reference decoder.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "fuzz/reference_decoder.h"
#include "input/key_bindings.h"

namespace {

KeyBindings Start() {
  KeyBindings bindings;
  for (std::size_t i = 0; i < kKeyCount; ++i) KeyField(bindings, i) = 7000 + static_cast<int>(i);
  return bindings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KeyBindings expected = Start();
  airdrift::reference::Decode(std::string_view(reinterpret_cast<const char*>(data), size),
                              expected);

  KeyBindings whole = Start();
  ApplyKeyBindingBytes({data, size}, whole);

  // The same bytes in pieces, as reads of a file deliver them.
  KeyBindings pieces = Start();
  KeyBindingParser parser;
  BeginKeyBindings(parser, ApplyKeyBindingLine, &pieces);
  const std::size_t piece = size == 0 ? 1 : (data[0] % 17) + 1;
  for (std::size_t at = 0; at < size; at += piece) {
    if (!FeedKeyBindings(parser, data + at, std::min(piece, size - at))) break;
  }
  EndKeyBindings(parser);

  for (std::size_t i = 0; i < kKeyCount; ++i) {
    if (KeyField(whole, i) != KeyField(expected, i) ||
        KeyField(pieces, i) != KeyField(expected, i)) {
      std::abort();
    }
  }
  return 0;
}
