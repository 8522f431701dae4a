// The picture of a flight: drawn where the vehicle went, in frame order, and small however long the
// run.
#include "tools/airdrift-sim/flight_picture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace airdrift::tools {
namespace {

struct Point {
  double x;
  double y;
};

// The points of each polyline of the picture, in the order drawn.
std::vector<std::vector<Point>> Polylines(const std::string& svg) {
  std::vector<std::vector<Point>> lines;
  const std::string start = "<polyline";
  const std::string points = "points=\"";
  for (auto at = svg.find(start); at != std::string::npos; at = svg.find(start, at + 1)) {
    const char* cursor = svg.c_str() + svg.find(points, at) + points.size();
    std::vector<Point>& line = lines.emplace_back();
    while (*cursor != '"') {
      char* end = nullptr;
      const double x = std::strtod(cursor, &end);
      const double y = std::strtod(end + 1, &end);  // after the comma
      line.push_back({x, y});
      cursor = *end == ' ' ? end + 1 : end;
    }
  }
  return lines;
}

// Each drawn value, less the first, is `scale` times the flown value less the first, with one
// scale for all (taken from the last), which must have `sign`: the line is the flight, moved and
// scaled, neither mirrored nor reordered. The picture's numbers have six significant digits.
void ExpectScaled(const std::vector<double>& drawn, const std::vector<double>& flown, int sign,
                  const char* what) {
  SCOPED_TRACE(what);
  ASSERT_EQ(drawn.size(), flown.size());
  const double scale = (drawn.back() - drawn.front()) / (flown.back() - flown.front());
  EXPECT_GT(scale * sign, 0.0) << "mirrored";
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(drawn[i] - drawn.front(), scale * (flown[i] - flown.front()), 0.01)
        << "point " << i;
  }
}

TEST(DrawFlightSvg, DrawsTheFlightWhereTheVehicleWentInFrameOrder) {
  // East, then north; climbing, then sinking; speeding up, then slowing: a path that no mirror,
  // turn or reversal draws the same.
  constexpr std::uint64_t kFrames = 30;
  std::vector<FlightSample> flown;
  for (std::uint64_t frame = 0; frame <= kFrames; ++frame) {
    const double f = static_cast<double>(frame);
    flown.push_back({frame,
                     {std::min(f, 20.0) * 5, std::max(f - 20, 0.0) * 3, f < 15 ? f * 2 : 45 - f},
                     static_cast<float>(f < 12 ? 10 + f : 28 - f / 2),
                     true});
  }
  // Thinned, as a long run is, so that the points drawn are not every frame.
  PathThinner path(kFewestPoints);
  for (const FlightSample& sample : flown) path.Add(sample);
  flown = path.Points();
  ASSERT_LT(flown.size(), kFrames);
  const std::vector<std::vector<Point>> lines = Polylines(DrawFlightSvg(path, {}, kFrames));
  // The path from above (north up), then height and speed over time.
  ASSERT_EQ(lines.size(), 3u);
  const auto drawn = [&lines](std::size_t line, double Point::*axis) {
    std::vector<double> values;
    for (const Point& point : lines[line]) values.push_back(point.*axis);
    return values;
  };
  const auto of = [&flown](auto value) {
    std::vector<double> values;
    for (const FlightSample& sample : flown) values.push_back(value(sample));
    return values;
  };
  const std::vector<double> east = of([](const FlightSample& s) { return s.position.east; });
  const std::vector<double> north = of([](const FlightSample& s) { return s.position.north; });
  ExpectScaled(drawn(0, &Point::x), east, +1, "east, to the right");
  ExpectScaled(drawn(0, &Point::y), north, -1, "north, up");
  // One scale across and up, so the path keeps its shape.
  EXPECT_NEAR(
      (drawn(0, &Point::x).back() - drawn(0, &Point::x).front()) / (east.back() - east[0]),
      -(drawn(0, &Point::y).back() - drawn(0, &Point::y).front()) / (north.back() - north[0]),
      1e-3);
  const std::vector<double> frames = of([](const FlightSample& s) { return double(s.frame); });
  for (const std::size_t overTime : {1u, 2u}) {
    ExpectScaled(drawn(overTime, &Point::x), frames, +1, "time, to the right");
  }
  ExpectScaled(drawn(1, &Point::y), of([](const FlightSample& s) { return s.position.height; }), -1,
               "height, up");
  ExpectScaled(drawn(2, &Point::y), of([](const FlightSample& s) { return double(s.speed); }), -1,
               "speed, up");
}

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
