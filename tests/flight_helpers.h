// Running flight scenarios in tests; what the vehicle was told is read from the run's records
// (record_helpers.h).
#pragma once

#include <string>

#include "host_helpers.h"
#include "sim/scenario_reader.h"

namespace airdrift::test {

// A working file: F6 toggles, W S A D I K and space fly.
inline constexpr const char* kStandardIni =
    "ini <<END\n"
    "bEnableDisable: 117\nbForward: 87\nbBackward: 83\nbYewLeft: 65\nbYewRight: 68\n"
    "bPitchForward: 73\nbPitchBack: 75\nbHandBrake: 32\n"
    "END\n";

inline TracedRun Fly(const std::string& scenarioText) {
  return RunTraced(sim::ParseScenario(scenarioText, "test", "."));
}

}  // namespace airdrift::test
