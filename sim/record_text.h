// The records as people read them, one line each: natives by name with their arguments decoded
// (sim/natives.h), keys pressed and released by name, the rest as in the trace. The readable
// report, the tests and a failing golden test all show records through these.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "sim/host_record.h"

namespace airdrift::sim {

// `SetVehicleForwardSpeed(vehicle 2, speed 1.5)`: floats as the shortest text that reads back to
// the same float, texts quoted. A native the table does not know shows its hash and cells.
std::string DescribeNative(std::uint64_t hash, std::span<const std::uint64_t> arguments);

// `key 117 down`, `key 117 up`, or `keyboard` and the seven values as delivered.
std::string DescribeKeyboard(const KeyboardCall& call);

// Any record: `frame 3 (tick 100048)`, `scriptWait(200)`, a keyboard delivery or a native as
// above, `load`, `scriptRegister` and so on; "" for an applied event, which the trace leaves out.
std::string DescribeRecord(const HostRecord& record);

}  // namespace airdrift::sim
