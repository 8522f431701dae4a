/*
 * Decides whether a held key's effect shows among others held in the same frame. It runs
 * plugin::StepValues on fixed start values twice, once with only the held stop keys and once with
 * only the held step keys, and compares the value the key steps.
 */
#include "tools/airdrift-ini/held_together.h"

#include <cstddef>

namespace airdrift::tools {

namespace {

// Values that no stop leaves as they are: a stop's effect shows against them.
constexpr float kAwayFromStop = plugin::kStopValue + 1.0f;
constexpr plugin::FlightValues kBase = {kAwayFromStop, kAwayFromStop, kAwayFromStop};

// The frame's values from kBase, holding those of `held` that `keep` lets through.
template <typename Keep>
plugin::FlightValues Stepped(const plugin::HeldKeys& held, Keep keep) {
  plugin::HeldKeys some{};
  for (std::size_t i = 0; i < plugin::kKeyCount; ++i) {
    some[i] = held[i] && keep(plugin::EffectOf(plugin::kKeys[i].role));
  }
  plugin::FlightValues values = kBase;
  plugin::StepValues(some, values);
  return values;
}

}  // namespace

HeldOutcome OutcomeAmong(const plugin::HeldKeys& held, plugin::Key key) {
  const plugin::KeyRole role = plugin::Entry(key).role;
  // A toggle is looked at before TogglesOut, so a held toggle itself still acts while every other
  // held key is toggled out.
  if (role == plugin::KeyRole::kToggle) return HeldOutcome::kActs;
  if (plugin::TogglesOut(held)) return HeldOutcome::kToggledOut;
  const plugin::FlightValue steps = plugin::EffectOf(role).steps;
  if (steps == plugin::FlightValue::kNone) return HeldOutcome::kActs;
  plugin::FlightValues base = kBase;
  plugin::FlightValues stopsOnly =
      Stepped(held, [](const plugin::RoleEffect& e) { return e.stops; });
  plugin::FlightValues stepsOnly =
      Stepped(held, [](const plugin::RoleEffect& e) { return !e.stops; });
  // If the stops alone move the key's value off its start, a stop wins; otherwise, if the steps
  // alone leave it there, they cancelled out.
  if (*plugin::ValueOf(stopsOnly, steps) != *plugin::ValueOf(base, steps)) {
    return HeldOutcome::kStoppedOut;
  }
  return *plugin::ValueOf(stepsOnly, steps) == *plugin::ValueOf(base, steps)
             ? HeldOutcome::kCancelled
             : HeldOutcome::kActs;
}

}  // namespace airdrift::tools
