// The frame clock and when the script is due. Frame f has tick start + f * frameMs, wrapping
// modulo 2^32 like the game's counter. A script that waited W ms in frame w is due again in the
// first later frame at least W ms on; a script started afresh (at load, at a restart, or the
// first one from its first frame) is due at once.
#pragma once

#include <cstdint>

namespace airdrift::sim {

// The first frame after `from` whose tick is at least `ms` past that frame's: where a script that
// waited `ms` in frame `from` is due again, and where what lasts `ms` from that frame's tick is
// over. The one place this rule is written; the tests and the benchmark work out their frames
// with it.
constexpr std::uint64_t FirstFrameAtLeast(std::uint64_t from, std::uint32_t ms,
                                          std::uint32_t frameMs) {
  const std::uint64_t frames = (std::uint64_t{ms} + frameMs - 1) / frameMs;
  return from + (frames > 0 ? frames : 1);
}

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
    dueFrame_ = FirstFrameAtLeast(frame_, ms, frameMs_);
  }
  void StartAfresh() {
    waited_ = false;
    freshFrom_ = frame_;
  }
  bool Due(std::uint64_t frame) const {
    if (!waited_) return frame >= freshFrom_;
    return frame >= dueFrame_;
  }

 private:
  std::uint32_t startTick_;
  std::uint32_t frameMs_;
  std::uint64_t freshFrom_;
  std::uint32_t tick_;
  std::uint64_t frame_ = 0;
  bool waited_ = false;
  std::uint64_t dueFrame_ = 0;  // after a wait
};

}  // namespace airdrift::sim
