// Records to compare key binding results with.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "input/key_bindings.h"

namespace airdrift::test {

// Every field set to a value no file in the tests writes, so that "unchanged" shows.
inline KeyBindings AllSet() {
  KeyBindings bindings;
  for (std::size_t i = 0; i < kKeyCount; ++i) bindings.*kKeys[i].field = 1000 + static_cast<int>(i);
  return bindings;
}

// What the format's rules make of `bytes`, applied whole to `bindings`.
inline KeyBindings Apply(std::string_view bytes, KeyBindings bindings = AllSet()) {
  ParseKeyBindings(bytes, bindings);
  return bindings;
}

// The eight fields in Key order.
inline std::vector<std::int32_t> Fields(const KeyBindings& bindings) {
  std::vector<std::int32_t> fields;
  for (const KeyEntry& entry : kKeys) fields.push_back(bindings.*entry.field);
  return fields;
}

// The lines of `bytes` as the parser reports them.
inline std::vector<KeyBindingLine> ParsedLines(std::string_view bytes) {
  std::vector<KeyBindingLine> lines;
  ParseKeyBindings(bytes, [&lines](const KeyBindingLine& line) { lines.push_back(line); });
  return lines;
}

}  // namespace airdrift::test
