// The checker's ways of going over the keys: every key in table order, and a record of one value
// for each key. Both take and give a plugin::Key, never a number, so that a line number, a count
// or a code cannot stand where a key belongs.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "input/key_table.h"

namespace airdrift::tools {

// Every key, in table order: the order in which names are tried on a line and the report's rows
// are shown.
inline constexpr std::array<plugin::Key, plugin::kKeyCount> kEveryKey = [] {
  std::array<plugin::Key, plugin::kKeyCount> keys{};
  for (std::size_t place = 0; place < keys.size(); ++place) {
    keys[place] = static_cast<plugin::Key>(place);
  }
  return keys;
}();

// The keys after `key` in table order.
constexpr std::span<const plugin::Key> KeysAfter(plugin::Key key) {
  return std::span(kEveryKey).subspan(static_cast<std::size_t>(key) + 1);
}

// One value for each key, looked up by the key.
template <typename T>
struct PerKey {
  std::array<T, plugin::kKeyCount> values{};

  constexpr T& operator[](plugin::Key key) { return values[static_cast<std::size_t>(key)]; }
  constexpr const T& operator[](plugin::Key key) const {
    return values[static_cast<std::size_t>(key)];
  }
  bool operator==(const PerKey&) const = default;
};

}  // namespace airdrift::tools
