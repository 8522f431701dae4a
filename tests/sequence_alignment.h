// Two sequences aligned as a diff aligns lines: the longest common subsequence kept, in memory
// bounded whatever their length. The decoded golden diff aligns a frame's lines, and the frames of
// two traces, with it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace airdrift::test {

// One step through two sequences: an element both have (`was` and `is` both set), or one that only
// one side has.
struct Step {
  std::optional<std::size_t> was;
  std::optional<std::size_t> is;
};

// The most cells of the table that Align works out; past it, what lies between the same head and
// tail is paired by position, so that a trace of any length is compared in bounded memory.
inline constexpr std::size_t kMostCells = std::size_t{1} << 22;

// The steps through `was` and `is` that keep their longest common subsequence; where the two part,
// `was`'s elements come first (lines removed are said before lines added).
template <typename T>
std::vector<Step> Align(const std::vector<T>& was, const std::vector<T>& is) {
  std::vector<Step> steps;
  std::size_t head = 0;
  while (head < was.size() && head < is.size() && was[head] == is[head]) {
    steps.push_back({head, head});
    ++head;
  }
  std::size_t tail = 0;
  while (tail < was.size() - head && tail < is.size() - head &&
         was[was.size() - 1 - tail] == is[is.size() - 1 - tail]) {
    ++tail;
  }
  const std::size_t n = was.size() - head - tail;
  const std::size_t m = is.size() - head - tail;
  if (n != 0 && (m + 1) > kMostCells / (n + 1)) {
    for (std::size_t k = 0; k < std::max(n, m); ++k) {
      steps.push_back({k < n ? std::optional(head + k) : std::nullopt,
                       k < m ? std::optional(head + k) : std::nullopt});
    }
  } else {
    // common[i * (m + 1) + j]: the longest common subsequence of the middles from i and from j.
    std::vector<std::uint32_t> common((n + 1) * (m + 1), 0);
    const auto at = [&](std::size_t i, std::size_t j) -> std::uint32_t& {
      return common[i * (m + 1) + j];
    };
    for (std::size_t i = n; i-- > 0;) {
      for (std::size_t j = m; j-- > 0;) {
        at(i, j) = was[head + i] == is[head + j] ? at(i + 1, j + 1) + 1
                                                 : std::max(at(i + 1, j), at(i, j + 1));
      }
    }
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
      if (i < n && j < m && was[head + i] == is[head + j]) {
        steps.push_back({head + i++, head + j++});
      } else if (j == m || (i < n && at(i + 1, j) >= at(i, j + 1))) {
        steps.push_back({head + i++, std::nullopt});
      } else {
        steps.push_back({std::nullopt, head + j++});
      }
    }
  }
  for (std::size_t t = tail; t > 0; --t) steps.push_back({was.size() - t, is.size() - t});
  return steps;
}

}  // namespace airdrift::test
