// Names of the common Windows virtual-key codes, the numbering the key binding file uses.
#pragma once

#include <cstdint>
#include <string>

namespace airdrift::tools {

// "F6", "W", "Space", ...; empty for a code without a common name.
inline std::string VirtualKeyName(std::int64_t code) {
  // Digits and capital letters use their own ASCII codes as key codes: 0x37 gives "7" and 0x57
  // gives "W".
  if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
  if (code >= 'A' && code <= 'Z') return std::string(1, static_cast<char>(code));
  // Keypad digits: 0x60 gives "Num 0" and 0x69 gives "Num 9".
  if (code >= 0x60 && code <= 0x69) return "Num " + std::to_string(code - 0x60);
  // Function keys: 0x70 gives "F1", and 0x87 gives 0x87-0x70+1 = 24, so "F24".
  if (code >= 0x70 && code <= 0x87) return "F" + std::to_string(code - 0x70 + 1);
  // The ranges above are tested first, and none of the cases below fall inside them.
  switch (code) {
    case 0x08:
      return "Backspace";
    case 0x09:
      return "Tab";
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
    case 0x2D:
      return "Insert";
    case 0x2E:
      return "Delete";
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
    // Left and right modifier codes get names of their own, apart from the plain Shift, Ctrl and
    // Alt above.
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
    // Each punctuation code is named by one character; the backslash is escaped in its literal.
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
    // Any other code, negatives and values above 0xFF included, gets an empty name. MeantCode's
    // comparison never matches an empty name against non-empty text.
    default:
      return "";
  }
}

}  // namespace airdrift::tools
