// The picture of a flight stays small however long the run.
#include "tools/airdrift-sim/flight_picture.h"

#include <gtest/gtest.h>

namespace airdrift::tools {
namespace {

TEST(DrawFlightSvg, StaysSmallForALongFlight) {
  PathThinner path;
  for (std::uint64_t frame = 0; frame < 1'500'000; ++frame) {
    path.Add({frame, {frame * 0.3, frame * -0.2, frame * 0.01}, 40.0f, true});
  }
  const sim::Scenario scenario;
  const std::string svg = DrawFlightSvg(path, scenario, 1'500'000);
  EXPECT_LT(svg.size(), 2'000'000u);
  EXPECT_NE(svg.find("1500000 frames of " + std::to_string(scenario.frameMs) + " ms"),
            std::string::npos);
}

}  // namespace
}  // namespace airdrift::tools
