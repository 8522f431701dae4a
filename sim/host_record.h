// What the simulated host sees, as typed records: each host call the plug-in makes, each keyboard
// delivery, each frame, each of the script hook's own steps, and each scenario event applied. The
// session hands them to one listener, which writes the trace (sim/trace.h), tells the readable
// report, or keeps them for a test. Text of the records is made by the listener, never by the
// session (which words only a scenario's statement that does not hold, as the reader words a
// malformed line).
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <variant>

#include "sim/scenario.h"

namespace airdrift::sim {

// The plug-in's registrations and unregistrations, from its DllMain: kName for each
// AIRDRIFT_HOST_REGISTRATION in host/script_hook_functions.def.
enum class Registration : std::uint8_t {
#define AIRDRIFT_HOST_REGISTRATION(Result, name, Name, Parameters, Arguments, exported) k##Name,
#include "host/script_hook_functions.def"
};

struct FrameBegun {
  std::uint64_t frame;
  std::uint32_t tick;
};

// A keyboard handler call, as delivered (events for an unregistered handler are not).
struct KeyboardDelivered {
  KeyboardCall call;
};

struct ScriptWaited {
  std::uint32_t ms;
};

// One native call with its answer. The cells (and the texts that text arguments point to) are
// valid only while the record is being handled: a listener that keeps them copies them.
struct NativeCalled {
  std::uint64_t hash;
  std::span<const std::uint64_t> arguments;
  std::span<const std::uint64_t> result;
};

// A scenario event as the session applies it, the script hook's own doings included, before its
// effect. Not part of the trace: it says what the game did, the other records what the host saw.
struct EventApplied {
  const ScenarioEvent& event;
  const Timeline& events;  // where the event's data is kept
};

// Lifecycle (sim/scenario.h): the script hook's step, as the host takes it.
using HostRecord = std::variant<Registration, Lifecycle, FrameBegun, KeyboardDelivered,
                                ScriptWaited, NativeCalled, EventApplied>;

// Receives each record as it happens.
using RecordListener = std::function<void(const HostRecord& record)>;

}  // namespace airdrift::sim
