/*
 * Draws a run as one SVG string with two panels side by side: the path seen from above on the
 * left, and height and speed against frame number on the right. Scales come from the thinner's
 * extents over every sample added, so dropped points still fit, while lines run only through the
 * points that Points returns. Each sample adds one coordinate pair to each of three point lists,
 * which become polylines, and the first and last points get green and red dots.
 */
#include "tools/airdrift-sim/flight_picture.h"

#include <algorithm>

#include "tools/airdrift-sim/short_number.h"

namespace airdrift::tools {

std::string DrawFlightSvg(const PathThinner& path, const sim::Scenario& scenario,
                          std::uint64_t framesRun) {
  // Fixed layout in SVG units: a 360-unit square panel set 40 in from the left and top edges.
  constexpr double kWidth = 960, kHeight = 420, kPanel = 360, kMargin = 40;
  const std::vector<FlightSample> samples = path.Points();
  // The scales take in the start (origin, ground, standstill) as well as the flight.
  const PathThinner::Extents& seen = path.extents();
  const double minEast = std::min(0.0, seen.minEast), maxEast = std::max(0.0, seen.maxEast);
  const double minNorth = std::min(0.0, seen.minNorth), maxNorth = std::max(0.0, seen.maxNorth);
  const double maxHeight = std::max(1.0, seen.maxHeight);
  const double minSpeed = std::min(0.0, seen.minSpeed), maxSpeed = std::max(1.0, seen.maxSpeed);
  // One span serves both map axes so the path keeps its shape: with east from 0 to 200 m and north
  // from 0 to 50 m, span is 200 and the path fills a quarter of the panel's height. The floor of 1
  // stops a path that never moves from dividing by zero.
  const double span = std::max({maxEast - minEast, maxNorth - minNorth, 1.0});
  auto mapX = [&](double east) { return kMargin + (east - minEast) / span * kPanel; };
  // SVG y grows downwards, so north is measured up from the panel's bottom edge at 400 to put
  // north up.
  auto mapY = [&](double north) { return kMargin + kPanel - (north - minNorth) / span * kPanel; };
  // At least 1, so a run of zero frames does not divide by zero.
  const double frames = std::max<double>(1, static_cast<double>(framesRun));
  // The second panel starts 20 past the map, at 460, and runs 460 wide to 40 short of the right
  // edge.
  const double left2 = kMargin * 2 + kPanel + 20, width2 = kWidth - left2 - kMargin;
  auto timeX = [&](double frame) { return left2 + frame / frames * width2; };
  auto heightY = [&](double h) { return kMargin + kPanel - h / maxHeight * kPanel; };
  auto speedY = [&](double v) {
    // minSpeed is at most 0 and maxSpeed at least 1, so the divisor is never below 1.
    return kMargin + kPanel - (v - minSpeed) / (maxSpeed - minSpeed) * kPanel;
  };

  std::string points, heights, speeds;
  for (const FlightSample& s : samples) {
    // The height and speed lines share this time coordinate.
    const std::string x = ShortNumber(timeX(static_cast<double>(s.frame)));
    points += ShortNumber(mapX(s.position.east)) + "," + ShortNumber(mapY(s.position.north)) + " ";
    heights += x + "," + ShortNumber(heightY(s.position.height)) + " ";
    speeds += x + "," + ShortNumber(speedY(s.speed)) + " ";
  }
  std::string svg;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + ShortNumber(kWidth) +
         "\" height=\"" + ShortNumber(kHeight) +
         "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + ShortNumber(kMargin) + "\" y=\"24\">Path from above (north up, " +
         ShortNumber(span) + " m across)</text>\n";
  svg += "<rect x=\"" + ShortNumber(kMargin) + "\" y=\"" + ShortNumber(kMargin) + "\" width=\"" +
         ShortNumber(kPanel) + "\" height=\"" + ShortNumber(kPanel) +
         "\" fill=\"none\" stroke=\"#999\"/>\n";
  svg +=
      "<polyline fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" points=\"" + points + "\"/>\n";
  // With no samples the polylines stay empty and no dots are drawn.
  if (!samples.empty()) {
    svg += "<circle cx=\"" + ShortNumber(mapX(samples.front().position.east)) + "\" cy=\"" +
           ShortNumber(mapY(samples.front().position.north)) + "\" r=\"4\" fill=\"green\"/>\n";
    svg += "<circle cx=\"" + ShortNumber(mapX(samples.back().position.east)) + "\" cy=\"" +
           ShortNumber(mapY(samples.back().position.north)) + "\" r=\"4\" fill=\"red\"/>\n";
  }
  svg += "<text x=\"" + ShortNumber(left2) + "\" y=\"24\">Height (blue, to " +
         ShortNumber(maxHeight) + " m), speed (orange, " + ShortNumber(minSpeed) + " to " +
         ShortNumber(maxSpeed) + "); " + std::to_string(framesRun) + " frames of " +
         std::to_string(scenario.frameMs) + " ms</text>\n";
  svg += "<rect x=\"" + ShortNumber(left2) + "\" y=\"" + ShortNumber(kMargin) + "\" width=\"" +
         ShortNumber(width2) + "\" height=\"" + ShortNumber(kPanel) +
         "\" fill=\"none\" stroke=\"#999\"/>\n";
  svg += "<polyline fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" points=\"" + heights +
         "\"/>\n";
  svg += "<polyline fill=\"none\" stroke=\"#e07b00\" stroke-width=\"1.5\" points=\"" + speeds +
         "\"/>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace airdrift::tools
