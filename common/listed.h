// Words in a list as a sentence gives them: "A", "A and B", "A, B and C". The tools' texts and the
// generated docs list keys, lines and files alike.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace airdrift::common {

inline std::string Listed(const std::vector<std::string>& items) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) list += i + 1 == items.size() ? " and " : ", ";
    list += items[i];
  }
  return list;
}

}  // namespace airdrift::common
