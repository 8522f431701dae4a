// A plug-in for the tests, built for both hosts like Airdrift_MK (tests/stopped_script_probe.cpp):
// its script holds a local whose destructor makes a native call of its own, and then waits every
// frame. A host that unwound a stopped script would show that call in the trace; the script hook
// abandons the script's stack instead, and so must both test hosts.
#pragma once

#include <cstdint>

namespace airdrift::test {

// The native that the probe's destructor calls, with the tick as its argument.
inline constexpr std::uint64_t kProbeDestroyedHash = 0x0000000000DE57D0;

// The probe's script stopped in its wait in each way the script hook stops one: a restart in
// frame 2, an unload in frame 4, and the end of the run after a load in frame 5. Its own clock,
// so that the trace below does not follow the host's defaults.
inline constexpr const char* kStopEveryWayScenario =
    "start-tick 100000\nframe-ms 16\nframes 7\nat 2 script-restart\nat 4 unload\nat 5 load\n";

// Its trace: each script waits in each of its frames, and no destructor calls its native.
inline constexpr const char* kStopEveryWayTrace =
    "load\nscriptRegister\nframe 0 tick 100000\nscriptWait 0\nframe 1 tick 100016\nscriptWait 0\n"
    "frame 2 tick 100032\nscriptRestart\nscriptWait 0\nframe 3 tick 100048\nscriptWait 0\n"
    "frame 4 tick 100064\nunload\nscriptUnregister\nframe 5 tick 100080\nload\nscriptRegister\n"
    "scriptWait 0\nframe 6 tick 100096\nscriptWait 0\nunload\nscriptUnregister\n";

}  // namespace airdrift::test
