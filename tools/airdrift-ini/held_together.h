// What becomes of each key when keys of several roles are held in one frame (all of them on one
// code, say), worked out with the flight loop's own step (StepValues), so that the checker's
// account cannot drift from what the loop does.
#pragma once

#include <cstdint>

#include "flight/key_roles.h"
#include "input/key_table.h"

namespace airdrift::tools {

enum class HeldOutcome : std::uint8_t {
  kActs,        // its effect shows
  kToggledOut,  // a held toggle ends the frame before it acts
  kCancelled,   // the steps held on its value add up to nothing
  kStoppedOut,  // a held stop sets its value after its step
};

// The outcome of `key` among the keys `held`, itself among them.
HeldOutcome OutcomeAmong(const plugin::HeldKeys& held, plugin::Key key);

}  // namespace airdrift::tools
