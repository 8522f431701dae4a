// The host functions answered by the current session, as the table that the stand-in script hook
// forwards through: both hosts connect this one. scriptWait leaves the running script's stack
// (sim/running_script.h).
#pragma once

#include <cstdint>

#include "sim/host_session.h"
#include "sim/host_table.h"

namespace airdrift::sim {

// The session the host functions answer from; nullptr: none (calls do nothing).
void SetCurrentSession(HostSession* session);
HostSession* CurrentSession();

// The tick counter while no session is current (tests that drive the key table from threads).
void SetIdleTick(std::uint32_t tick);

const HostTable& SessionHostTable();

}  // namespace airdrift::sim
