// Running the plug-in in the simulated host from tests: a whole run with its trace and records, the
// linked-in plug-in's globals set back, and a scope guard for the host's idle clock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/key_state.h"
#include "message/on_screen_message.h"
#include "record_helpers.h"
#include "sim/linux/linux_host.h"
#include "sim/trace.h"

namespace airdrift::test {

struct TracedRun {
  std::string trace;
  std::vector<Seen> records;  // all but the applied events
  sim::GameModel model;
  std::uint64_t framesRun = 0;
  int registrations = 0;
};

// Session options that collect the trace into `trace`.
inline sim::SessionOptions TraceInto(std::string& trace) {
  sim::SessionOptions options;
  options.listener = sim::TraceInto(trace);
  return options;
}

// Session options that keep the records in `records`.
inline sim::SessionOptions KeepInto(std::vector<Seen>& records) {
  sim::SessionOptions options;
  options.listener = [&records](const sim::HostRecord& record) { Keep(records, record); };
  return options;
}

// A whole run, with both its trace and its records.
inline TracedRun RunTraced(const sim::Scenario& scenario, sim::SessionOptions options = {}) {
  TracedRun run;
  options.listener = [&run, trace = sim::TraceInto(run.trace)](const sim::HostRecord& record) {
    trace(record);
    Keep(run.records, record);
  };
  const sim::RunResult result = sim::RunScenario(scenario, std::move(options));
  run.model = result.model;
  run.framesRun = result.framesRun;
  run.registrations = result.registrations;
  return run;
}

// For tests that call the linked-in plug-in directly: its two globals built afresh, as at load, so
// a field added to either record later is reset too. (The hosts load a fresh image of the plug-in's
// shared object instead.)
inline void ResetLinkedPlugin() {
  for (plugin::KeyEventRecord& slot : plugin::KeyStateTable) {
    std::destroy_at(&slot);
    std::construct_at(&slot);
  }
  std::destroy_at(&plugin::OnScreenMessage);
  std::construct_at(&plugin::OnScreenMessage);
}

// The idle tick fixed for the guard's life, 0 again however the test ends.
class FixedIdleTick {
 public:
  explicit FixedIdleTick(std::uint32_t tick) { sim::SetIdleTick(tick); }
  ~FixedIdleTick() { sim::SetIdleTick(0); }
  FixedIdleTick(const FixedIdleTick&) = delete;
  FixedIdleTick& operator=(const FixedIdleTick&) = delete;
};

}  // namespace airdrift::test
