// The frame clock and when the script is due. Frame f has tick start + f * frameMs, wrapping
// modulo 2^32 like the game's counter. A script that waited W ms in frame w is due again in the
// first later frame at least W ms on; a script started afresh (at load, at a restart, or the
// first one from its first frame) is due at once.
#pragma once

#include <cstdint>

namespace airdrift::sim {

class FrameSchedule {
 public:
  FrameSchedule(std::uint32_t startTick, std::uint32_t frameMs, std::uint64_t firstScriptFrame)
      : startTick_(startTick), frameMs_(frameMs), freshFrom_(firstScriptFrame), tick_(startTick) {}

  std::uint32_t TickOfFrame(std::uint64_t frame) const {
    return static_cast<std::uint32_t>(startTick_ + frame * frameMs_);
  }
  void BeginFrame(std::uint64_t frame) {
    frame_ = frame;
    tick_ = TickOfFrame(frame);
  }
  std::uint32_t tick() const { return tick_; }
  void SetTick(std::uint32_t tick) { tick_ = tick; }  // tests that call the plug-in directly

  void Waited(std::uint32_t ms) {
    waited_ = true;
    waitFrame_ = frame_;
    waitMs_ = ms;
  }
  void StartAfresh() {
    waited_ = false;
    freshFrom_ = frame_;
  }
  bool Due(std::uint64_t frame) const {
    if (!waited_) return frame >= freshFrom_;
    return frame > waitFrame_ && TickOfFrame(frame) - TickOfFrame(waitFrame_) >= waitMs_;
  }

 private:
  std::uint32_t startTick_;
  std::uint32_t frameMs_;
  std::uint64_t freshFrom_;
  std::uint32_t tick_;
  std::uint64_t frame_ = 0;
  bool waited_ = false;
  std::uint64_t waitFrame_ = 0;
  std::uint32_t waitMs_ = 0;
};

}  // namespace airdrift::sim
