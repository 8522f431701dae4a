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
  for (std::size_t i = 0; i < kKeyCount; ++i) KeyField(bindings, i) = 1000 + static_cast<int>(i);
  return bindings;
}

// What the format's rules make of `bytes`, applied whole to `bindings`.
inline KeyBindings Apply(std::string_view bytes, KeyBindings bindings = AllSet()) {
  ApplyKeyBindingBytes({reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()},
                       bindings);
  return bindings;
}

// The eight fields in record order.
inline std::vector<std::int32_t> Fields(const KeyBindings& bindings) {
  std::vector<std::int32_t> fields;
  for (std::size_t i = 0; i < kKeyCount; ++i) fields.push_back(KeyField(bindings, i));
  return fields;
}

}  // namespace airdrift::test
