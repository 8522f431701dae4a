#include "bench/flight_floor_script.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "flight/flight_controller.h"
#include "flight/vehicle_natives.h"
#include "host/platform.h"
#include "host/script_host.h"
#include "input/key_bindings.h"
#include "message/on_screen_message.h"
#include "sim/frame_schedule.h"

namespace airdrift::bench {

namespace {

using namespace airdrift::plugin;

// The toggle key goes down in this frame and up in the next; PlugInFlyingFrames counts the
// switch's wait from this frame.
constexpr std::uint64_t kToggleFrame = 1;

// Keeps the compiler from leaving out a call whose result nothing uses.
template <typename T>
void Use(const T& value) {
  // The empty asm takes the value as an input and clobbers memory, so the compiler must compute
  // the value and cannot drop the call that produced it.
  asm volatile("" : : "r,m"(value) : "memory");
}

}  // namespace

void FlightFloorScript() {
  for (;;) {
    HostFile file;
    if (HostOpenForReading(kKeyBindingFileName, file)) {
      unsigned char buffer[kReadBufferSize];
      Use(HostRead(file, buffer, sizeof buffer));
      HostClose(file);
    }
    for (std::size_t key = 0; key < kKeyCount; ++key) Use(HostTickCount());
    // Seven natives are made, counting this query and the repeated one below, so that each frame
    // makes the same number of host calls as the flight frame it stands in for.
    const auto player = InvokeNative<std::uint32_t>(kQueryPlayerCharacter);
    Use(InvokeNative<std::uint32_t>(kIsCharacterInVehicle, player, std::int32_t{0}));
    const auto character = InvokeNative<std::uint32_t>(kQueryPlayerCharacter);
    const auto vehicle = InvokeNative<std::uint32_t>(kQueryCharacterVehicle, character);
    const auto orientation =
        InvokeNative<Vector3Result>(kQueryVehicleOrientation, vehicle, std::int32_t{0});
    // Keeps the queried x and z and sets only the roll, to kLevelRoll.
    Use(InvokeNative<std::uint32_t>(kSetVehicleOrientation, vehicle, orientation.x, kLevelRoll,
                                    orientation.z, std::int32_t{0}, std::int32_t{1}));
    InvokeNative(kSetVehicleForwardSpeed, vehicle, kEntrySpeed);
    scriptWait(kFrameWaitMs);
  }
}

std::string ShippedKeyFilePath() { return AIRDRIFT_SHIPPED_KEY_FILE; }

const std::string& ShippedKeyFile() {
  // The lambda runs on the first call only; if it throws, the static stays uninitialised and the
  // next call tries again.
  static const std::string bytes = [] {
    std::ifstream file(ShippedKeyFilePath(), std::ios::binary);
    std::ostringstream read;
    read << file.rdbuf();
    // An empty file is refused as well as one that cannot be opened or read.
    if (!file || read.str().empty()) {
      throw std::runtime_error("cannot read the shipped key file " + ShippedKeyFilePath());
    }
    return read.str();
  }();
  return bytes;
}

sim::Scenario PlugInFlying(std::uint32_t frameMs) {
  std::uint32_t toggle = 0;
  // If more than one entry is a toggle, the last one wins; with none, key code 0 is pressed.
  for (const KeyEntry& entry : kKeys) {
    if (entry.role == KeyRole::kToggle) toggle = static_cast<std::uint32_t>(entry.shippedCode);
  }
  sim::Scenario scenario;
  scenario.ini = ShippedKeyFile();
  scenario.frameMs = frameMs;
  scenario.events.AddKeyDown(kToggleFrame, toggle);
  scenario.events.AddKeyUp(kToggleFrame + 1, toggle);
  return scenario;
}

FlyingFrames PlugInFlyingFrames(std::uint32_t frameMs) {
  const std::uint64_t firstFlight = sim::FirstFrameAtLeast(kToggleFrame, kSwitchWaitMs, frameMs);
  // The message's life is counted from the first flight frame, not from the toggle.
  return {firstFlight, sim::FirstFrameAtLeast(firstFlight, kMessageLiveMs, frameMs)};
}

sim::Scenario StandInFlying(std::uint32_t frameMs) {
  sim::Scenario scenario;
  scenario.ini = ShippedKeyFile();
  scenario.frameMs = frameMs;
  scenario.events.AddLifecycle(0, sim::Lifecycle::kUnload);
  return scenario;
}

sim::FrameHook WithStandIn(sim::FrameHook next) {
  return [registered = false, next = std::move(next)](std::uint64_t frame,
                                                      const sim::GameModel& model) mutable {
    // The lambda holds registered by value, so each copy of the hook registers once, on the first
    // frame it is called and before next is asked.
    if (!registered) scriptRegister(sim::kSimulatedModule, FlightFloorScript);
    registered = true;
    // With no next, this returns false, so the run is never stopped here.
    return next && next(frame, model);
  };
}

}  // namespace airdrift::bench
