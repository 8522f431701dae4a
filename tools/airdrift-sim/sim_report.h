// The readable account of a run that airdrift-sim prints: told from the host's records as they
// come, so that it is written as the frames run and a long run needs no more memory than a short
// one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "sim/game_model.h"
#include "sim/host_record.h"

namespace airdrift::tools {

// Per frame where something happens: the scenario's events, the message on screen, the natives by
// name with their floats decoded and the waits; then a summary. A frame tells at most
// kMaxFrameLines lines and counts the rest, so a frame holding a whole file of events needs no
// more memory than any other.
class RunDescriber {
 public:
  static constexpr std::size_t kMaxFrameLines = 1000;
  // The in-vehicle answers told of a scenario line, which may give millions; the rest are counted.
  static constexpr std::size_t kAnswersTold = 20;

  // `write` takes the account a piece at a time, each piece whole lines.
  using Writer = std::function<void(std::string_view text)>;

  RunDescriber(std::uint32_t frameMs, Writer write) : frameMs_(frameMs), write_(std::move(write)) {}

  // One record of the run. A frame is written once the next frame begins.
  void Record(const sim::HostRecord& record);
  // The last frame and the summary, after the run.
  void Finish(const sim::GameModel& end, std::uint64_t framesRun);

 private:
  // A vehicle setting as the plug-in made it: the native and its argument cells.
  struct Setting {
    std::uint64_t hash;
    std::vector<std::uint64_t> arguments;
    bool operator==(const Setting&) const = default;
  };

  struct Frame {
    std::string head;
    std::size_t firstEvent = 0;  // its scenario events, first and past the last
    std::size_t endEvent = 0;
    std::vector<std::string> lines;
    std::uint64_t untold = 0;          // lines past kMaxFrameLines
    std::vector<std::string> queries;  // the frame's vehicle questions
    std::uint64_t untoldQueries = 0;
    std::vector<Setting> sets;  // the frame's vehicle settings
    std::uint64_t untoldSets = 0;
    std::string drawn;
    bool drew = false;
    bool notable = false;
  };

  void Native(const sim::NativeCalled& call);
  void Note(std::string line);
  void Add(std::string line);
  void EndFrame();

  std::uint32_t frameMs_;
  Writer write_;
  Frame frame_;
  bool inFrame_ = false;
  std::string onScreen_;
  std::vector<Setting> lastSets_;
  std::uint64_t lastUntoldSets_ = 0;
  std::uint64_t spells_ = 0;
  std::uint64_t messages_ = 0;
};

}  // namespace airdrift::tools
