#include "message/on_screen_message.h"

#include "host/platform.h"
#include "host/script_host.h"

OnScreenMessageRecord OnScreenMessage;

namespace {

// The game's text natives, in the order in which one frame's text is issued: seven that set the
// text's style (the third its colour), then one that opens the text, one that adds its characters
// and one that puts it on screen.
constexpr std::uint64_t kTextStyle1 = 0x66E0276CC5F6B9DA;
constexpr std::uint64_t kTextStyle2 = 0x07C837F9A01C34C9;
constexpr std::uint64_t kTextColour = 0xBE6B23FFA53FB442;
constexpr std::uint64_t kTextStyle4 = 0x63145D9C883A1A70;
constexpr std::uint64_t kTextStyle5 = 0xC02F4DBFB51D988B;
constexpr std::uint64_t kTextStyle6 = 0x465C84BC39F1C351;
constexpr std::uint64_t kTextStyle7 = 0x441603240D202FA6;
constexpr std::uint64_t kOpenText = 0x25FBB336DF1804CB;
constexpr std::uint64_t kAddText = 0x6C188BE134E074AA;
constexpr std::uint64_t kShowText = 0xCD015E5BB0D96A57;

constexpr std::int32_t kNone = 0;
constexpr std::int32_t kOne = 1;
constexpr std::int32_t kFull = 255;
constexpr std::int32_t kStyle7Last = 205;
constexpr float kStyle2Value = 0.55f;
constexpr float kScreenCentre = 0.5f;

// Opaque white. Its own call, whose first 32 bits of result nobody uses.
std::uint32_t ApplyTextColour() {
  return InvokeNative<std::uint32_t>(kTextColour, kFull, kFull, kFull, kFull);
}

}  // namespace

void ShowMessage(std::string_view text) noexcept {
  try {
    OnScreenMessage.text.assign(text);  // on failure the old text is untouched
  } catch (...) {
    return;  // the previous message stays as it was; nothing may escape into the host
  }
  OnScreenMessage.expiryTick = HostTickCount() + kMessageLiveMs;
  OnScreenMessage.live = true;
}

void DrawMessage() {
  if (!OnScreenMessage.live) return;
  // Time left, modulo 2^32: 1 to 2500 while live, so a wrap of the counter changes nothing.
  const std::uint32_t remaining = OnScreenMessage.expiryTick - HostTickCount();
  if (remaining == 0 || remaining > kMessageLiveMs) {
    OnScreenMessage.live = false;
    return;
  }
  InvokeNative(kTextStyle1, kNone);
  InvokeNative(kTextStyle2, kStyle2Value, kStyle2Value);
  static_cast<void>(ApplyTextColour());
  InvokeNative(kTextStyle4, 0.0f, 1.0f);
  InvokeNative(kTextStyle5, kOne);
  InvokeNative(kTextStyle6, kNone, kNone, kNone, kNone, kNone);
  InvokeNative(kTextStyle7, kOne, kNone, kNone, kNone, kStyle7Last);
  InvokeNative(kOpenText, "STRING");
  InvokeNative(kAddText, OnScreenMessage.text.c_str());  // the stored copy, valid through the call
  InvokeNative(kShowText, kScreenCentre, kScreenCentre);
}
