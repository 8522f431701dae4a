// The two messages a player sees, one for each switch of flight mode.
#pragma once

namespace airdrift::plugin {

inline constexpr const char* kEnableMessage = "Airdrift_MK(Enable)";
// On switching off, by the toggle key or by leaving the vehicle.
inline constexpr const char* kDisableMessage = "Airdrift_MK(Disable)";

}  // namespace airdrift::plugin
