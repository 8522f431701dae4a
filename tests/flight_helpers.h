// Running flight scenarios in tests; what the vehicle was told is read from the run's records
// (record_helpers.h).
#pragma once

#include <string>

#include "frame_timing.h"
#include "host_helpers.h"
#include "sim/scenario_reader.h"

namespace airdrift::test {

// A working file: F6 toggles, W S A D I K and space fly.
inline constexpr const char* kStandardIni =
    "ini <<END\n"
    "bEnableDisable: 117\nbForward: 87\nbBackward: 83\nbYewLeft: 65\nbYewRight: 68\n"
    "bPitchForward: 73\nbPitchBack: 75\nbHandBrake: 32\n"
    "END\n";

// Scenario lines at frames a test works out: "at FRAME EVENT", and "frames COUNT".
inline std::string At(std::uint64_t frame, const std::string& event) {
  return "at " + std::to_string(frame) + " " + event + "\n";
}
inline std::string Frames(std::uint64_t count) { return "frames " + std::to_string(count) + "\n"; }

// The standard file with the toggle pressed in kToggleFrame and let go in the next: flight mode is
// on from kFirstFlightFrame.
inline constexpr std::uint64_t kToggleFrame = 1;
inline constexpr std::uint64_t kFirstFlightFrame = SwitchFrame(kToggleFrame);
inline const std::string kToggledOn = std::string(kStandardIni) + At(kToggleFrame, "key 117 down") +
                                      At(kToggleFrame + 1, "key 117 up");

inline TracedRun Fly(const std::string& scenarioText) {
  return RunTraced(sim::ParseScenario(scenarioText, "test", "."));
}

}  // namespace airdrift::test
