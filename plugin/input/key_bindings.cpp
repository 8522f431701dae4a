#include "input/key_bindings.h"

#include "host/platform.h"

namespace airdrift::plugin {

void ParseKeyBindings(std::string_view bytes, KeyBindings& bindings) {
  KeyBindingParser parser(StoreKeyBinding{&bindings});
  FeedWhole(parser, bytes);
}

void LoadKeyBindings(KeyBindings& bindings) noexcept {
  HostFile file;
  if (!HostOpenForReading(kKeyBindingFileName, file)) return;
  KeyBindingParser parser(StoreKeyBinding{&bindings});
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
