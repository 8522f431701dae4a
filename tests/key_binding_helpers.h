// Records to compare key binding results with.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "input/key_bindings.h"

namespace airdrift::test {

// The key of that name; a name the table lacks stops a constant expression from compiling.
constexpr plugin::Key KeyNamed(std::string_view name) {
  for (std::size_t i = 0; i < plugin::kKeyCount; ++i) {
    if (plugin::kKeys[i].name == name) return static_cast<plugin::Key>(i);
  }
  throw std::invalid_argument("no key of that name");
}

// Every field set to a value no file in the tests writes, so that "unchanged" shows.
inline plugin::KeyBindings AllSet() {
  plugin::KeyBindings bindings;
  for (std::size_t i = 0; i < plugin::kKeyCount; ++i)
    bindings.*plugin::kKeys[i].field = 1000 + static_cast<int>(i);
  return bindings;
}

// What the format's rules make of `bytes`, applied whole to `bindings`.
inline plugin::KeyBindings Apply(std::string_view bytes, plugin::KeyBindings bindings = AllSet()) {
  plugin::ParseKeyBindings(bytes, bindings);
  return bindings;
}

// The fields in table order.
inline std::vector<std::int32_t> Fields(const plugin::KeyBindings& bindings) {
  std::vector<std::int32_t> fields;
  for (const plugin::KeyEntry& entry : plugin::kKeys) fields.push_back(bindings.*entry.field);
  return fields;
}

// The lines of `bytes` as the parser reports them.
inline std::vector<plugin::KeyBindingLine> ParsedLines(std::string_view bytes) {
  std::vector<plugin::KeyBindingLine> lines;
  plugin::ParseKeyBindings(bytes,
                           [&lines](const plugin::KeyBindingLine& line) { lines.push_back(line); });
  return lines;
}

}  // namespace airdrift::test
