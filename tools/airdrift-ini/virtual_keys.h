// Windows virtual-key codes, the numbering of the key binding file: what each code is called and
// whether a keyboard sends it through the script hook's keyboard handler.
#pragma once

#include <cstdint>
#include <string>

#include "input/key_state.h"

namespace airdrift::tools {

enum class KeyReach : std::uint8_t {
  kKeyboard,     // a key every usual keyboard has
  kNumberPad,    // a number pad key that sends this code only with Num Lock on
  kRareKey,      // a key few keyboards have (F13 and up, language and vendor keys)
  kSideOfShift,  // left or right Shift, Ctrl, Alt: the handler may be given the plain code
  kMouse,        // a mouse button: never comes through the keyboard handler
  kNoKey,        // no key sends it: reserved, unassigned, or out of the key table
};

// "F9", "W", "Space", "left mouse button", ...; empty for a code without a common name.
inline std::string VirtualKeyName(std::int64_t code) {
  if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
  if (code >= 'A' && code <= 'Z') return std::string(1, static_cast<char>(code));
  if (code >= 0x60 && code <= 0x69) return "Num " + std::to_string(code - 0x60);
  if (code >= 0x70 && code <= 0x87) return "F" + std::to_string(code - 0x70 + 1);
  switch (code) {
    case 0x01:
      return "left mouse button";
    case 0x02:
      return "right mouse button";
    case 0x03:
      return "Ctrl+Break";
    case 0x04:
      return "middle mouse button";
    case 0x05:
      return "mouse side button 1";
    case 0x06:
      return "mouse side button 2";
    case 0x08:
      return "Backspace";
    case 0x09:
      return "Tab";
    case 0x0C:
      return "Num 5 with Num Lock off";
    case 0x0D:
      return "Enter";
    case 0x10:
      return "Shift";
    case 0x11:
      return "Ctrl";
    case 0x12:
      return "Alt";
    case 0x13:
      return "Pause";
    case 0x14:
      return "Caps Lock";
    case 0x1B:
      return "Esc";
    case 0x20:
      return "Space";
    case 0x21:
      return "Page Up";
    case 0x22:
      return "Page Down";
    case 0x23:
      return "End";
    case 0x24:
      return "Home";
    case 0x25:
      return "Left";
    case 0x26:
      return "Up";
    case 0x27:
      return "Right";
    case 0x28:
      return "Down";
    case 0x2C:
      return "Print Screen";
    case 0x2D:
      return "Insert";
    case 0x2E:
      return "Delete";
    case 0x5B:
      return "Left Windows";
    case 0x5C:
      return "Right Windows";
    case 0x5D:
      return "Menu";
    case 0x6A:
      return "Num *";
    case 0x6B:
      return "Num +";
    case 0x6D:
      return "Num -";
    case 0x6E:
      return "Num .";
    case 0x6F:
      return "Num /";
    case 0x90:
      return "Num Lock";
    case 0x91:
      return "Scroll Lock";
    case 0xA0:
      return "Left Shift";
    case 0xA1:
      return "Right Shift";
    case 0xA2:
      return "Left Ctrl";
    case 0xA3:
      return "Right Ctrl";
    case 0xA4:
      return "Left Alt";
    case 0xA5:
      return "Right Alt";
    case 0xBA:
      return ";";
    case 0xBB:
      return "=";
    case 0xBC:
      return ",";
    case 0xBD:
      return "-";
    case 0xBE:
      return ".";
    case 0xBF:
      return "/";
    case 0xC0:
      return "`";
    case 0xDB:
      return "[";
    case 0xDC:
      return "\\";
    case 0xDD:
      return "]";
    case 0xDE:
      return "'";
    case 0xE2:
      return "the key beside Left Shift on European keyboards";
    default:
      return "";
  }
}

// Codes below kKeySlotCount fit the key table; any other code is never held, whatever sends it.
inline KeyReach KeyReachOf(std::int64_t code) {
  if (code <= 0 || code >= plugin::kKeySlotCount) return KeyReach::kNoKey;
  if (code == 0x01 || code == 0x02 || (code >= 0x04 && code <= 0x06)) return KeyReach::kMouse;
  if ((code >= 0x60 && code <= 0x69) || code == 0x6E) return KeyReach::kNumberPad;
  if (code >= 0xA0 && code <= 0xA5) return KeyReach::kSideOfShift;
  // Reserved or unassigned in Windows' table, or (0xC3 to 0xDA) a game controller's buttons.
  if (code == 0x07 || code == 0x0A || code == 0x0B || code == 0x0E || code == 0x0F ||
      (code >= 0x3A && code <= 0x40) || code == 0x5E || (code >= 0x88 && code <= 0x8F) ||
      (code >= 0x97 && code <= 0x9F) || code == 0xB8 || code == 0xB9 ||
      (code >= 0xC1 && code <= 0xDA) || code == 0xE0 || code == 0xE7 || code == 0xE8 ||
      code == 0xFC) {
    return KeyReach::kNoKey;
  }
  // Language-input keys, Select/Print/Execute/Help, Sleep, the number pad's separator, F13 to
  // F24, vendor keys and the old terminal keys at the top of the table.
  if ((code >= 0x15 && code <= 0x1A) || (code >= 0x1C && code <= 0x1F) ||
      (code >= 0x29 && code <= 0x2B) || code == 0x2F || code == 0x5F || code == 0x6C ||
      (code >= 0x7C && code <= 0x87) || (code >= 0x92 && code <= 0x96) || code == 0xE1 ||
      (code >= 0xE3 && code <= 0xE6) || code >= 0xE9) {
    return KeyReach::kRareKey;
  }
  return KeyReach::kKeyboard;
}

// F1 to F8, which story mode and the script hook's sample trainer already use.
inline bool IsGameFunctionKey(std::int64_t code) { return code >= 0x70 && code <= 0x77; }

}  // namespace airdrift::tools
