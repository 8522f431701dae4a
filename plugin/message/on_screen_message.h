// The one timed message on screen. ShowMessage makes a text live for kMessageLiveMs; DrawMessage,
// called first in every script frame, issues the game's text natives for the live message. The game
// shows such text for the current frame only, so the message disappears once the calls stop.
//
// Script context only: nothing here waits, and nothing but the script touches the record.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace airdrift::plugin {

inline constexpr std::uint32_t kMessageLiveMs = 2500;

struct OnScreenMessageRecord {
  std::string text;              // the last text shown; kept when the message runs out
  std::uint32_t expiryTick = 0;  // shown tick + kMessageLiveMs, modulo 2^32
  // Whether the message may still be on screen. False until the first ShowMessage, and false again
  // once DrawMessage has found it run out, so that a counter wrap cannot bring it back.
  bool live = false;
};

extern OnScreenMessageRecord OnScreenMessage;

// Makes a copy of `text` the live message for kMessageLiveMs from now, replacing any other. The
// copy is the only allocation of the plug-in (and only when the text outgrows the stored one); if
// it fails, the previous message stays exactly as it was.
void ShowMessage(std::string_view text) noexcept;

// Draws the live message for this frame: the text natives' sequence, or no call once kMessageLiveMs
// have passed. Allocates nothing.
void DrawMessage();

}  // namespace airdrift::plugin
