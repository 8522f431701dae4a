// The picture airdrift-sim draws of a flight: the path from above and the height and speed over
// time.
#pragma once

#include <cstdint>
#include <string>

#include "sim/scenario.h"
#include "tools/airdrift-sim/path_thinner.h"

namespace airdrift::tools {

// The SVG document of a run of `framesRun` frames, whose path holds the state as each frame began
// and, last, the state after the last frame.
std::string DrawFlightSvg(const PathThinner& path, const sim::Scenario& scenario,
                          std::uint64_t framesRun);

}  // namespace airdrift::tools
