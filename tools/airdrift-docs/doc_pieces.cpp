/*
 * Builds each generated piece of the docs as text from the plug-in's tables and constants: the key
 * table plugin::kKeys, the taken-key runs, the role effects from EffectOf, the on-screen messages
 * and timings, and the key code table with its names and reach. Small helpers pick rows (the
 * toggle, the flight rows, the rows stepping one value) and turn values into words; the piece
 * functions join these with Wrap, JoinAnd, Decimal, Duration and PadTo into guide sections, the
 * shipped key file, README parts and a release checklist. MakePieces builds every piece once under
 * its name, then runs CheckLayoutTable, whose problems travel beside the text for the caller to
 * report.
 */
#include "tools/airdrift-docs/doc_pieces.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "flight/flight_controller.h"
#include "flight/key_roles.h"
#include "flight/vehicle_natives.h"
#include "input/key_bindings.h"
#include "input/key_state.h"
#include "input/key_table.h"
#include "input/taken_keys.h"
#include "message/message_texts.h"
#include "message/on_screen_message.h"
#include "tools/airdrift-docs/plain_text.h"
#include "tools/airdrift-ini/virtual_keys.h"

namespace airdrift::docs {
namespace {

using plugin::FlightValue;
using plugin::KeyEntry;
using plugin::KeyRole;
using tools::KeyReach;

// A code is named by its entry in the key code table, through tools::KeyCodeOf.
std::string CodeName(std::int32_t code) { return std::string(tools::KeyCodeOf(code).name); }

const KeyEntry& Toggle() {
  // The first toggle row in table order wins if there are several.
  for (const KeyEntry& row : plugin::kKeys) {
    if (row.role == KeyRole::kToggle) return row;
  }
  return plugin::kKeys.front();  // the table's rules make a toggle row required
}
std::string ToggleName() { return CodeName(Toggle().shippedCode); }

// Every row but the toggle, in table order, as pointers into plugin::kKeys; most pieces count,
// list and word the flight keys from this.
std::vector<const KeyEntry*> FlightRows() {
  std::vector<const KeyEntry*> rows;
  for (const KeyEntry& row : plugin::kKeys) {
    if (row.role != KeyRole::kToggle) rows.push_back(&row);
  }
  return rows;
}

// Decides whether the Num Lock notes and the Num Lock checklist step appear: a row counts when the
// key code table reaches its shipped code through the number pad.
bool OnPad(const KeyEntry& row) {
  return tools::KeyReachOf(row.shippedCode) == KeyReach::kNumberPad;
}
bool AnyOnPad() {
  for (const KeyEntry& row : plugin::kKeys) {
    if (OnPad(row)) return true;
  }
  return false;
}
// Also true for an empty list of flight rows; FlightKeysPhrase and the key file then use the
// number pad wording.
bool AllFlightKeysOnPad() {
  for (const KeyEntry* row : FlightRows()) {
    if (!OnPad(*row)) return false;
  }
  return true;
}

// Only an ASCII lowercase first letter is raised, so "stop" gives "Stop" and a text starting with
// anything else comes back as it went in.
std::string Capital(std::string text) {
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

std::string Quoted(const char* text) { return "\"" + std::string(text) + "\""; }

// Each run of keys story mode takes, with what takes it: "F1 to F3 (replay recorder), F4 (sample
// trainer) and F5 to F8 (switching characters)".
std::string TakenKeysWords() {
  std::vector<std::string> runs;
  for (const plugin::TakenKeys& taken : plugin::kTakenKeys) {
    std::string keys = CodeName(taken.first);
    // A one-key run shows just its name, a longer one its first and last names, e.g. "F1 to F3".
    if (taken.last != taken.first) keys += " to " + CodeName(taken.last);
    runs.push_back(keys + " (" + std::string(taken.use) + ")");
  }
  return JoinAnd(runs);
}
std::string StoryModeTakes() {
  return "in story mode the game and the script hook already take " + TakenKeysWords();
}
// The guide and the key file pick their wording from this, so moving the shipped toggle into a
// taken run changes their advice with no edit to the text.
bool ToggleIsTaken() { return plugin::IsTakenKey(Toggle().shippedCode); }

std::string ValueWords(FlightValue value) {
  switch (value) {
    case FlightValue::kSpeed:
      return "the speed";
    case FlightValue::kYaw:
      return "the heading";
    case FlightValue::kPitch:
      return "the nose's tilt";
    case FlightValue::kNone:
      break;
  }
  // Reached for kNone and for any value the switch does not name.
  return "nothing";
}
// The same, as short as a table's column needs.
std::string ShortWords(FlightValue value) {
  switch (value) {
    case FlightValue::kSpeed:
      return "speed";
    case FlightValue::kYaw:
      return "turn";
    case FlightValue::kPitch:
      return "pitch";
    case FlightValue::kNone:
      break;
  }
  // Reached for kNone and for any value the switch does not name.
  return "nothing";
}
// Every FlightValue but kNone: a new one goes here, and in the two switches above.
constexpr FlightValue kStepped[] = {FlightValue::kSpeed, FlightValue::kYaw, FlightValue::kPitch};

// What one step of `effect` does: "speed +2", "3 degrees".
std::string StepWords(const plugin::RoleEffect& effect) {
  // Speed keeps its sign, with "+" added for a positive step (2 gives "speed +2", -2 gives "speed
  // -2"); yaw and pitch drop the sign, so 3 and -3 both give "3 degrees" and the way is left to
  // the key's job text.
  if (effect.steps == FlightValue::kSpeed) {
    return std::string("speed ") + (effect.step > 0 ? "+" : "") + Decimal(effect.step);
  }
  return Decimal(std::abs(effect.step)) + " degrees";
}

// True when the stop role pins `value`, per plugin::kStoppedValues.
bool Stopped(FlightValue value) {
  for (const FlightValue stopped : plugin::kStoppedValues) {
    if (stopped == value) return true;
  }
  return false;
}
// The stepped values, in kStepped order, that the stop pins (true) or leaves alone (false); these
// feed the "stay at" and "still work" wording.
std::vector<std::string> ValuesWhere(bool stopped) {
  std::vector<std::string> words;
  for (const FlightValue value : kStepped) {
    if (Stopped(value) == stopped) words.push_back(ValueWords(value));
  }
  return words;
}

// Keeps kStoppedValues' own order, while ValuesWhere follows kStepped.
std::vector<std::string> StoppedShortWords() {
  std::vector<std::string> words;
  for (const FlightValue value : plugin::kStoppedValues) words.push_back(ShortWords(value));
  return words;
}

// Three forms, one per kind of role: the toggle gives its job alone; a stopping role gives "job: "
// with the stopped values and kStopValue; any other role gives "job, " and one step, e.g. "job,
// speed +2 a frame" for a speed step of 2.
std::string WhatItDoes(const KeyEntry& row) {
  const plugin::RoleEffect effect = plugin::EffectOf(row.role);
  const std::string job(row.job);
  if (row.role == KeyRole::kToggle) return job;
  if (effect.stops)
    return job + ": " + JoinAnd(StoppedShortWords()) + " " + Decimal(plugin::kStopValue);
  return job + ", " + StepWords(effect) + " a frame";
}

std::vector<std::string> Jobs(const std::vector<const KeyEntry*>& rows) {
  std::vector<std::string> jobs;
  for (const KeyEntry* row : rows) jobs.emplace_back(row->job);
  return jobs;
}

// The flight keys that step `value`, in table order.
std::vector<const KeyEntry*> RowsStepping(FlightValue value) {
  std::vector<const KeyEntry*> rows;
  for (const KeyEntry* row : FlightRows()) {
    if (plugin::EffectOf(row->role).steps == value) rows.push_back(row);
  }
  return rows;
}

// Null when no row has `role`; GuideFlying and ChecklistSteps test for that before using the row.
const KeyEntry* FirstWithRole(KeyRole role) {
  for (const KeyEntry& row : plugin::kKeys) {
    if (row.role == role) return &row;
  }
  return nullptr;
}

// NumberWord of the flight row count, with the number pad wording only when every flight key ships
// on the pad.
std::string FlightKeysPhrase() {
  return NumberWord(FlightRows().size()) +
         (AllFlightKeysOnPad() ? " keys on the number pad" : " more keys");
}

// ---- the player's guide ----

std::string GuideWhatItDoes() {
  const std::string toggle = ToggleName();
  // The toggle name appears twice here, for switching on and for handing the vehicle back.
  return Wrap(
      "Airdrift_MK is a script plug-in for the game's story mode. Sit in a vehicle, press " +
          toggle + ", and the vehicle flies: " + FlightKeysPhrase() + " then take care of " +
          JoinAnd(Jobs(FlightRows())) + ". Press " + toggle +
          " again to hand the vehicle back to the game. Each switch shows " +
          Quoted(plugin::kEnableMessage) + " or " + Quoted(plugin::kDisableMessage) +
          " on screen for " + Duration(plugin::kMessageLiveMs) + ".",
      kWidth);
}

std::string NumLockSentence() {
  return "The number pad keys work only while Num Lock is on: with Num Lock off the number pad "
         "sends the arrow, Home, End and Page keys instead, and these keys do nothing.";
}

std::string GuideControls() {
  // The Num Lock sentence is added only when some key, toggle included, ships on the number pad.
  std::string out = Wrap(std::string("As shipped (") + plugin::kKeyBindingFileName + ")." +
                             (AnyOnPad() ? " " + NumLockSentence() : ""),
                         kWidth);
  // Columns of 17, 8 and 7 characters under a four-space indent; the header and each row must use
  // the same widths to line up.
  out += "\n    " + PadTo("Setting", 17) + PadTo("Key", 8) + PadTo("Code", 7) + "What it does\n";
  for (const KeyEntry& row : plugin::kKeys) {
    out += "    " + PadTo(row.name, 17) + PadTo(CodeName(row.shippedCode), 8) +
           PadTo(std::to_string(row.shippedCode), 7) + WhatItDoes(row) + "\n";
  }
  const std::string toggle = ToggleName();
  // One of two endings: a taken toggle gets a warning and a pointer to choosing another key, a
  // free one is named as free.
  std::string why =
      "Why these keys: " + StoryModeTakes() +
      (ToggleIsTaken() ? "; the toggle, " + toggle + ", is one of them: choose another (see 5)."
                       : ", and " + toggle + " is free.");
  // The number pad notes only hold when every flight key is on the pad, so they are left out
  // otherwise.
  if (AllFlightKeysOnPad()) {
    why +=
        " The number pad is free while you drive. The game does use the number pad to steer "
        "aircraft, so in a plane or helicopter the game steers with these keys too; choose other "
        "keys (see 5) if that bothers you.";
  }
  out += "\n" + Wrap(why, kWidth);
  out += "\n" + Wrap(
                    "Flight mode switches off by itself when you leave the vehicle. Each time it "
                    "starts, the speed starts at " +
                        Decimal(plugin::kEntrySpeed) + " again. Tap " + toggle +
                        " rather than holding it down: the plug-in waits " +
                        Duration(plugin::kSwitchWaitMs) +
                        " after a switch, and a toggle key still held after that switches again.",
                    kWidth);
  return out;
}

// A hanging bullet: "- " before the first line and two spaces before the rest, so wrapped lines
// sit under the text.
std::string Bullet(const std::string& text) { return Wrap(text, kWidth, "- ", "  "); }

// One clause per stepped value that some flight key steps, in kStepped order; the first such row's
// step stands for all of them, speed as a bare size and yaw or pitch through StepWords, so a speed
// step of -2 reads "by 2".
std::string GuideFlying() {
  std::vector<std::string> steps;
  for (const FlightValue value : kStepped) {
    const std::vector<const KeyEntry*> rows = RowsStepping(value);
    // A value that no key steps gets no clause at all.
    if (rows.empty()) continue;
    steps.push_back(JoinAnd(Jobs(rows)) + " change " + ValueWords(value) + " by " +
                    (value == FlightValue::kSpeed
                         ? Decimal(std::abs(plugin::EffectOf(rows.front()->role).step))
                         : StepWords(plugin::EffectOf(rows.front()->role))) +
                    " each frame");
  }
  std::string joined;
  // Clauses are separated by "; ", the first without a separator.
  for (const std::string& step : steps) joined += (joined.empty() ? "" : "; ") + step;
  std::string out = Bullet("Every key acts once per frame, by a fixed step: " + joined +
                           ". So the higher your frame rate, the faster everything "
                           "happens: at 120 frames a second the vehicle turns twice as fast as "
                           "at 60.");
  out += Bullet("The vehicle is kept level from side to side: every frame its roll is set to " +
                Decimal(plugin::kLevelRoll) + ".");
  std::string together = "Keys held together add up, so opposite keys cancel out.";
  // The stop sentence appears only when a kStop row exists; if the stop pins every stepped value,
  // the sentence ends after "whatever else is held" with no "still work" part.
  if (const KeyEntry* stop = FirstWithRole(KeyRole::kStop)) {
    together += " " + Capital(std::string(stop->job)) + " wins: while its key is held, " +
                JoinAnd(ValuesWhere(true)) + " stay at " + Decimal(plugin::kStopValue) +
                ", whatever else is held";
    const std::vector<std::string> free = ValuesWhere(false);
    together += free.empty() ? "." : "; the keys for " + JoinAnd(free) + " still work.";
  }
  out += Bullet(together);
  out += Bullet(
      "If the game loses the keyboard while you hold a key (you alt-tab away, or a window pops "
      "up), the game never hears the key come up, and the plug-in treats it as held for up to " +
      Duration(plugin::kKeyHoldMs) + ". Press and release the key once to stop it at once.");
  return out;
}

// The keys whose code differs by keyboard layout, by where they sit, with the character and the
// code on three common layouts (Windows' US, German and French layouts). The US column is held to
// the key code table's names.
struct LayoutKey {
  // The key's position as words, shown in the table's first column.
  const char* where;
  const char* us;  // the character, "" where US keyboards have no such key
  // Each code is the Windows key code the key sends on that layout; CheckLayoutTable holds the US
  // character and code against the key code table.
  std::int32_t usCode;
  const char* german;
  std::int32_t germanCode;
  const char* french;
  std::int32_t frenchCode;
};
// Characters outside ASCII are written as byte escapes; the one empty US character marks the key
// US keyboards lack, shown as "-".
constexpr LayoutKey kLayoutKeys[] = {
    {"left of 1, below Esc", "`", 192, "^", 220, "\xC2\xB2", 222},
    {"right of 0", "-", 189, "\xC3\x9F", 219, ")", 219},
    {"2nd right of 0", "=", 187, "\xC2\xB4", 221, "=", 187},
    {"right of P", "[", 219, "\xC3\xBC", 186, "^", 221},
    {"2nd right of P", "]", 221, "+", 187, "$", 186},
    {"right of L", ";", 186, "\xC3\xB6", 192, "M", 77},
    {"2nd right of L", "'", 222, "\xC3\xA4", 222, "\xC3\xB9", 192},
    {"next to Enter", "\\", 220, "#", 191, "*", 220},
    {"right of Left Shift", "", 226, "<", 226, "<", 226},
    {"4th left of Right Shift", "M", 77, "M", 77, ",", 188},
    {"3rd left of Right Shift", ",", 188, ",", 188, ";", 190},
    {"2nd left of Right Shift", ".", 190, ".", 190, ":", 191},
    {"left of Right Shift", "/", 191, "-", 189, "!", 223},
};

// Windows gives digit and capital letter keys the codes of their ASCII characters, so the
// character ranges test codes directly.
bool IsLetterOrDigit(std::size_t code) {
  return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z');
}

// A code the layout table shows; letters and digits are listed with their own.
bool InLayoutTable(std::size_t code) {
  // Letters and digits found here, such as 77 for M, are still left to the letters group.
  if (IsLetterOrDigit(code)) return false;
  for (const LayoutKey& key : kLayoutKeys) {
    for (const std::int32_t each : {key.usCode, key.germanCode, key.frenchCode}) {
      if (static_cast<std::size_t>(each) == code) return true;
    }
  }
  return false;
}

// One entry of a code list: a name and its code, or the run of codes that share the name.
struct CodeEntry {
  std::string name;
  std::string codes;
};

// Entries in columns; an entry too wide for a column gets a line of its own, after the others.
std::string InColumns(const std::vector<CodeEntry>& entries) {
  // Fixed layout: a 4-space indent before the first entry, a 3-space gap between entries, names up
  // to 17 columns and codes up to 3 characters.
  constexpr std::size_t kIndent = 4;
  constexpr std::size_t kGap = 3;
  constexpr std::size_t kWidestName = 17;
  constexpr std::size_t kCodeWidth = 3;
  const auto wideEntry = [](const CodeEntry& entry) {
    return Columns(entry.name) > kWidestName || entry.codes.size() > kCodeWidth;
  };
  std::size_t nameWidth = 0;
  for (const CodeEntry& entry : entries) {
    // The name column is as wide as the widest name among the entries that fit it; wide entries do
    // not widen it.
    if (!wideEntry(entry) && Columns(entry.name) > nameWidth) nameWidth = Columns(entry.name);
  }
  const std::size_t codeWidth = kCodeWidth;
  const std::size_t entryWidth = nameWidth + 1 + codeWidth;
  // The first entry takes the indent and each later one a gap ahead of it, so n entries take 4 +
  // n*entryWidth + 3*(n-1) columns, kept within kWidth - 1. E.g. with kWidth 80 and a name width
  // of 10, entryWidth is 14 and perLine (80-1-4+3)/17 = 4, taking 69 columns; a fifth would take
  // 86.
  const std::size_t perLine = (kWidth - 1 - kIndent + kGap) / (entryWidth + kGap);
  std::string out;
  std::string line;
  std::size_t onLine = 0;
  std::vector<const CodeEntry*> wide;
  for (const CodeEntry& entry : entries) {
    if (wideEntry(entry)) {
      wide.push_back(&entry);
      continue;
    }
    // Right-aligns the codes in three characters: "7" becomes "  7"; the padding cannot go
    // negative, since wide entries were set aside above.
    std::string codes(codeWidth - entry.codes.size(), ' ');
    codes += entry.codes;
    line += (onLine == 0 ? std::string(kIndent, ' ') : std::string(kGap, ' ')) +
            PadTo(entry.name, nameWidth) + " " + codes;
    if (++onLine == perLine) {
      out += line + "\n";
      line.clear();
      onLine = 0;
    }
  }
  // Ends a part-filled last line.
  if (onLine > 0) out += line + "\n";
  // Each wide entry, such as a run "146 to 150", gets its own line after the columns, with its
  // name and codes two spaces apart.
  for (const CodeEntry* entry : wide) {
    out += std::string(kIndent, ' ') + entry->name + "  " + entry->codes + "\n";
  }
  return out;
}

// The codes a group holds, in order, those of one name in a run said once ("146 to 150").
template <typename InGroup>
std::vector<CodeEntry> EntriesWhere(InGroup inGroup) {
  std::vector<CodeEntry> entries;
  // Codes run from 0 up through the key code table, so entries come out in code order.
  for (std::size_t code = 0; code < tools::kKeyCodes.size(); ++code) {
    if (!inGroup(code)) continue;
    const std::string name(tools::kKeyCodes[code].name);
    std::size_t last = code;
    // Extends the run over following codes that are in the group and share the name.
    while (last + 1 < tools::kKeyCodes.size() && inGroup(last + 1) &&
           tools::kKeyCodes[last + 1].name == tools::kKeyCodes[code].name) {
      ++last;
    }
    std::string codes = std::to_string(code);
    // Two codes read "146, 147", three or more "146 to 148".
    if (last > code) codes += (last == code + 1 ? ", " : " to ") + std::to_string(last);
    // Jumps past the run; the loop's increment then moves to the code after it.
    code = last;
    // A name that comes back later in the group (a vendor's keys) is said once, with all its codes.
    bool seen = false;
    // Folds the codes into the earlier entry, which keeps its place from the name's first
    // appearance.
    for (CodeEntry& entry : entries) {
      if (entry.name == name) {
        entry.codes += ", " + codes;
        seen = true;
      }
    }
    if (!seen) entries.push_back({name, codes});
  }
  return entries;
}

KeyReach ReachOf(std::size_t code) { return tools::kKeyCodes[code].reach; }
// Any name starting with F and a digit 1 to 9 matches this name test; the function key group adds
// the keyboard reach test too.
bool IsFunctionKey(std::size_t code) {
  const std::string_view name = tools::kKeyCodes[code].name;
  return name.size() >= 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9';
}

// A cell is the character and its code padded to 10 columns, or "-" where the character is empty.
std::string LayoutTable() {
  std::string out =
      "    " + PadTo("Where the key sits", 28) + PadTo("US", 10) + PadTo("German", 10) + "French\n";
  const auto cell = [](const char* character, std::int32_t code) {
    return PadTo(*character == '\0' ? std::string("-") : character + (" " + std::to_string(code)),
                 10);
  };
  for (const LayoutKey& key : kLayoutKeys) {
    std::string line = "    " + PadTo(key.where, 28) + cell(key.us, key.usCode) +
                       cell(key.german, key.germanCode) + cell(key.french, key.frenchCode);
    // Removes trailing padding, which the last cell always leaves.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  return out;
}

// Groups come out in a fixed order, each built by EntriesWhere with its own filter over reach and
// name; codes of layout keys are shown in the layout table instead of "Other keys" and the rare
// keys.
std::string GuideKeyCodes() {
  std::vector<std::string> mouse;
  // Mouse codes are listed only to say they do not work, not as a group.
  for (std::size_t code = 0; code < tools::kKeyCodes.size(); ++code) {
    if (ReachOf(code) == KeyReach::kMouse) mouse.push_back(std::to_string(code));
  }
  std::string out = Wrap(
      "Every key sends Windows a code, which is what a setting holds. These are all the codes a "
      "keyboard sends. The plug-in hears only the keyboard: mouse buttons (codes " +
          JoinAnd(mouse) + ") do not work, and neither does a code not listed here.",
      kWidth);
  const auto group = [&out](const std::string& title, const std::vector<CodeEntry>& entries) {
    out += "\n" + Wrap(title, kWidth) + InColumns(entries);
  };
  group("Letters, and the digits above them:",
        EntriesWhere([](std::size_t code) { return IsLetterOrDigit(code); }));
  group("Function keys. " + Capital(StoryModeTakes()) + ":", EntriesWhere([](std::size_t code) {
          return ReachOf(code) == KeyReach::kKeyboard && IsFunctionKey(code);
        }));
  group(
      "The number pad, with Num Lock on (with it off, these keys send the codes of the arrow, "
      "Home, End, Page, Insert and Delete keys instead, and Num 5 one of its own, all listed "
      "below):",
      EntriesWhere([](std::size_t code) { return ReachOf(code) == KeyReach::kNumberPad; }));
  group("Other keys:", EntriesWhere([](std::size_t code) {
          return ReachOf(code) == KeyReach::kKeyboard && !IsLetterOrDigit(code) &&
                 !IsFunctionKey(code) && !InLayoutTable(code);
        }));
  // 0x10, 0x11 and 0x12 are the Windows key codes of plain Shift, Ctrl and Alt, printed in
  // decimal.
  group("Left and right Shift, Ctrl and Alt (these may reach the plug-in as plain Shift " +
            std::to_string(0x10) + ", Ctrl " + std::to_string(0x11) + " and Alt " +
            std::to_string(0x12) + ": use those):",
        EntriesWhere([](std::size_t code) { return ReachOf(code) == KeyReach::kSideOfShift; }));
  out += "\n" +
         Wrap(
             "Keys that differ by layout, by where they sit, with the character and the "
             "code on US, German and French keyboards (on other layouts, find the key by "
             "where it sits):",
             kWidth) +
         LayoutTable();
  group("Keys few keyboards have:", EntriesWhere([](std::size_t code) {
          return ReachOf(code) == KeyReach::kRareKey && !InLayoutTable(code);
        }));
  return out;
}

// ---- the shipped key file: notes that hold no key name, then one line for each key ----

std::string KeyFile() {
  // The header and notes hold no setting name, so the plug-in skips them as the notes themselves
  // say.
  std::string out = "Airdrift_MK key settings\n\n";
  out += Wrap(
      "Each setting below is a name, a colon and the decimal code of a Windows key. The plug-in "
      "reads this file on every frame while the game runs, so a change works at once. These "
      "note lines do nothing because they hold no setting name. There are no comments in this "
      "file, so to switch a setting off delete its whole line. A deleted line's key still works "
      "until flight mode is next switched on (for the toggle, until you load a save or restart "
      "the game).",
      kWidth);
  const std::string toggle = ToggleName();
  // A taken toggle is flagged as taken; a free one is explained by the taken-key runs, which it
  // avoids.
  std::string why = "The toggle is " + toggle +
                    (ToggleIsTaken() ? ", which story mode already takes."
                                     : " because " + StoryModeTakes() + ".");
  if (AllFlightKeysOnPad()) {
    why += " The flight keys are on the number pad, which the game leaves free while you drive.";
  }
  if (AnyOnPad()) why += " The number pad keys work only while Num Lock is on.";
  why += " Airdrift_MK-README.txt lists the codes of every key.";
  out += "\n" + Wrap(why, kWidth) + "\n";
  // One "name: code" line for each row, toggle included, in table order, with the decimal shipped
  // code.
  for (const KeyEntry& row : plugin::kKeys) {
    out += std::string(row.name) + ": " + std::to_string(row.shippedCode) + "\n";
  }
  return out;
}

// ---- README.md and the release checklist ----

std::string ReadmeSummary() {
  // Wrapped to 100 columns rather than kWidth.
  return Wrap(
      "Airdrift_MK is a script plug-in for a Windows game: a DLL (`Airdrift_MK.asi`) that "
      "the game loads beside its script hook, `ScriptHookV.dll`. A toggle key (" +
          ToggleName() + " as shipped) switches flight mode on and off, " +
          Duration(plugin::kSwitchWaitMs) +
          " after it is seen, with a message on screen "
          "for " +
          Duration(plugin::kMessageLiveMs) + "; " + NumberWord(FlightRows().size()) +
          " more keys then take care of " + JoinAnd(Jobs(FlightRows())) +
          ", every frame. The key codes come from `" + plugin::kKeyBindingFileName +
          "` in the game's folder, read afresh every frame, so edits take effect while the "
          "game runs.",
      100);
}

// For a developer: the same facts, with the constants that hold them.
std::string HowItBehaves() {
  std::string steps;
  // One entry per flight key, each in backticks, e.g. "`Name` speed +2" for a speed step of 2, or
  // for a stopping role the stopped values with "to" and kStopValue.
  for (const KeyEntry* row : FlightRows()) {
    const plugin::RoleEffect effect = plugin::EffectOf(row->role);
    steps += (steps.empty() ? "" : ", ") + std::string("`") + std::string(row->name) + "` " +
             (effect.stops ? JoinAnd(StoppedShortWords()) + " to " + Decimal(plugin::kStopValue)
                           : ShortWords(effect.steps) + " " + (effect.step > 0 ? "+" : "") +
                                 Decimal(effect.step));
  }
  // Names the constants and header beside each fact so a developer can find where each one is
  // held.
  std::string out = Bullet(
      "The toggle key (`" + std::string(Toggle().name) + "`) switches flight mode " +
      Duration(plugin::kSwitchWaitMs) +
      " (`kSwitchWaitMs`) after it is seen, and says so on "
      "screen for " +
      Duration(plugin::kMessageLiveMs) + " (`kMessageLiveMs`): " + Quoted(plugin::kEnableMessage) +
      " or " + Quoted(plugin::kDisableMessage) +
      " (`message/message_texts.h`). Leaving the vehicle ends flight mode at once.");
  out += Bullet(
      "In flight mode, every frame, each held key steps its value (`EffectOf` in "
      "`plugin/flight/key_roles.h`, from a speed of " +
      Decimal(plugin::kEntrySpeed) + " at each start): " + steps +
      "; the stop is applied after the steps. The "
      "vehicle's orientation is written back with roll " +
      Decimal(plugin::kLevelRoll) + ", and its speed set.");
  out += Bullet("A key counts as held for " + Duration(plugin::kKeyHoldMs) +
                " (`kKeyHoldMs`) after its last press event unless a release came since, also "
                "across the wrap of the system's 32-bit millisecond counter; a key that never "
                "had an event is not held.");
  return out;
}

// Key names of the rows' shipped codes, in row order, joined by JoinAnd.
std::string Names(const std::vector<const KeyEntry*>& rows) {
  std::vector<std::string> names;
  for (const KeyEntry* row : rows) names.push_back(CodeName(row->shippedCode));
  return JoinAnd(names);
}

// The steps a tester takes in the game, each with what must be seen and the scenario that shows
// the same in the simulated game.
std::string ChecklistSteps() {
  const std::string toggle = ToggleName();
  const std::string on = Quoted(plugin::kEnableMessage);
  const std::string off = Quoted(plugin::kDisableMessage);
  const std::string wait = Duration(plugin::kSwitchWaitMs);
  const std::string held = Duration(plugin::kKeyHoldMs);
  // Flight keys gathered value by value in kStepped order, so the order the tester presses them
  // matches the order of their jobs in step 3.
  std::vector<const KeyEntry*> steppers;
  std::vector<std::string> pairs;
  for (const FlightValue value : kStepped) {
    const std::vector<const KeyEntry*> rows = RowsStepping(value);
    steppers.insert(steppers.end(), rows.begin(), rows.end());
    // Only a value stepped by exactly two keys forms a pair for the opposite-keys step.
    if (rows.size() == 2) pairs.push_back(Names(rows));
  }
  const KeyEntry* stop = FirstWithRole(KeyRole::kStop);
  const KeyEntry* faster = FirstWithRole(KeyRole::kSpeedUp);
  const KeyEntry* turn = FirstWithRole(KeyRole::kYawLeft);
  const KeyEntry* nose = FirstWithRole(KeyRole::kNoseUp);
  // Without all four roles the steps below cannot name their keys, so the piece is empty.
  if (stop == nullptr || faster == nullptr || turn == nullptr || nose == nullptr) return "";
  const std::string fasterKey = CodeName(faster->shippedCode);
  // 'W' is the Windows key code of the W key, which the file edit step moves the speed-up setting
  // to.
  constexpr std::int32_t kEditedCode = 'W';
  const std::string edited = std::string(faster->name) + ": " + std::to_string(kEditedCode);
  struct Step {
    std::string what;
    std::string seen;
    std::string scenarios;
  };
  // Later steps refer to "step 1" by number, so the toggle test must stay first.
  std::vector<Step> steps = {
      {"Sit in a car. Tap " + toggle + ". Tap " + toggle + " again once the message has gone.",
       "About " + wait + " after each tap: " + on + ", then " + off + ", each for about " +
           Duration(plugin::kMessageLiveMs) +
           ". The car flies between the two and is the game's again after.",
       "`demo.scenario`"},
      {"Hold " + toggle + " down for " + Duration(10 * plugin::kSwitchWaitMs) + ".",
       "Flight mode switches on and off again every " + wait +
           " or so, each time with its message.",
       "`held-toggle.scenario`"},
      {"In flight mode, hold each of these keys in turn: " + Names(steppers) + ".",
       Capital(JoinAnd(Jobs(steppers))) + ", in that order. The car stays level from side to side.",
       "`demo.scenario`"},
      {"Fly fast, then press " + CodeName(stop->shippedCode) + ", alone and together with " +
           fasterKey + ", " + CodeName(nose->shippedCode) + " and " + CodeName(turn->shippedCode) +
           ".",
       Capital(JoinAnd(ValuesWhere(true))) + " stay at " + Decimal(plugin::kStopValue) +
           " while it is held, whatever else is held; " + CodeName(turn->shippedCode) +
           " still turns.",
       "`hand-brake.scenario`"},
      {"Hold each pair together: " +
           [&pairs] {
             std::string text;
             for (std::size_t i = 0; i < pairs.size(); ++i)
               text += (i > 0 ? "; then " : "") + pairs[i];
             return text;
           }() +
           ".",
       "Each pair cancels: nothing changes while both are held.", "`opposite-keys.scenario`"},
      {"In flight mode, get out of the car. Get back in.",
       off + " at once, without the " + wait +
           " wait. Back in the car, flight mode stays off until " + toggle + ".",
       "`leave-vehicle.scenario`, `second-question.scenario`"},
      {"On foot, tap " + toggle + ".",
       on + " is replaced at once by " + off + "; nothing else happens.",
       "`toggle-on-foot.scenario`"},
      {"In flight mode, edit `" + std::string(plugin::kKeyBindingFileName) +
           "` with Notepad and save: change `" + std::string(faster->name) + ": " +
           std::to_string(faster->shippedCode) + "` to `" + edited + "` (" + CodeName(kEditedCode) +
           "). Then delete the `" + std::string(faster->name) +
           "` line and save. Then switch flight mode off and on.",
       CodeName(kEditedCode) + " speeds up from the next frame; " + fasterKey +
           " no longer does. After the line is deleted " + CodeName(kEditedCode) +
           " still speeds up until flight mode is switched on again; after that nothing does.",
       "`file-edits.scenario`"},
  };
  // Added only when some key ships on the number pad; it shifts the numbers of the steps after it,
  // but not step 1.
  if (AnyOnPad()) {
    steps.push_back({"Switch Num Lock off, then press the number pad keys in flight mode.",
                     "Nothing from them (the pad sends arrow and page keys); with Num Lock on "
                     "again they work.",
                     "`num-lock-off.scenario` (the codes the pad sends with Num Lock off)"});
  }
  // Coming back after twice kKeyHoldMs makes sure the hold has run out before the tester looks.
  steps.push_back({"In flight mode, hold " + fasterKey +
                       " and press Alt+Tab; let go of it while the game is in the background; "
                       "come back after " +
                       Duration(2 * plugin::kKeyHoldMs) + ".",
                   "The car speeds up for up to " + held +
                       " after the switch away, then stops speeding up. Pressing and releasing " +
                       fasterKey + " ends it at once.",
                   "`held-key-expires.scenario`"});
  steps.push_back({"In flight mode, load a save.",
                   "No crash; after loading, flight mode is off, and " + toggle +
                       " in a car switches it on as before.",
                   "`script-restart.scenario`"});
  steps.push_back(
      {"Reload the plug-ins with the script hook's reload key (as the hook's own readme "
       "says to switch it on), once with flight mode off and once with it on.",
       "No crash; the plug-in is loaded again, flight mode is off, and " + toggle +
           " works as before.",
       "`unload.scenario`, `load.scenario`"});
  steps.push_back({"Quit to the main menu and load a save; in a car, tap " + toggle +
                       " during the loading screen, less than " + held + " before it ends.",
                   "No crash and no message during loading. As the story resumes, flight mode "
                   "switches on with its message (the tap still counts as held); " +
                       toggle + " then works as in step 1.",
                   "`script-start.scenario`"});
  steps.push_back({"Rename `" + std::string(plugin::kKeyBindingFileName) +
                       "` away, then in a car press " + toggle + ".",
                   "Nothing happens, no message, no crash.", "`no-ini.scenario`"});
  steps.push_back({"Save as `" + std::string(plugin::kKeyBindingFileName) +
                       "` a file of junk: a copy of the guide, then the shipped file saved by "
                       "Notepad as \"Unicode\". In a car press " +
                       toggle + " each time.",
                   "Nothing happens, no crash; the checker names the problem for each.",
                   "`malformed-file.scenario`"});
  steps.push_back(
      {"Put the shipped `" + std::string(plugin::kKeyBindingFileName) + "` back, unchanged.",
       "Step 1 works again.", "`demo.scenario`"});
  // A Markdown table, one row per step numbered from 1; cell text must hold no "|", or its row
  // gains columns.
  std::string out = "| # | Do in the game | Must be seen | Scenario |\n|---|---|---|---|\n";
  for (std::size_t i = 0; i < steps.size(); ++i) {
    out += "| " + std::to_string(i + 1) + " | " + steps[i].what + " | " + steps[i].seen + " | " +
           steps[i].scenarios + " |\n";
  }
  return out;
}

// Checks two rules: each US character given must be the key code table's name for its code, and
// every code the key code table marks byLayout must appear in some layout column; since
// InLayoutTable never counts letters or digits, a letter or digit marked byLayout is always
// reported.
void CheckLayoutTable(std::vector<std::string>& problems) {
  for (const LayoutKey& key : kLayoutKeys) {
    if (*key.us != '\0' && tools::kKeyCodes[static_cast<std::size_t>(key.usCode)].name != key.us) {
      problems.push_back("the layout table's US key " + std::string(key.us) + " has code " +
                         std::to_string(key.usCode) + ", which the key code table names " +
                         CodeName(key.usCode));
    }
  }
  for (std::size_t code = 0; code < tools::kKeyCodes.size(); ++code) {
    if (tools::kKeyCodes[code].byLayout && !InLayoutTable(code)) {
      problems.push_back("code " + std::to_string(code) +
                         " differs by layout, but the layout table does not show where it sits");
    }
  }
}

}  // namespace

// Each piece is built under its name in this order; CheckLayoutTable's problems go into
// pieces.problems, which main reports with status 2 while still filling the docs.
Pieces MakePieces() {
  Pieces pieces;
  pieces.text = {
      {"guide: What it does", GuideWhatItDoes()},
      {"guide: Controls", GuideControls()},
      {"guide: Key codes", GuideKeyCodes()},
      {"guide: How flying behaves", GuideFlying()},
      {"key file", KeyFile()},
      {"readme-summary", ReadmeSummary()},
      {"how-it-behaves", HowItBehaves()},
      {"checklist-steps", ChecklistSteps()},
  };
  CheckLayoutTable(pieces.problems);
  return pieces;
}

}  // namespace airdrift::docs
