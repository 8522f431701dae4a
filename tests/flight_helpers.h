// Running flight scenarios in tests and reading back what the vehicle was told.
#pragma once

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "host_helpers.h"
#include "sim/scenario_reader.h"
#include "trace_helpers.h"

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

inline float CellFloat(const std::string& token) {
  return std::bit_cast<float>(static_cast<std::uint32_t>(std::stoull(token, nullptr, 16)));
}

inline std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t end = line.find(' ', start);
    words.push_back(line.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return words;
}

// The speeds sent, one a flight frame in a vehicle.
inline std::vector<float> Speeds(const std::string& trace) {
  std::vector<float> speeds;
  for (const std::string& line : LinesStartingWith(trace, "native 0xAB54A438726D25D5 ")) {
    speeds.push_back(CellFloat(Words(line)[3]));
  }
  return speeds;
}

struct Written {
  float pitch, roll, yaw;
};

// The orientations written, one a flight frame in a vehicle.
inline std::vector<Written> Orientations(const std::string& trace) {
  std::vector<Written> written;
  for (const std::string& line : LinesStartingWith(trace, "native 0x8524A8B0171D5E07 ")) {
    const std::vector<std::string> words = Words(line);
    written.push_back({CellFloat(words[3]), CellFloat(words[4]), CellFloat(words[5])});
  }
  return written;
}

// The text drawn in each frame ("" where none), from frame 0 on.
inline std::vector<std::string> DrawnPerFrame(const std::string& trace) {
  std::vector<std::string> drawn;
  for (const std::string& line : Lines(trace)) {
    if (line.starts_with("frame ")) drawn.emplace_back();
    if (line.starts_with("native 0x6C188BE134E074AA \"")) {
      drawn.back() = line.substr(27, line.size() - 28);
    }
  }
  return drawn;
}

}  // namespace airdrift::test
