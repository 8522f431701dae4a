#include "tools/airdrift-sim/path_thinner.h"

#include <algorithm>

namespace airdrift::tools {

PathThinner::PathThinner(std::size_t budget)
    : budget_(std::max<std::size_t>(budget, kFewestPoints)) {
  kept_.reserve(budget_);
}

void PathThinner::Add(const FlightSample& sample) {
  const sim::Position& at = sample.position;
  const double speed = sample.speed;
  if (added_ == 0) extents_ = {at.east, at.east, at.north, at.north, at.height, speed, speed};
  extents_.minEast = std::min(extents_.minEast, at.east);
  extents_.maxEast = std::max(extents_.maxEast, at.east);
  extents_.minNorth = std::min(extents_.minNorth, at.north);
  extents_.maxNorth = std::max(extents_.maxNorth, at.north);
  extents_.maxHeight = std::max(extents_.maxHeight, at.height);
  extents_.minSpeed = std::min(extents_.minSpeed, speed);
  extents_.maxSpeed = std::max(extents_.maxSpeed, speed);

  // Pins take at most half the budget, so that each compaction frees room for regular points.
  const bool first = added_ == 0;
  const bool seatChanged = !first && sample.seated != last_.seated;
  const bool pin = first || (seatChanged && pinned_ + 2 <= budget_ / 2);
  if (pin && !first && lastKept_ && !kept_.back().pinned) {
    kept_.back().pinned = true;
    ++pinned_;
  }
  if (pin && !first && !lastKept_) Keep(last_, added_ - 1, true);
  if (pin || added_ % stride_ == 0) Keep(sample, added_, pin);
  // A compaction may have let it go again.
  lastKept_ = !kept_.empty() && kept_.back().index == added_;
  last_ = sample;
  ++added_;
}

void PathThinner::Keep(const FlightSample& sample, std::uint64_t index, bool pinned) {
  kept_.push_back({sample, index, pinned});
  if (pinned) ++pinned_;
  // Regular points are at every stride-th sample, so doubling the stride drops every other one.
  while (kept_.size() >= budget_) {
    stride_ *= 2;
    std::erase_if(kept_, [&](const Kept& k) { return !k.pinned && k.index % stride_ != 0; });
  }
}

std::vector<FlightSample> PathThinner::Points() const {
  std::vector<FlightSample> points;
  points.reserve(kept_.size() + 1);
  for (const Kept& k : kept_) points.push_back(k.sample);
  // Fewer than `budget` are kept, which leaves room for the last sample.
  if (added_ > 0 && !lastKept_) points.push_back(last_);
  return points;
}

}  // namespace airdrift::tools
