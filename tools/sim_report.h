// The readable account of a run that airdrift-sim prints: built from the trace a line at a time,
// so that it is written as the frames run and a long run needs no more memory than a short one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sim/game_model.h"
#include "sim/scenario.h"

namespace airdrift::tools {

// Per frame where something happens: the scenario's events, the message on screen, the natives by
// name with their floats decoded and the waits; then a summary.
class RunDescriber {
 public:
  RunDescriber(const sim::Scenario& scenario, std::ostream& out);

  // One trace line, without its LF. A frame is written once the next frame begins.
  void Line(std::string_view line);
  // The last frame and the summary, after the run.
  void Finish(const sim::GameModel& end, std::uint64_t framesRun);

 private:
  struct Frame {
    std::string head;
    std::size_t firstEvent = 0;  // its scenario events, first and past the last
    std::size_t endEvent = 0;
    std::vector<std::string> lines;
    std::vector<std::string> queries;  // the frame's vehicle questions
    std::string sets;                  // the frame's vehicle settings, on one line
    std::string drawn;
    bool drew = false;
    bool notable = false;
  };

  void BeginFrame(std::string_view number, std::string_view tick);
  void EndFrame();

  const sim::Scenario& scenario_;
  std::ostream& out_;
  std::size_t nextEvent_ = 0;  // in the scenario's events
  Frame frame_;
  bool inFrame_ = false;
  std::string onScreen_;
  std::string lastSets_;
  std::uint64_t spells_ = 0;
  std::uint64_t messages_ = 0;
};

}  // namespace airdrift::tools
