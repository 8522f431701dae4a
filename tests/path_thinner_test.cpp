// The path of a flight keeps a bounded number of points however long the run.
#include "tools/airdrift-sim/path_thinner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace airdrift::tools {
namespace {

constexpr std::size_t kBudget = 64;
constexpr std::uint64_t kSamples = 1'000'003;

FlightSample At(std::uint64_t frame, bool seated = true) {
  return {frame, {static_cast<double>(frame), 0.0, 1.0}, 1.0f, seated};
}

bool HasFrame(const std::vector<FlightSample>& points, std::uint64_t frame) {
  return std::any_of(points.begin(), points.end(),
                     [&](const FlightSample& s) { return s.frame == frame; });
}

TEST(PathThinner, KeepsABoundedEvenSpreadWithTheFirstAndLastSample) {
  PathThinner path(kBudget);
  for (std::uint64_t frame = 0; frame < kSamples; ++frame) path.Add(At(frame));
  const std::vector<FlightSample> points = path.Points();
  ASSERT_LE(points.size(), kBudget);
  EXPECT_GE(points.size(), kBudget / 2);
  EXPECT_EQ(points.front().frame, 0u);
  EXPECT_EQ(points.back().frame, kSamples - 1);
  // Between half the budget and the budget are kept, so no gap is wider than 2 * samples / budget.
  for (std::size_t i = 1; i < points.size(); ++i) {
    ASSERT_GT(points[i].frame, points[i - 1].frame);
    EXPECT_LE(points[i].frame - points[i - 1].frame, 2 * kSamples / kBudget) << i;
  }
  EXPECT_EQ(path.added(), kSamples);
}

TEST(PathThinner, KeepsBothSidesOfEachChangeOfSeatAndTheExtremesOfAll) {
  PathThinner path(kBudget);
  for (std::uint64_t frame = 0; frame < kSamples; ++frame) {
    FlightSample sample = At(frame, frame < 500'001 || frame >= 700'001);
    if (frame == 333'333) sample.position.height = 1000.0;
    if (frame == 333'335) sample.speed = -7.0f;
    path.Add(sample);
  }
  const std::vector<FlightSample> points = path.Points();
  ASSERT_LE(points.size(), kBudget);
  for (std::uint64_t frame : {500'000, 500'001, 700'000, 700'001}) {
    EXPECT_TRUE(HasFrame(points, frame)) << frame;
  }
  EXPECT_FALSE(HasFrame(points, 333'333));
  EXPECT_EQ(path.extents().maxHeight, 1000.0);
  EXPECT_EQ(path.extents().minSpeed, -7.0);
  EXPECT_EQ(path.extents().maxEast, static_cast<double>(kSamples - 1));
}

TEST(PathThinner, StaysBoundedWhenTheSeatKeepsChanging) {
  PathThinner path(kBudget);
  for (std::uint64_t frame = 0; frame < kSamples; ++frame) path.Add(At(frame, frame % 3 == 0));
  const std::vector<FlightSample> points = path.Points();
  EXPECT_LE(points.size(), kBudget);
  EXPECT_EQ(points.front().frame, 0u);
  EXPECT_EQ(points.back().frame, kSamples - 1);
  EXPECT_TRUE(HasFrame(points, 1));  // the first change of seat, out of stride
}

// Whatever the run's length, the last sample ends the points, once: a run whose last sample falls
// on the stride or beside a change of seat has kept it already. A run of no samples has no points.
TEST(PathThinner, EndsOnTheLastSampleOnceWhateverTheRunsLength) {
  EXPECT_TRUE(PathThinner(kBudget).Points().empty());
  for (const std::uint64_t seatEvery : {std::uint64_t{0}, std::uint64_t{5}}) {
    for (std::uint64_t samples = 1; samples <= 4 * kBudget; ++samples) {
      SCOPED_TRACE(std::to_string(samples) + " samples, the seat changing every " +
                   std::to_string(seatEvery));
      PathThinner path(kBudget);
      for (std::uint64_t frame = 0; frame < samples; ++frame) {
        path.Add(At(frame, seatEvery == 0 || frame / seatEvery % 2 == 0));
      }
      const std::vector<FlightSample> points = path.Points();
      ASSERT_FALSE(points.empty());
      EXPECT_LE(points.size(), kBudget);
      EXPECT_EQ(points.back().frame, samples - 1);
      for (std::size_t i = 1; i < points.size(); ++i) {
        ASSERT_GT(points[i].frame, points[i - 1].frame) << "point " << i;
      }
    }
  }
}

}  // namespace
}  // namespace airdrift::tools
