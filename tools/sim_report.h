// What airdrift-sim shows of a run: a readable account of the trace, and a picture of the flight.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sim/game_model.h"
#include "sim/scenario.h"

namespace airdrift::tools {

// Per frame where something happens: the scenario's events, the message on screen, the natives by
// name with their floats decoded and the waits; then a summary.
std::string DescribeRun(const sim::Scenario& scenario, const std::string& trace,
                        const sim::GameModel& end, std::uint64_t framesRun);

struct FlightSample {
  std::uint64_t frame;
  sim::Position position;
  float speed;
  bool seated;
};

// The path seen from above and the height and speed over time, as an SVG document.
std::string DrawFlightSvg(const std::vector<FlightSample>& samples, const sim::Scenario& scenario);

}  // namespace airdrift::tools
