// The least a flight frame can cost: a stand-in script that makes, each frame, the host calls of
// the plug-in's flight frame in a vehicle with no key held (the key file's open, read and close, a
// clock read for each key test, the seven vehicle natives with the same arguments, the wait) and
// no decision of its own. The benchmark measures the plug-in's frame against it; a test holds its
// natives to the plug-in's.
#pragma once

#include <cstdint>
#include <string>

#include "sim/host_session.h"
#include "sim/scenario.h"

namespace airdrift::bench {

// The key binding file of the player's package (package/Airdrift_MK.ini, its prose lines and all),
// which every benchmark and scene here reads, and where it is. Throws std::runtime_error when it
// cannot be read.
const std::string& ShippedKeyFile();
std::string ShippedKeyFilePath();

// Never returns: a script, as the host runs one.
void FlightFloorScript();

// The plug-in in a vehicle with the shipped key file: the toggle pressed in frame 1, let go in
// frame 2, and flight mode on after the switch's wait, in frames of `frameMs`.
sim::Scenario PlugInFlying(std::uint32_t frameMs);

// Where PlugInFlying(frameMs) stands: its first flight frame, which draws "Airdrift_MK(Enable)",
// and the first frame without that message.
struct FlyingFrames {
  std::uint64_t firstFlight;
  std::uint64_t messageGone;
};
FlyingFrames PlugInFlyingFrames(std::uint32_t frameMs);

// The same host frames for the stand-in, in frames of `frameMs`: the plug-in is unloaded as the
// first frame begins, before its script's first turn, and WithStandIn registers FlightFloorScript
// in its place.
sim::Scenario StandInFlying(std::uint32_t frameMs);

// An atEachFrame for StandInFlying: registers FlightFloorScript as each run's first frame begins
// (each run has a copy of the hook), then asks `next`, if given, whether the run stops there.
sim::FrameHook WithStandIn(sim::FrameHook next = {});

}  // namespace airdrift::bench
