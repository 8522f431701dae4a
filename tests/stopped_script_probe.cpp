// The probe plug-in of tests/stopped_script_probe.h: a DllMain that registers its script, and the
// script.
#include "stopped_script_probe.h"

#include "host/platform.h"
#include "host/script_hook_imports.h"

namespace {

constexpr HostDword kProcessDetach = 0;
constexpr HostDword kProcessAttach = 1;

// Its destructor is the one call that shows it ran. It reads the clock, as a plug-in does (the
// Windows host will not load a plug-in whose clock it cannot redirect).
struct Witness {
  Witness() = default;
  Witness(const Witness&) = delete;
  Witness& operator=(const Witness&) = delete;
  ~Witness() {
    nativeInit(airdrift::test::kProbeDestroyedHash);
    nativePush64(airdrift::plugin::HostTickCount());
    static_cast<void>(nativeCall());
  }
};

// Not noexcept, unlike the plug-in's own script: whatever a host threw to stop it would unwind it,
// destructor and all.
void ProbeScript() {
  const Witness witness;
  for (;;) scriptWait(0);
}

}  // namespace

extern "C" std::int32_t DllMain(ModuleHandle module, HostDword reason, void*) {
  if (reason == kProcessAttach) scriptRegister(module, ProbeScript);
  if (reason == kProcessDetach) scriptUnregister(ProbeScript);
  return 1;
}
