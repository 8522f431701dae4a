// Windows virtual-key codes, the numbering of the key binding file: one row for each code the key
// table can hold, with the name a player reads for it and how a player sends it. The key table's
// line, the notes and the verdict all read the same row, so they cannot disagree about a code.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "input/key_state.h"
#include "input/taken_keys.h"

namespace airdrift::tools {

enum class KeyReach : std::uint8_t {
  kKeyboard,     // a key every usual keyboard has
  kNumberPad,    // a number pad key that sends this code only with Num Lock on
  kRareKey,      // a key few keyboards have (F13 and up, media, language and vendor keys)
  kSideOfShift,  // left or right Shift, Ctrl, Alt: the handler may be given the plain code
  kMouse,        // a mouse button: never comes through the keyboard handler
  kNoKey,        // no key sends it: reserved, unassigned, or out of the key table
};

struct KeyCodeRow {
  std::string_view name;  // as printed on the key (on US keyboards, where the layout matters)
  KeyReach reach = KeyReach::kNoKey;
  bool byLayout = false;    // punctuation keys: another character on many layouts
  bool gameUses = false;    // story mode takes it (input/taken_keys.h)
  bool numLockOff = false;  // sent by a number pad key only while Num Lock is off
  bool isNumLock = false;   // Num Lock itself: each press switches the pad's codes
};

namespace key_code_rows {

// Called only by a row that breaks the rule: not being constexpr, it stops the build there.
void EveryCodeAKeyOrMouseSendsHasAName();

consteval std::array<KeyCodeRow, plugin::kKeySlotCount> Build() {
  std::array<KeyCodeRow, plugin::kKeySlotCount> rows{};
  constexpr std::string_view kLettersAndDigits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (std::size_t i = 0; i < kLettersAndDigits.size(); ++i) {
    rows[static_cast<unsigned char>(kLettersAndDigits[i])] = {kLettersAndDigits.substr(i, 1),
                                                              KeyReach::kKeyboard};
  }
  constexpr std::array<std::string_view, 10> kPad = {"Num 0", "Num 1", "Num 2", "Num 3", "Num 4",
                                                     "Num 5", "Num 6", "Num 7", "Num 8", "Num 9"};
  for (std::size_t i = 0; i < kPad.size(); ++i) rows[0x60 + i] = {kPad[i], KeyReach::kNumberPad};
  constexpr std::array<std::string_view, 24> kF = {
      "F1",  "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",  "F9",  "F10", "F11", "F12",
      "F13", "F14", "F15", "F16", "F17", "F18", "F19", "F20", "F21", "F22", "F23", "F24"};
  constexpr std::size_t kUsualFKeys = 12;
  for (std::size_t i = 0; i < kF.size(); ++i) {
    rows[0x70 + i] = {kF[i], i < kUsualFKeys ? KeyReach::kKeyboard : KeyReach::kRareKey, false,
                      plugin::IsTakenKey(static_cast<std::int32_t>(0x70 + i))};
  }
  struct Named {
    std::uint8_t code;
    std::string_view name;
    KeyReach reach;
    bool byLayout = false;
  };
  // Keys that a keyboard's maker gives codes of its own to.
  constexpr std::string_view kVendorKey = "a vendor's own key";
  constexpr KeyReach kKey = KeyReach::kKeyboard;
  constexpr KeyReach kRare = KeyReach::kRareKey;
  constexpr Named kNamed[] = {
      {0x01, "left mouse button", KeyReach::kMouse},
      {0x02, "right mouse button", KeyReach::kMouse},
      {0x03, "Ctrl+Break", kKey},
      {0x04, "middle mouse button", KeyReach::kMouse},
      {0x05, "mouse side button 1", KeyReach::kMouse},
      {0x06, "mouse side button 2", KeyReach::kMouse},
      {0x08, "Backspace", kKey},
      {0x09, "Tab", kKey},
      {0x0C, "Num 5 with Num Lock off", kKey},
      {0x0D, "Enter", kKey},
      {0x10, "Shift", kKey},
      {0x11, "Ctrl", kKey},
      {0x12, "Alt", kKey},
      {0x13, "Pause", kKey},
      {0x14, "Caps Lock", kKey},
      {0x15, "Kana or Hangul", kRare},
      {0x16, "IME On", kRare},
      {0x17, "Junja", kRare},
      {0x18, "Final", kRare},
      {0x19, "Hanja or Kanji", kRare},
      {0x1A, "IME Off", kRare},
      {0x1B, "Esc", kKey},
      {0x1C, "Convert", kRare},
      {0x1D, "Nonconvert", kRare},
      {0x1E, "Accept", kRare},
      {0x1F, "Mode Change", kRare},
      {0x20, "Space", kKey},
      {0x21, "Page Up", kKey},
      {0x22, "Page Down", kKey},
      {0x23, "End", kKey},
      {0x24, "Home", kKey},
      {0x25, "Left", kKey},
      {0x26, "Up", kKey},
      {0x27, "Right", kKey},
      {0x28, "Down", kKey},
      {0x29, "Select", kRare},
      {0x2A, "Print", kRare},
      {0x2B, "Execute", kRare},
      {0x2C, "Print Screen", kKey},
      {0x2D, "Insert", kKey},
      {0x2E, "Delete", kKey},
      {0x2F, "Help", kRare},
      {0x5B, "Left Windows", kKey},
      {0x5C, "Right Windows", kKey},
      {0x5D, "Menu", kKey},
      {0x5F, "Sleep", kRare},
      {0x6A, "Num *", kKey},
      {0x6B, "Num +", kKey},
      {0x6C, "Num separator", kRare},
      {0x6D, "Num -", kKey},
      {0x6E, "Num .", KeyReach::kNumberPad},
      {0x6F, "Num /", kKey},
      {0x90, "Num Lock", kKey},
      {0x91, "Scroll Lock", kKey},
      {0xA0, "Left Shift", KeyReach::kSideOfShift},
      {0xA1, "Right Shift", KeyReach::kSideOfShift},
      {0xA2, "Left Ctrl", KeyReach::kSideOfShift},
      {0xA3, "Right Ctrl", KeyReach::kSideOfShift},
      {0xA4, "Left Alt", KeyReach::kSideOfShift},
      {0xA5, "Right Alt", KeyReach::kSideOfShift},
      {0xA6, "Browser Back", kRare},
      {0xA7, "Browser Forward", kRare},
      {0xA8, "Browser Refresh", kRare},
      {0xA9, "Browser Stop", kRare},
      {0xAA, "Browser Search", kRare},
      {0xAB, "Browser Favorites", kRare},
      {0xAC, "Browser Home", kRare},
      {0xAD, "Volume Mute", kRare},
      {0xAE, "Volume Down", kRare},
      {0xAF, "Volume Up", kRare},
      {0xB0, "Next Track", kRare},
      {0xB1, "Previous Track", kRare},
      {0xB2, "Stop Media", kRare},
      {0xB3, "Play/Pause", kRare},
      {0xB4, "Mail", kRare},
      {0xB5, "Select Media", kRare},
      {0xB6, "Launch App 1", kRare},
      {0xB7, "Launch App 2", kRare},
      {0xBA, ";", kKey, true},
      {0xBB, "=", kKey, true},
      {0xBC, ",", kKey, true},
      {0xBD, "-", kKey, true},
      {0xBE, ".", kKey, true},
      {0xBF, "/", kKey, true},
      {0xC0, "`", kKey, true},
      {0xDB, "[", kKey, true},
      {0xDC, "\\", kKey, true},
      {0xDD, "]", kKey, true},
      {0xDE, "'", kKey, true},
      {0xDF, "! on French keyboards", kRare},
      {0xE1, kVendorKey, kRare},
      {0xE2, "the key beside Left Shift on European keyboards", kKey},
      {0xE3, kVendorKey, kRare},
      {0xE4, kVendorKey, kRare},
      {0xE6, kVendorKey, kRare},
      {0xF6, "Attn", kRare},
      {0xF7, "CrSel", kRare},
      {0xF8, "ExSel", kRare},
      {0xF9, "Erase EOF", kRare},
      {0xFA, "Play", kRare},
      {0xFB, "Zoom", kRare},
      {0xFD, "PA1", kRare},
      {0xFE, "Clear", kRare},
  };
  for (const Named& named : kNamed) rows[named.code] = {named.name, named.reach, named.byLayout};
  rows[0x0C].numLockOff = true;
  rows[0x90].isNumLock = true;
  for (std::size_t code = 0x92; code <= 0x96; ++code) rows[code] = {kVendorKey, kRare};
  for (std::size_t code = 0xE9; code <= 0xF5; ++code) rows[code] = {kVendorKey, kRare};
  // The rest stay as made: reserved or unassigned in Windows' table (0xC1 to 0xDA among them, a
  // game controller's buttons), or codes that only programs send (0xE5, 0xE7).
  for (const KeyCodeRow& row : rows) {
    if (row.reach != KeyReach::kNoKey && row.name.empty()) EveryCodeAKeyOrMouseSendsHasAName();
  }
  return rows;
}

}  // namespace key_code_rows

inline constexpr std::array<KeyCodeRow, plugin::kKeySlotCount> kKeyCodes = key_code_rows::Build();

// The code's row; a code the key table cannot hold is never held, whatever sends it.
constexpr KeyCodeRow KeyCodeOf(std::int64_t code) {
  if (code < 0 || code >= static_cast<std::int64_t>(kKeyCodes.size())) return {};
  return kKeyCodes[static_cast<std::size_t>(code)];
}

constexpr KeyReach KeyReachOf(std::int64_t code) { return KeyCodeOf(code).reach; }

// The name a player reads for the code ("F9", "W", "Space", "left mouse button", "; on US
// keyboards, ..."); empty for a code no key or mouse sends.
inline std::string VirtualKeyName(std::int64_t code) {
  const KeyCodeRow row = KeyCodeOf(code);
  if (!row.byLayout) return std::string(row.name);
  return std::string(row.name) + " on US keyboards, another key on many layouts";
}

inline bool IsGameFunctionKey(std::int64_t code) { return KeyCodeOf(code).gameUses; }

}  // namespace airdrift::tools
