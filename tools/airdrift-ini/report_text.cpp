/*
 * Turns a checked key file's report into the console text airdrift-ini prints: a row per key with
 * the code it loads, a sentence per finding with any advice added, a closing line for each class
 * of findings beyond those shown, and the verdict. FindingText picks a sentence by the finding's
 * kind and hands not-set findings to NotSetText, which picks by cause. The helpers in the unnamed
 * namespace build the shared pieces: key names, line lists, codes with their key name, and odd
 * characters with their Unicode name. KeyTableText, FindingsText and VerdictText wrap their text
 * for the console; FindingText and AdviceText return it unwrapped.
 */
#include "tools/airdrift-ini/report_text.h"

#include <algorithm>
#include <cstdio>

#include "common/listed.h"
#include "input/key_binding_parser.h"
#include "tools/airdrift-ini/console_text.h"
#include "tools/airdrift-ini/key_file_source.h"
#include "tools/airdrift-ini/unicode/characters.h"
#include "tools/airdrift-ini/virtual_keys.h"

namespace airdrift::tools {

namespace {

// The key's name exactly as the plug-in's entry for it spells it.
std::string Name(plugin::Key key) { return std::string(plugin::Entry(key).name); }

using common::Listed;

std::string Names(const std::vector<plugin::Key>& keys) {
  std::vector<std::string> names;
  for (const plugin::Key key : keys) names.push_back(Name(key));
  return Listed(names);
}

std::string Lines(const std::vector<std::uint64_t>& lines) {
  std::vector<std::string> numbers;
  for (const std::uint64_t line : lines) numbers.push_back(std::to_string(line));
  return (lines.size() == 1 ? "line " : "lines ") + Listed(numbers);
}

// "87 (W)", or the bare number for a code no key sends.
std::string Code(std::int64_t code) {
  const std::string name = VirtualKeyName(code);
  // An empty name from VirtualKeyName drops the parentheses too, so nothing like "87 ()" is ever
  // printed.
  return std::to_string(code) + (name.empty() ? "" : " (" + name + ")");
}

std::string Hex(char32_t code) {
  char text[16];
  // %04X pads to at least four hex digits, so 0x3A gives "U+003A" and 0x1F600 gives "U+1F600". The
  // 16-byte buffer fits the longest value, "U+FFFFFFFF", plus its terminator.
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
  return text;
}

// "character 3, о (U+043E CYRILLIC SMALL LETTER O)": shown only when it can be seen.
std::string Character(const OddCharacter& odd) {
  const std::string name = unicode::Name(odd.code);
  // The character itself is printed only when it is not invisible, not a space, not a C0 control
  // and not DEL. Otherwise only its column and code appear: a tab at column 5 reads "character 5
  // (U+0009", then its name if the table has one, then ")".
  const bool visible = !unicode::IsInvisible(odd.code) && !unicode::IsSpace(odd.code) &&
                       odd.code >= 0x20 && odd.code != 0x7F;
  const std::string code = "(" + Hex(odd.code) + (name.empty() ? "" : " " + name) + ")";
  return "character " + std::to_string(odd.column) +
         (visible ? ", " + unicode::Utf8(odd.code) + " " : std::string(" ")) + code;
}

std::string Shown(const Finding& finding) {
  // When the code is the whole number the line gives, the full setting line is shown. When the
  // number goes on past what was read, only the key name is shown, since the read value is not
  // what the player wrote.
  if (finding.code && !finding.numberGoesOn) return SettingLine(finding.key, *finding.code);
  return Name(finding.key);
}

std::string NotSetText(const Finding& f) {
  // Shared opening for most causes; kMisspelt and kSetAgain build their own, because their line
  // does not read as this key's setting in the same way.
  const std::string start = "line " + std::to_string(f.line) + " reads as " + Shown(f) + ", but ";
  std::string text;
  // kNone, kComment and kCount leave the text empty, so at most the "No key sends" sentence below
  // can follow.
  switch (f.cause) {
    case Cause::kJoinedLines:
      text = start +
             "the line before or after it ends in a CR alone, and the plug-in ends lines only "
             "at LF: it reads these lines as one, and takes from them one key at most";
      break;
    case Cause::kAfterEnd:
      text = start + "a 0x1A byte before it ends the file for the plug-in, which reads no further";
      break;
    case Cause::kNameDiffers:
      text = start + "its name is not " + Name(f.key) + " to the plug-in, which matches names " +
             "byte for byte, letter case included: " + Character(f.odd) + " is not the name's";
      break;
    case Cause::kMisspelt:
      text = "line " + std::to_string(f.line) + " looks like a setting of " + Name(f.key) +
             ", but the name is spelt otherwise, so the plug-in sets nothing from it";
      break;
    case Cause::kOtherKeyFirst:
      text = start + "it names " + Name(f.other) + " too, which comes first in the plug-in's " +
             "order of names: the line sets " + Name(f.other) + " and not " + Name(f.key);
      break;
    case Cause::kNoColon:
      // A character named only when it reads as a colon (a full-width one).
      text = start + "the plug-in takes the number after a colon, and finds none on this line" +
             (f.odd.column != 0 && unicode::Folded(f.odd.code) == U":"
                  ? " (" + Character(f.odd) + ", looks like one)"
                  : "");
      break;
    case Cause::kValueUnread:
      // A column of 0 means no odd character was recorded, since recorded columns start at 1.
      text = start + "the plug-in finds no number right after its colon" +
             (f.odd.column != 0 ? ": " + Character(f.odd) + " is no blank or digit to it" : "");
      break;
    case Cause::kNumberCut:
      // readAs falls back to 0 when the finding carries no read value.
      text = start + "the plug-in reads " + std::to_string(f.readAs.value_or(0)) +
             (f.numberGoesOn ? ": the line's number goes on after it, as another number would"
                             : ": its number stops at the first character that is not a digit "
                               "0 to 9") +
             (f.odd.column != 0 ? ", " + Character(f.odd) : std::string());
      break;
    case Cause::kNone:
    case Cause::kComment:
    case Cause::kCount:
      break;
    case Cause::kOutOfRange:
      text = start + "the plug-in reads no number past 2147483647 or below -2147483648";
      break;
    case Cause::kSetAgain:
      text = "line " + std::to_string(f.line) + " sets " + Shown(f) + ", but line " +
             std::to_string(f.laterLine) + " sets it again, to " + std::to_string(f.laterCode) +
             ", and the last line for a key wins";
      break;
  }
  // This is added after every cause. When the line's number is complete and names no key, that is
  // said too. A number that goes on is skipped, because its read value is not the player's.
  if (f.code && !f.numberGoesOn && VirtualKeyName(*f.code).empty()) {
    text += ". No key sends " + std::to_string(*f.code);
  }
  return text;
}

std::string KeysOnPad(const std::vector<plugin::Key>& keys, const char* state) {
  // Agreement follows the count: one key "works", several "work".
  return Names(keys) + (keys.size() == 1 ? " works" : " work") + " only with Num Lock " + state;
}

// Why a key held with others on its code shows no effect.
std::string Why(HeldOutcome outcome) {
  // kActs has no reason to give and yields an empty string.
  switch (outcome) {
    case HeldOutcome::kToggledOut:
      return "a held toggle switches flight mode and ends the frame before any key acts";
    case HeldOutcome::kCancelled:
      return "opposite steps on one value cancel out";
    case HeldOutcome::kStoppedOut:
      return "a held stop sets the speed and pitch after every step";
    case HeldOutcome::kActs:
      break;
  }
  return {};
}

}  // namespace

std::string FindingText(const Finding& f) {
  // The "NAME is set to CODE" prefix is built only when the finding has a code; otherwise it is
  // empty.
  const std::string key = f.code ? Name(f.key) + " is set to " + Code(*f.code) : "";
  switch (f.kind) {
    case FindingKind::kNotSet:
      return NotSetText(f);
    case FindingKind::kSetByAccident:
      // A set-by-accident finding reads one of three ways: a line that looks like a comment, two
      // lines joined by a lone CR, or any other line that still contains a key name.
      if (f.cause == Cause::kComment) {
        return "line " + std::to_string(f.line) + " reads as a comment, but the plug-in has no " +
               "comments: it sets " + Name(f.key) + " to " + std::to_string(f.code.value_or(0)) +
               " from it";
      }
      if (f.cause == Cause::kJoinedLines) {
        return "line " + std::to_string(f.line) + " and the next are joined by a CR alone, which " +
               "the plug-in does not take for a line end: from them as one line, it sets " +
               Name(f.key) + " to " + std::to_string(f.code.value_or(0));
      }
      return "line " + std::to_string(f.line) + " does not read as a setting of " + Name(f.key) +
             ", yet the plug-in sets " + Name(f.key) + " to " + std::to_string(f.code.value_or(0)) +
             " from it: a line sets the first key name found anywhere in it, to the number after "
             "its first colon";
    case FindingKind::kNoKeySends:
      return key + ", which no key sends";
    case FindingKind::kMouseButton:
      return key + ": a mouse button never reaches the plug-in, only keys do";
    case FindingKind::kRareKey:
      return "note: " + key + ", which few keyboards have";
    case FindingKind::kSideKey:
      return "note: " + key +
             ": some keyboards and hosts pass on only the plain key, for either "
             "side";
    case FindingKind::kGameKey:
      return "note: " + key + ", which the game or the script hook uses too: pressing it does both";
    case FindingKind::kSharedCode:
      return Names(f.keys) + " share " + Code(*f.code) + ": pressing it, " + Names(f.hidden) +
             (f.hidden.size() == 1 ? " does" : " do") + " nothing, since " +
             Why(f.outcomes.front());
    case FindingKind::kSharedCodeActs:
      return "note: " + Names(f.keys) + " share " + Code(*f.code) +
             ": pressing it does what each of them does";
    case FindingKind::kNumLockToggled:
      return key + ": every press of it also switches Num Lock, on which " + Names(f.keys) +
             " depend, so each switch of flight mode stops them or starts them";
    case FindingKind::kNumLockBoth:
      return KeysOnPad(f.keys, "on") + ", and " + KeysOnPad(f.others, "off") +
             ": they never work at the same time";
    case FindingKind::kNumberPad:
      return "note: " + KeysOnPad(f.keys, "on") +
             ", as the number pad sends other codes when it is off";
    case FindingKind::kNumLockOff:
      return "note: " + KeysOnPad(f.keys, "off");
    case FindingKind::kNoToggle:
      return "no line sets " + Name(f.key) + ", so flight mode can never be switched on";
    case FindingKind::kLeftOut:
      return "note: no line sets " + Names(f.keys) +
             (f.keys.size() == 1 ? ": it has" : ": they have") + " no key";
    case FindingKind::kWideText:
      // number 4 means UTF-32; every other value is worded as UTF-16.
      return std::string("the file is saved as UTF-") + (f.number == 4 ? "32" : "16") +
             (f.bigEndian ? " (big-endian)" : "") +
             ": zero bytes stand between its letters, and the plug-in, which reads single bytes, "
             "finds no key name in it";
    case FindingKind::kLargeRead:
      return "the plug-in reads " + std::string(f.cutAtLimit ? "more than " : "") +
             std::to_string((f.number + 1023) / 1024) +
             " KiB of this file on every frame, which the game pays for; a key file needs under "
             "1 KiB";
    case FindingKind::kReadStopped:
      return "line " + std::to_string(f.line) + ": the check stopped here, after " +
             std::to_string(kReadLimitBytes / (1024 * 1024)) +
             " MiB: this line and those after it are not checked";
    case FindingKind::kCount:
      break;
  }
  return {};
}

std::string AdviceText(const Advice& advice) {
  std::vector<std::string> parts;
  std::vector<std::uint64_t> deleted;
  for (const Edit& edit : advice) {
    switch (edit.kind) {
      case EditKind::kRewrite: {
        std::string lines = edit.text;
        // "Several" is judged on LF alone. CRs are then dropped so a CR LF pair counts as one
        // break, and each break becomes " and ": "a\r\nb" reads "a and b".
        const bool several = lines.find('\n') != std::string::npos;
        std::erase(lines, '\r');
        for (char& c : lines) {
          if (c == '\n') c = '|';
        }
        std::string shown;
        for (const char c : lines) shown += c == '|' ? std::string(" and ") : std::string(1, c);
        parts.push_back("write line " + std::to_string(edit.line) +
                        (several ? " as two lines or more: " : " as: ") + shown);
        break;
      }
      case EditKind::kDelete:
        deleted.push_back(edit.line);
        break;
      case EditKind::kAdd:
        parts.push_back("add the line " + edit.text);
        break;
      case EditKind::kLineEnds:
        parts.push_back("save the file with Windows line ends (CR LF)");
        break;
      case EditKind::kRemoveSubstitute:
        parts.push_back("delete the 0x1A byte (it shows as a box or an arrow, or not at all)");
        break;
      case EditKind::kSaveAsUtf8:
        parts.push_back("save it as UTF-8 (in Notepad: Save As, Encoding UTF-8)");
        break;
    }
  }
  if (!deleted.empty()) parts.push_back("delete " + Lines(deleted));
  // All parts, deletions last, are joined into one imperative.
  return Listed(parts);
}

std::string KeyTableText(const KeyFileReport& report) {
  std::string text;
  for (const plugin::Key key : kEveryKey) {
    std::string row = Name(key);
    // Names are padded to kLongestKeyName + 2 so the codes start in one column; with a longest
    // name of 10, an 8-letter name gets 4 spaces. A longer name would still get two.
    row.resize(std::max<std::size_t>(row.size() + 2, plugin::kLongestKeyName + 2), ' ');
    const std::optional<std::int32_t> code = report.codes[key];
    // When the read stopped at the limit, an unset key is reported as unset only in the part read,
    // since a later line might set it.
    row += code ? Code(*code) : report.cutAtLimit ? "not set in the part read" : "not set";
    text += WrapForConsole(row);
  }
  return text;
}

std::string FindingsText(const KeyFileReport& report,
                         const std::vector<std::optional<Advice>>& advice) {
  std::string text;
  for (std::size_t i = 0; i < report.findings.size(); ++i) {
    const Finding& finding = report.findings[i];
    std::string sentence = FindingText(finding);
    // Advice runs parallel to findings by index; a shorter vector or an empty entry means no
    // advice for that finding.
    if (i < advice.size() && advice[i]) {
      // The advice keeps what the game does now; which line was meant is the player's to say.
      const bool keeps = finding.kind == FindingKind::kNotSet && finding.cause == Cause::kSetAgain;
      sentence += (keeps ? ". To keep " + SettingLine(finding.key, finding.laterCode) +
                               ", which the plug-in loads, "
                         : ". To mend it, ") +
                  AdviceText(*advice[i]);
    }
    text += WrapForConsole(sentence + ".");
    // After the last one shown of a class (so once for each), how many more.
    const std::size_t kind = ClassOf(finding);
    const bool lastShown =
        std::none_of(report.findings.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                     report.findings.end(), [&](const Finding& f) { return ClassOf(f) == kind; });
    if (lastShown && report.moreOfClass[kind] > 0) {
      const std::uint64_t more = report.moreOfClass[kind];
      text += WrapForConsole("... and " + std::to_string(more) +
                             (more == 1 ? " more line" : " more lines") + " like line " +
                             std::to_string(finding.line) + ", the last of them line " +
                             std::to_string(report.lastOfClass[kind]) + ".");
    }
  }
  return text;
}

std::string VerdictText(std::size_t problems, bool gameFolder) {
  // With no problems, a file outside the game's folder gets a caveat, since only that folder's
  // file is loaded.
  if (problems == 0) {
    return WrapForConsole(std::string("Verdict: every key set here works as written") +
                          (gameFolder ? "" : " (once the file is in the game's folder)") +
                          ". This file is fine.");
  }
  // Count, noun and the pronoun in "Mend it"/"Mend them" all follow singular or plural together.
  return WrapForConsole("Verdict: " + std::to_string(problems) +
                        (problems == 1 ? " problem" : " problems") +
                        (problems == 1 ? " found above. Mend it" : " found above. Mend them") +
                        ", save the file and check again.");
}

}  // namespace airdrift::tools
