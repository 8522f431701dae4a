// The key binding file: the plug-in's only configuration. Each line that names one of the table's
// keys gives it a decimal code after the line's first colon; the file is re-read every frame.
//
// The file on disk (LoadKeyBindings), bytes in memory (ParseKeyBindings) and the checker tool all
// go through the one parser of key_binding_parser.h; they differ only in the sink its lines go to
// (the loader's takes only what lines set, so the parser passes over the lines that name no key).
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "input/key_binding_parser.h"
#include "input/key_table.h"

namespace airdrift::plugin {

inline constexpr const char* kKeyBindingFileName = "Airdrift_MK.ini";

// The loader's sink: stores a line's code into the record when the line names a key and its value
// is valid. Every other field keeps its value. The parser hands it what lines set; a line record
// may be given too.
struct StoreKeyBinding {
  KeyBindings* bindings;
  void operator()(const KeyBinding& binding) const {
    Field(*bindings, binding.key) = binding.value;
  }
  void operator()(const KeyBindingLine& line) const {
    if (const auto binding = BindingOf(line)) (*this)(*binding);
  }
};

// Feeds a whole file held in memory to the parser, and ends it.
template <typename Sink, std::size_t kTextBytes>
void FeedWhole(KeyBindingParser<Sink, kTextBytes>& parser, std::string_view bytes) {
  parser.Feed({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()});
  parser.End();
}

// Parses a whole file held in memory, as LoadKeyBindings parses the file on disk: storing into
// `bindings`,
void ParseKeyBindings(std::string_view bytes, KeyBindings& bindings);

// or handing each line, with its first kTextBytes bytes, to a callable taking a KeyBindingLine.
template <std::size_t kTextBytes = 0, typename OnLine>
void ParseKeyBindings(std::string_view bytes, OnLine onLine) {
  KeyBindingParser<OnLine, kTextBytes> parser(std::move(onLine));
  FeedWhole(parser, bytes);
}

// LoadKeyBindings reads the file in pieces of this size into a buffer on the stack. A usual file
// fits in one piece, so a frame makes one read; a longer file or line costs more reads, never more
// memory, since the parser takes lines of any length across pieces.
inline constexpr std::size_t kReadBufferSize = 4096;

// Script context. Reads "Airdrift_MK.ini" from the current directory through a fixed buffer and
// stores each code that a line supplies, in file order; every other field keeps its value. A file
// that cannot be opened writes nothing. Allocates nothing.
void LoadKeyBindings(KeyBindings& bindings) noexcept;

}  // namespace airdrift::plugin
