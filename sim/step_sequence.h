// The steps of a run as the host must take them, handed out one at a time by a coroutine that
// reads top to bottom (HostSession::Run): each co_yield is a step, and the run goes on from there
// when the host asks for the next one.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace airdrift::sim {

enum class Step : std::uint8_t {
  kLoad,        // load a fresh image of the plug-in
  kScriptTurn,  // resume the script until it waits (or returns)
  kRestart,     // abandon the script's turn in progress: the script is called afresh
  kUnload,      // abandon the script's turn in progress and unload the plug-in
  kEnd,         // the run is over
};

class StepSequence {
 public:
  struct promise_type {
    Step step = Step::kEnd;
    std::exception_ptr error;

    StepSequence get_return_object() {
      return StepSequence(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(Step next) noexcept {
      step = next;
      return {};
    }
    void return_void() noexcept { step = Step::kEnd; }
    void unhandled_exception() noexcept {
      error = std::current_exception();
      step = Step::kEnd;
    }
  };

  explicit StepSequence(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  StepSequence(StepSequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  StepSequence& operator=(StepSequence&&) = delete;
  ~StepSequence() {
    if (handle_) handle_.destroy();
  }

  // Runs on to the next step; kEnd from the end on. What the run threw is thrown here, once.
  Step Next() {
    if (handle_.done()) return Step::kEnd;
    handle_.resume();
    if (std::exception_ptr error = std::exchange(handle_.promise().error, nullptr)) {
      std::rethrow_exception(error);
    }
    return handle_.promise().step;
  }

 private:
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace airdrift::sim
