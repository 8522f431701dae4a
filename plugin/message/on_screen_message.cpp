#include "message/on_screen_message.h"

#include "host/platform.h"
#include "host/script_host.h"

namespace airdrift::plugin {

OnScreenMessageRecord OnScreenMessage;

namespace {

// The game's text natives, in the order in which one frame's text is issued: seven that set the
// text's style, then one that opens the text, one that adds its characters and one that shows it.
constexpr std::uint64_t kSetTextFont = 0x66E0276CC5F6B9DA;
constexpr std::uint64_t kSetTextScale = 0x07C837F9A01C34C9;
constexpr std::uint64_t kSetTextColour = 0xBE6B23FFA53FB442;
constexpr std::uint64_t kSetTextWrap = 0x63145D9C883A1A70;
constexpr std::uint64_t kSetTextCentring = 0xC02F4DBFB51D988B;
constexpr std::uint64_t kSetTextShadow = 0x465C84BC39F1C351;
constexpr std::uint64_t kSetTextOutline = 0x441603240D202FA6;
constexpr std::uint64_t kOpenText = 0x25FBB336DF1804CB;
constexpr std::uint64_t kAddTextCharacters = 0x6C188BE134E074AA;
constexpr std::uint64_t kShowText = 0xCD015E5BB0D96A57;

constexpr std::int32_t kFont = 0;
constexpr float kScale = 0.55f;                    // across and down alike
constexpr std::int32_t kOpaqueWhiteChannel = 255;  // red, green, blue and alpha alike
constexpr float kWrapLeft = 0.0f;                  // the whole width of the screen
constexpr float kWrapRight = 1.0f;
constexpr std::int32_t kCentred = 1;
constexpr std::int32_t kNoShadow = 0;  // its distance and colour
constexpr std::int32_t kOutlineOn = 1;
constexpr std::int32_t kOutlineColourOff = 0;  // the outline's red, green and blue
constexpr std::int32_t kOutlineAlpha = 205;
// The text's kind: plain characters, added by the next step.
constexpr const char* kPlainTextKind = "STRING";
constexpr float kScreenCentre = 0.5f;

// Sets the text's colour to opaque white. Returns the first 32 bits of the native's result, which
// DrawMessage, its only caller, ignores.
std::uint32_t SetTextColour() {
  return InvokeNative<std::uint32_t>(kSetTextColour, kOpaqueWhiteChannel, kOpaqueWhiteChannel,
                                     kOpaqueWhiteChannel, kOpaqueWhiteChannel);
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
  // Time left, modulo 2^32: 1 to kMessageLiveMs while live, so a wrap of the counter changes
  // nothing.
  const std::uint32_t remaining = OnScreenMessage.expiryTick - HostTickCount();
  if (remaining == 0 || remaining > kMessageLiveMs) {
    OnScreenMessage.live = false;
    return;
  }
  InvokeNative(kSetTextFont, kFont);
  InvokeNative(kSetTextScale, kScale, kScale);
  static_cast<void>(SetTextColour());
  InvokeNative(kSetTextWrap, kWrapLeft, kWrapRight);
  InvokeNative(kSetTextCentring, kCentred);
  InvokeNative(kSetTextShadow, kNoShadow, kNoShadow, kNoShadow, kNoShadow, kNoShadow);
  InvokeNative(kSetTextOutline, kOutlineOn, kOutlineColourOff, kOutlineColourOff, kOutlineColourOff,
               kOutlineAlpha);
  InvokeNative(kOpenText, kPlainTextKind);
  // The stored copy, valid through the call.
  InvokeNative(kAddTextCharacters, OnScreenMessage.text.c_str());
  InvokeNative(kShowText, kScreenCentre, kScreenCentre);
}

}  // namespace airdrift::plugin
