// The path of a flight as airdrift-sim samples it, frame by frame: however long the run, it is
// thinned to a bounded number of points as it comes in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/game_model.h"

namespace airdrift::tools {

struct FlightSample {
  std::uint64_t frame;
  sim::Position position;
  float speed;
  bool seated;
};

// Enough points for a smooth line across the picture, few enough to keep the SVG small.
inline constexpr std::size_t kPathPoints = 4096;
inline constexpr std::size_t kFewestPoints = 8;  // a smaller budget is raised to this

// Keeps every stride-th sample, and when `budget` points are kept drops every other one and doubles
// the stride, so the points stay spread evenly over the run. The first and the last sample are
// always among the points, and so are the two samples either side of a change of seat (where the
// vehicle stops or starts moving), for as many changes as fit in half the budget.
class PathThinner {
 public:
  explicit PathThinner(std::size_t budget = kPathPoints);

  void Add(const FlightSample& sample);
  // At most `budget` points in the order added, the last sample added among them.
  std::vector<FlightSample> Points() const;
  std::uint64_t added() const { return added_; }

  // The extremes over every sample added, kept or not, so that the picture's scales hold them.
  struct Extents {
    double minEast = 0, maxEast = 0, minNorth = 0, maxNorth = 0, maxHeight = 0;
    double minSpeed = 0, maxSpeed = 0;
  };
  const Extents& extents() const { return extents_; }

 private:
  struct Kept {
    FlightSample sample;
    std::uint64_t index;  // among the samples added
    bool pinned;          // first, or beside a change of seat
  };
  void Keep(const FlightSample& sample, std::uint64_t index, bool pinned);

  std::size_t budget_;
  std::uint64_t stride_ = 1;
  std::uint64_t added_ = 0;
  std::size_t pinned_ = 0;
  std::vector<Kept> kept_;
  Extents extents_;
  FlightSample last_{};
  bool lastKept_ = false;
};

}  // namespace airdrift::tools
