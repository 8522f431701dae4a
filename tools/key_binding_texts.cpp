/*
 * Builds the English sentences of the key-file checker's findings, notes and verdict from facts
 * passed in, such as key indices into plugin::kKeys, codes, line numbers and byte counts, and
 * wraps them to fit a console. The private helpers read each key's table row for its name, job,
 * role, need and shipped code, so every sentence names keys and suggests fixes the same way, with
 * ShippedSetting as the fallback suggestion. NumberCutText finds where a line's digits began and
 * asks MeantNumber what the player probably meant. SharedCodeText asks PairEffect how the roles of
 * each pair of keys on one code meet in a frame. Nothing here reads the file; each public function
 * returns a finished string.
 */
#include "tools/key_binding_texts.h"

#include <array>
#include <cctype>

#include "input/key_state.h"
#include "tools/key_binding_report.h"
#include "tools/key_line_text.h"

namespace airdrift::tools {

namespace {

// The key index must be below plugin::kKeyCount; it is not range-checked here, nor in Name, which
// indexes the table directly.
const plugin::KeyEntry& Row(std::size_t key) { return plugin::kKeys[key]; }

std::string Job(std::size_t key) { return std::string(Row(key).job); }

std::string Name(std::size_t key) { return std::string(plugin::kKeys[key].name); }

// Writes a setting the way a key-file line writes it, name, colon, space and decimal code, so a
// player can copy it as it stands, e.g. "Name: 120".
std::string Setting(std::size_t key, std::int64_t code) {
  return Name(key) + ": " + std::to_string(code);
}

std::string ShippedSetting(std::size_t key) {
  // The fallback suggestion: the key's shipped code as a setting, then the key that code stands
  // for, e.g. "Name: 120 for F9".
  return Setting(key, Row(key).shippedCode) + " for " + VirtualKeyName(Row(key).shippedCode);
}

// The number in words, as far as a table of keys may grow, else in digits.
std::string CountWord(std::size_t count) {
  // Thirteen words cover 0 to 12, with 0 read as "no"; any count from 13 up comes out in digits,
  // e.g. 12 gives "twelve" and 13 gives "13".
  constexpr std::array<std::string_view, 13> kWords = {"no",   "one",    "two",   "three", "four",
                                                       "five", "six",    "seven", "eight", "nine",
                                                       "ten",  "eleven", "twelve"};
  return count < kWords.size() ? std::string(kWords[count]) : std::to_string(count);
}

// Joins every key name in table order with ", "; this order, not a name's place on the line,
// decides which of two names on one line wins (see OtherNameText).
std::string KeyOrder() {
  std::string order;
  for (std::size_t key = 0; key < plugin::kKeyCount; ++key) {
    if (key > 0) order += ", ";
    order += Name(key);
  }
  return order;
}

// Why holding both keys of an opposite pair does nothing.
std::string CancelText(plugin::KeyRole role) {
  // Each opposite pair shares one sentence, so either role of the pair gives the same text; the
  // toggle and the hand brake have no opposite and get an empty string.
  switch (role) {
    case plugin::KeyRole::kSpeedUp:
    case plugin::KeyRole::kSpeedDown:
      return "the faster and slower steps cancel, so holding the key does nothing";
    case plugin::KeyRole::kYawLeft:
    case plugin::KeyRole::kYawRight:
      return "the left and right turns cancel, so holding the key does nothing";
    case plugin::KeyRole::kNoseDown:
    case plugin::KeyRole::kNoseUp:
      return "the nose-down and nose-up tilts cancel, so holding the key does nothing";
    case plugin::KeyRole::kToggle:
    case plugin::KeyRole::kStop:
      break;
  }
  return "";
}

// A byte as a player can see it in an editor.
std::string Shown(unsigned char byte) {
  // Printable ASCII from 0x21 to 0x7E is quoted as it stands, the two blanks are named in words,
  // and any other byte becomes two upper-case hex digits, e.g. 0x1A gives high digit 1 and low
  // digit A, "the byte 0x1A".
  if (byte >= 0x21 && byte < 0x7F) return std::string("'") + static_cast<char>(byte) + "'";
  if (byte == ' ') return "a space";
  if (byte == '\t') return "a tab";
  constexpr const char* kHex = "0123456789ABCDEF";
  return std::string("the byte 0x") + kHex[byte >> 4] + kHex[byte & 15];
}

// The count is always in digits and only exactly 1 takes the singular, so 0 reads "0 bytes".
std::string Plural(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Rounded up, so that a size over a limit never reads as one at or below it.
std::string Size(std::uint64_t bytes) {
  constexpr std::uint64_t kKiB = 1024;
  // Rounds up to whole KiB, e.g. 1025 bytes gives (1025 + 1023) / 1024 = 2 KiB.
  const std::uint64_t kib = (bytes + kKiB - 1) / kKiB;
  if (kib < kKiB) return std::to_string(kib) + " KiB";
  // From 1024 KiB up, the already rounded KiB are rounded up again, e.g. 1,048,577 bytes gives
  // 1025 KiB, then (1025 + 1023) / 1024 = 2 MiB.
  return std::to_string((kib + kKiB - 1) / kKiB) + " MiB";
}

// The char goes through unsigned char first, because passing a negative value other than EOF to
// the <cctype> functions is undefined, as a byte of 0x80 or more would be where char is signed.
bool IsHexDigit(char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; }

// What the text from `from` was probably meant to say as a number: hexadecimal after "0x", or
// digits with the letter O for a zero. Empty when neither fits.
std::string MeantNumber(std::string_view head, std::size_t numberStart, std::size_t at) {
  // `at` must index a byte of `head`; `digits` are those between `numberStart` and `at`, possibly
  // none.
  const std::string_view digits = head.substr(numberStart, at - numberStart);
  const char stop = head[at];
  // Hexadecimal is assumed only when the digits read are exactly "0" and the byte that stopped
  // them is an x.
  if (digits == "0" && (stop == 'x' || stop == 'X')) {
    std::int64_t value = 0;
    std::size_t i = at + 1;
    // Reads hex digits until the first other byte, and stops taking more once the value reaches
    // 0x10000, so it cannot grow without bound; e.g. "0x7A" gives 7 * 16 + 10 = 122, and the text
    // "122 (the decimal for 0x7A)" quotes just the digits consumed.
    for (; i < head.size() && IsHexDigit(head[i]) && value < 0x10000; ++i) {
      const auto digit =
          static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(head[i])));
      value = value * 16 + (digit <= '9' ? digit - '0' : digit - 'a' + 10);
    }
    // An "0x" with no hex digit after it offers nothing, so the caller falls back to its general
    // advice.
    if (i == at + 1) return "";
    return std::to_string(value) + " (the decimal for 0x" +
           std::string(head.substr(at + 1, i - at - 1)) + ")";
  }
  // A blank ending the number suggests digits split by a space: `number` holds the digits read and
  // is passed by reference, with `at`, to JoinDigitsAfterBlanks, and what it then holds is offered
  // as one number.
  if (plugin::IsKeyFileBlank(static_cast<unsigned char>(stop))) {
    std::string number(digits);
    JoinDigitsAfterBlanks(head, at, number);
    return number + " (one number, with no space in it)";
  }
  if (stop == 'O' || stop == 'o') {
    std::string number(digits);
    // From the stopping letter on, each O or o becomes a zero and digits are kept, stopping at any
    // other byte or at ten characters; e.g. digits "1" followed by "O0" give "100".
    for (std::size_t i = at; i < head.size() && number.size() < 10; ++i) {
      const char c = head[i];
      if (c == 'O' || c == 'o') {
        number += '0';
      } else if (c >= '0' && c <= '9') {
        number += c;
      } else {
        break;
      }
    }
    return number + " (with a zero for the letter O)";
  }
  return "";
}

// Where the pair's effects meet in a frame: opposites cancel, the toggle and the hand brake win.
std::string PairEffect(std::size_t a, std::size_t b) {
  // The checks run in order of precedence: the toggle first, so a toggle sharing a code with the
  // hand brake reads as the toggle winning, then opposite roles, then the hand brake.
  const plugin::KeyRole roleA = Row(a).role;
  const plugin::KeyRole roleB = Row(b).role;
  using plugin::KeyRole;
  if (roleA == KeyRole::kToggle || roleB == KeyRole::kToggle) {
    const std::size_t other = roleA == KeyRole::kToggle ? b : a;
    return "the toggle wins: pressing the key switches flight mode, so " + Name(other) +
           " never acts";
  }
  // The role inequality keeps two keys of the same role from being read as a cancelling pair.
  if (roleA != roleB && plugin::OppositeOf(roleA) == roleB) return CancelText(roleA);
  // Checked from both sides, so the order of the two keys does not change the outcome;
  // StopOverrides decides whether the other key's effect is hidden by the brake.
  if ((roleB == KeyRole::kStop && plugin::StopOverrides(roleA)) ||
      (roleA == KeyRole::kStop && plugin::StopOverrides(roleB))) {
    const std::size_t other = roleA == KeyRole::kStop ? b : a;
    return "the hand brake wins: it sets speed and nose level to zero every frame, so " +
           Name(other) + " shows no effect";
  }
  // Any pair none of the rules above covers, including two keys of the same role, gets both jobs
  // named.
  return "one key does both at once (" + Job(a) + " and " + Job(b) + ")";
}

}  // namespace

std::string CodeAndName(std::int64_t code) {
  const std::string name = VirtualKeyName(code);
  return name.empty() ? std::to_string(code) : std::to_string(code) + " (" + name + ")";
}

std::string OtherNameText(std::size_t key, std::size_t other) {
  return "this line sets " + Name(key) + ", not " + Name(other) +
         ": when a line holds two key names, the first in the order " + KeyOrder() +
         " wins, wherever it stands. Give each key a line of its own, with no other key name on "
         "it";
}

std::string ValueNotReadText(std::size_t key, plugin::ValueStatus status, bool hasColon,
                             std::optional<std::int32_t> meant) {
  std::string why;
  switch (status) {
    case plugin::ValueStatus::kEmpty:
      why = "nothing but blanks follows the colon";
      break;
    case plugin::ValueStatus::kNotANumber:
      // Without a colon the value is sought at the line's start, so the reason depends on which
      // place was searched.
      why = hasColon ? "the text after the line's first colon does not begin with a number"
                     : "the line has no colon, so the plug-in looks for the number at the "
                       "line's start and finds none";
      break;
    case plugin::ValueStatus::kSignWithoutDigit:
      why = "a + or - must be followed directly by a digit";
      break;
    case plugin::ValueStatus::kOutOfRange:
      why = "the number is far too big to be a key code";
      break;
    // kValid adds no reason, leaving `why` empty.
    case plugin::ValueStatus::kValid:
      break;
  }
  // A meant code is suggested as it stands, with its key name only when VirtualKeyName knows one;
  // with no meant code the shipped setting is suggested.
  const std::string instead =
      meant ? Setting(key, *meant) +
                  (VirtualKeyName(*meant).empty() ? "" : " for " + VirtualKeyName(*meant))
            : ShippedSetting(key);
  return Name(key) + " is not set by this line: " + why + ". Write it as " + instead;
}

std::string OverriddenText(std::size_t key, std::int32_t value, std::uint64_t laterLine) {
  return Setting(key, value) + " here is replaced by line " + std::to_string(laterLine) +
         " (the last line for a key wins)";
}

std::string ByteOrderMarkSpoilsText(std::size_t key, std::string_view markName) {
  return "the file starts with " + std::string(markName) +
         ", and this first line has no colon, so its number is not at the line's start and " +
         Name(key) + " is not set. Write it with a colon, " + ShippedSetting(key) +
         ", or save the file as ANSI";
}

std::string NumberCutText(std::size_t key, std::int32_t value, std::string_view head,
                          std::size_t at) {
  // Walks back from `at` over decimal digits to where the number began, so `numberStart` never
  // passes `at`; e.g. "K: 0x7A" with `at` at the x gives digits "0", and the text reads the value
  // as 0, then suggests "K: 122 (the decimal for 0x7A)".
  std::size_t numberStart = at;
  while (numberStart > 0 && head[numberStart - 1] >= '0' && head[numberStart - 1] <= '9') {
    --numberStart;
  }
  std::string text = "the number stops at " + Shown(static_cast<unsigned char>(head[at])) +
                     ", so the plug-in reads " + Name(key) + " as " + CodeAndName(value);
  // The code read is explained here, not in a finding of its own: say what it leaves the player.
  const KeyReach reach = KeyReachOf(value);
  // A code that reaches no key, or only a mouse button, leaves the key's job without a key, so
  // that is said here as well.
  if (reach == KeyReach::kNoKey || reach == KeyReach::kMouse) {
    text += " and there is no key for " + Job(key);
  }
  // The hexadecimal note is added whenever an x stopped the number, even when MeantNumber finds no
  // hex digits after it.
  if (head[at] == 'x' || head[at] == 'X') text += " (hexadecimal is not read)";
  const std::string meant = MeantNumber(head, numberStart, at);
  if (!meant.empty()) {
    text += ". Write " + Name(key) + ": " + meant;
  } else {
    text += ". Write the code in decimal digits only, with a blank or nothing after it";
  }
  return text;
}

std::string LooksLikeCommentText(std::size_t key, std::int32_t value) {
  return "this line looks like a comment, but the file has no comments: it sets " +
         Setting(key, value) + ". To switch it off, delete the line";
}

std::string LoneCrText() {
  return "a line ends with CR alone (old Mac line ends): only LF ends a line, so the next line is "
         "read as part of this one and most keys are lost. Save with Windows (CR LF) line ends";
}

std::string NearNameText(std::string_view written, std::size_t key) {
  return "\"" + std::string(written) +
         "\" is not a key name, so this line sets nothing. Did you "
         "mean " +
         Name(key) + "? Names must match letter for letter, in the same case";
}

std::string NoNameText() { return "this line has a colon but no key name, so it sets nothing"; }

std::string SharedCodeText(const std::vector<std::size_t>& keys, std::int32_t code) {
  std::string names;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Separators give "A, B and C": the last name is joined by " and ", the others by commas.
    if (i > 0) names += i + 1 == keys.size() ? " and " : ", ";
    names += Name(keys[i]);
  }
  std::string text = names + " all use " + CodeAndName(code) + ": ";
  // Exactly two keys read "both use" in place of "all use".
  if (keys.size() == 2) text = names + " both use " + CodeAndName(code) + ": ";
  for (std::size_t i = 0; i < keys.size(); ++i) {
    for (std::size_t j = i + 1; j < keys.size(); ++j) {
      // Every pair i < j gets one PairEffect, joined by "; "; only the first pair (0, 1) has i + j
      // of 1, so nothing precedes it. Three keys give three effects: (0,1), (0,2) and (1,2).
      if (i + j > 1) text += "; ";
      text += PairEffect(keys[i], keys[j]);
    }
  }
  return text + ". Give each its own key";
}

std::string UnsetText(std::size_t key) {
  const std::string text =
      Name(key) + " is not set by any line, so there is no key for " + Job(key);
  // A key that may be left out gets the softer wording; every other unset key gets the full
  // finding, plus the toggle's caveat.
  if (Row(key).need == plugin::KeyNeed::kMayBeLeftOut) {
    return text + ": fine if you left it out on purpose, else add the line " + ShippedSetting(key);
  }
  // Flight mode off keeps the codes it has read for as long as the game runs; each flight starts
  // with none and reads the file afresh.
  return text +
         (Row(key).role == plugin::KeyRole::kToggle
              ? " (the old key may still switch it on until the game restarts or a save is "
                "loaded, but then only leaving the vehicle switches it off)"
              : "") +
         ". Add the line " + ShippedSetting(key);
}

std::string CodeText(std::size_t key, std::int32_t code, KeyReach reach) {
  // Written as the file writes it, so a player who copies it gets what it says.
  const std::string setting = Name(key) + ": " + CodeAndName(code);
  const std::string instead = ". Write a keyboard key's code, such as " + ShippedSetting(key);
  switch (reach) {
    case KeyReach::kMouse:
      return setting +
             " is a mouse button: the plug-in hears only the keyboard, so there "
             "is no key for " +
             Job(key) + instead;
    case KeyReach::kNoKey:
      // Codes outside 0 to kKeySlotCount - 1 are told apart from in-range codes no key sends; the
      // cast to unsigned happens only once the code is known not to be negative.
      if (code < 0 || static_cast<std::uint32_t>(code) >= plugin::kKeySlotCount) {
        return setting + ": only codes 0 to " + std::to_string(plugin::kKeySlotCount - 1) +
               " can be held, so there is no key for " + Job(key) + instead;
      }
      return setting + ": no keyboard key sends this code, so there is no key for " + Job(key) +
             instead;
    case KeyReach::kRareKey:
      // A rare key still works where it exists, so no replacement code is offered.
      return setting + " is a key that few keyboards have; if yours has none, choose another";
    case KeyReach::kSideOfShift:
      return setting +
             ": the game's keyboard events may give this key as plain Shift (16), "
             "Ctrl (17) or Alt (18) instead; if the key does nothing, use that code";
    case KeyReach::kKeyboard:
    // Keyboard and number-pad codes need no remark here; number-pad keys get NumberPadText.
    case KeyReach::kNumberPad:
      break;
  }
  return setting;
}

std::string GameFunctionKeyText(std::size_t key, std::int32_t code) {
  // The key's shipped code is named as the free alternative.
  return Name(key) + ": " + CodeAndName(code) +
         ": in story mode the game uses F1 to F3 for its "
         "replay recorder and F5 to F8 for switching characters, and the script hook's sample "
         "trainer opens with F4, so this key does two things at once. " +
         CodeAndName(Row(key).shippedCode) + " is free";
}

std::string NumberPadText(const std::vector<std::size_t>& keys) {
  return Plural(keys.size(), "key is", "keys are") +
         " on the number pad: " + (keys.size() == 1 ? "it works" : "they work") +
         " only with Num Lock on. With it off, the pad sends the arrow, Home, End and Page codes "
         "instead";
}

std::string SubstituteText(std::uint64_t bytesAfter, bool onlyBlanksAfter) {
  // Nothing but blanks after the 0x1A byte means nothing is lost, so the note is mild; otherwise
  // the bytes dropped are counted.
  if (onlyBlanksAfter) {
    return "the file ends with a 0x1A byte (an old end-of-file mark), which the plug-in stops at; "
           "nothing after it is lost";
  }
  return "a 0x1A byte (an old end-of-file mark) ends the file here: the plug-in ignores it and " +
         Plural(bytesAfter, "byte", "bytes") +
         " after it. Delete the byte, or move the lines "
         "after it above it";
}

std::string SizeText(std::uint64_t bytesRead, bool readLimitReached) {
  // At the read limit, `bytesRead` is only a lower bound, hence "more than" and "over"; the rate
  // is bytesRead * 60, e.g. 2048 bytes gives 2 KiB and 122,880 bytes, 120 KiB a second.
  const std::string size = readLimitReached ? "more than " + Size(bytesRead) : Size(bytesRead);
  std::string text = "the file is " + size +
                     ". The plug-in reads all of it again on every frame "
                     "(at 60 frames a second, " +
                     (readLimitReached ? "over " : "") + Size(bytesRead * 60) +
                     " a second), which "
                     "slows the game; the " +
                     CountWord(plugin::kKeyCount) +
                     " settings need less than 1 KiB. Keep only them";
  if (readLimitReached) {
    text += ". This check read only the first " + Size(kReadLimitBytes) + " of it";
  }
  return text;
}

std::string PartlyReadText() {
  return "(as the first " + Size(kReadLimitBytes) +
         " of the file sets them: a line further on can change them in the game)";
}

std::string RepeatsText(std::uint64_t more, std::uint64_t shownLine, std::uint64_t lastLine) {
  return "... and " + Plural(more, "more line", "more lines") + " like line " +
         std::to_string(shownLine) + ", the last of them line " + std::to_string(lastLine);
}

std::string VerdictText(std::uint64_t findings, std::size_t keysLeftOut) {
  if (findings == 0 && keysLeftOut == 0) {
    // Three outcomes: no findings and nothing left out; only keys that may be left out unset,
    // which still counts as fine; or findings, counted.
    return "Verdict: all " + CountWord(plugin::kKeyCount) +
           " keys are set to keyboard keys and work together. This file is fine.";
  }
  if (findings == 0) {
    return "Verdict: " + Plural(keysLeftOut, "key", "keys") +
           " left out; those set are keyboard keys and work together. This file is fine.";
  }
  return "Verdict: " + Plural(findings, "problem", "problems") + " found above. Fix " +
         (findings == 1 ? "it" : "them") + ", save the file and check again.";
}

// A console is about this wide; longer findings go on over indented lines.
constexpr std::size_t kReportWidth = 100;

// Greedy wrapping: each line, indent included, holds at most kReportWidth characters, and lines
// after the first are indented by two spaces; e.g. a 150-character text with a space at 95 breaks
// there, and the other 54 characters fit the 98 left on the second line.
std::string WrapForConsole(const std::string& text) {
  constexpr std::size_t kIndent = 2;
  std::string lines;
  std::size_t at = 0;
  for (;;) {
    const std::string indent(at == 0 ? 0 : kIndent, ' ');
    const std::size_t room = kReportWidth - indent.size();
    // The rest fits, so it becomes the last line; every line, the last included, ends with a
    // newline.
    if (text.size() - at <= room) return lines + indent + text.substr(at) + "\n";
    // The last space at or before at + room, so the piece from `at` to it is no longer than
    // `room`.
    std::size_t cut = text.rfind(' ', at + room);
    // With no space inside this line's reach, the text is cut mid-word at exactly `room`
    // characters.
    if (cut == std::string::npos || cut <= at) cut = at + room;
    lines += indent + text.substr(at, cut - at) + "\n";
    // A space at the cut is dropped so the next line does not start with it; after a mid-word cut
    // the byte at the cut is kept.
    at = text[cut] == ' ' ? cut + 1 : cut;
  }
}

}  // namespace airdrift::tools
