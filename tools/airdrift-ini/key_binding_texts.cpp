/*
 * Turns a finished KeyBindingReport into the console text a player reads. ReportText lays out a
 * key table from the report's codes, adds a line when the read limit cut the check short, then one
 * wrapped paragraph per finding, then a verdict built from the problem and left-out counts.
 * FindingText hands each finding's facts, through std::visit, to the Text overload for its kind.
 * Each overload builds its sentence from small helpers that read key names, jobs and shipped codes
 * from plugin::Entry. The texts keep no state between calls, so findings can be worded in any
 * order.
 */
#include "tools/airdrift-ini/key_binding_texts.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <variant>
#include <vector>

#include "common/quoted_text.h"
#include "entry.h"
#include "input/key_state.h"
#include "tools/airdrift-ini/console_text.h"
#include "tools/airdrift-ini/held_together.h"
#include "tools/airdrift-ini/key_file_place.h"
#include "tools/airdrift-ini/per_key.h"
#include "tools/airdrift-ini/shared_phrases.h"

namespace airdrift::tools {

namespace {

// Job and Name copy the entry's fields into owned strings so they can be joined with + into longer
// texts.
std::string Job(plugin::Key key) { return std::string(plugin::Entry(key).job); }

std::string Name(plugin::Key key) { return std::string(plugin::Entry(key).name); }

// Writes the key the way a file line writes it, name, colon and code, so a player can copy it as
// it stands.
std::string Setting(plugin::Key key, std::int64_t code) {
  return Name(key) + ": " + std::to_string(code);
}

// "bForward: 105 for Num 9", or the bare setting for a code without a name.
std::string SettingFor(plugin::Key key, std::int64_t code) {
  // VirtualKeyName returns an empty string for a code it has no name for; then nothing is
  // appended.
  const std::string name = VirtualKeyName(code);
  return Setting(key, code) + (name.empty() ? "" : " for " + name);
}

// Said as the shipped one: a player who meant another code knows it is only an example.
std::string ShippedSetting(plugin::Key key) {
  // Uses the entry's shippedCode, so the example offered is always the code the plug-in ships with
  // for that key.
  return "the shipped setting " + SettingFor(key, plugin::Entry(key).shippedCode);
}

// The number in words, as far as a table of keys may grow, else in digits.
std::string CountWord(std::size_t count) {
  // Thirteen words cover counts 0 to 12: CountWord(12) gives "twelve", CountWord(13) gives "13".
  constexpr std::array<std::string_view, 13> kWords = {"no",   "one",    "two",   "three", "four",
                                                       "five", "six",    "seven", "eight", "nine",
                                                       "ten",  "eleven", "twelve"};
  return count < kWords.size() ? std::string(kWords[count]) : std::to_string(count);
}

// Joins every key name in kEveryKey order with commas; the OtherName text quotes this as the order
// that decides which name on a line wins.
std::string KeyOrder() {
  std::string order;
  for (const plugin::Key key : kEveryKey) {
    if (!order.empty()) order += ", ";
    order += Name(key);
  }
  return order;
}

// Names and Jobs map keys to strings in the order given and leave the joining to Listed.
std::string Names(const std::vector<plugin::Key>& keys) {
  std::vector<std::string> names;
  for (const plugin::Key key : keys) names.push_back(Name(key));
  return Listed(names);
}

std::string Jobs(const std::vector<plugin::Key>& keys) {
  std::vector<std::string> jobs;
  for (const plugin::Key key : keys) jobs.push_back(Job(key));
  return Listed(jobs);
}

// A verb's form for what one key does ("acts"), or more together ("act").
std::string Verb(const std::vector<plugin::Key>& keys, const char* one, const char* many) {
  // The leading space lets callers append straight after a list of names: "bForward" plus " acts".
  return std::string(" ") + (keys.size() == 1 ? one : many);
}

// A value that keys step, in words: its name, and its steps one way and the other.
struct ValueWords {
  // name is used by StopText, bothWays by the text for steps that cancel.
  const char* name;
  const char* bothWays;
};

// kNone leaves the switch and gets two empty strings.
ValueWords WordsOf(plugin::FlightValue value) {
  switch (value) {
    case plugin::FlightValue::kSpeed:
      return {"speed", "the faster and slower steps"};
    case plugin::FlightValue::kYaw:
      return {"heading", "the left and right turns"};
    case plugin::FlightValue::kPitch:
      return {"nose level", "the nose-down and nose-up tilts"};
    case plugin::FlightValue::kNone:
      break;
  }
  return {"", ""};
}

// What a stop does, as the flight loop does it.
std::string StopText() {
  // Ties the words "to zero" to kStopValue: if the stop value ever differs, the build fails
  // instead of the text going wrong.
  static_assert(plugin::kStopValue == 0.0f, "the words say the stop sets values to zero");
  std::vector<std::string> names;
  // The values are named in kStoppedValues order.
  for (const plugin::FlightValue value : plugin::kStoppedValues) {
    names.push_back(WordsOf(value).name);
  }
  return "it sets " + Listed(names) + " to zero every frame";
}

// What holding one key does that sets all of `keys`: the toggle wins, the steps on one value
// cancel, the hand brake hides the steps on the values it stops, and whatever is left acts.
std::string HeldTogetherText(const std::vector<plugin::Key>& keys) {
  // Marks exactly the keys that share one code, as if the one key they share were held, so
  // OutcomeAmong can judge each key against the others.
  plugin::HeldKeys held{};
  for (const plugin::Key key : keys) held[static_cast<std::size_t>(key)] = true;
  std::vector<plugin::Key> toggledOut, stoppedOut, acting, actingSteps;
  std::vector<plugin::FlightValue> cancelled;
  // Each key lands in one bucket. Cancelled gathers values, not keys, and skips repeats, since
  // both keys stepping the same value report kCancelled.
  for (const plugin::Key key : keys) {
    const plugin::KeyRole role = plugin::Entry(key).role;
    switch (OutcomeAmong(held, key)) {
      case HeldOutcome::kToggledOut:
        toggledOut.push_back(key);
        break;
      case HeldOutcome::kStoppedOut:
        stoppedOut.push_back(key);
        break;
      case HeldOutcome::kCancelled: {
        const plugin::FlightValue value = plugin::EffectOf(role).steps;
        if (std::find(cancelled.begin(), cancelled.end(), value) == cancelled.end()) {
          cancelled.push_back(value);
        }
        break;
      }
      case HeldOutcome::kActs:
        acting.push_back(key);
        // Only acting keys that do not stop values go into actingSteps: they are the ones named as
        // still acting beside the hand brake.
        if (!plugin::EffectOf(role).stops) actingSteps.push_back(key);
        break;
    }
  }
  // The toggle is checked first and said alone, because when it wins no other key acts.
  if (!toggledOut.empty()) {
    return "the toggle wins: pressing the key switches flight mode, so " + Names(toggledOut) +
           Verb(toggledOut, "never acts", "never act");
  }
  // With nothing cancelled or stopped, every key acts: two keys give "one key does both at once",
  // three give "all three".
  if (cancelled.empty() && stoppedOut.empty()) {
    return "one key does " +
           (keys.size() == 2 ? std::string("both") : "all " + CountWord(keys.size())) +
           " at once (" + Jobs(acting) + ")";
  }
  std::vector<std::string> cancels;
  for (const plugin::FlightValue value : cancelled) {
    cancels.push_back(std::string(WordsOf(value).bothWays) + " cancel");
  }
  // Empty when nothing cancels and only the hand brake hides keys.
  std::string text = Listed(cancels);
  // Without a stop, either everything cancelled and the key does nothing, or the keys left over
  // act.
  if (stoppedOut.empty()) {
    if (acting.empty()) return text + ", so holding the key does nothing";
    return text + ", so only " + Names(acting) + Verb(acting, "acts", "act") + " (" + Jobs(acting) +
           ")";
  }
  // The "; " joins the two parts only when a cancellation text comes before the hand brake text.
  if (!text.empty()) text += "; ";
  text += "the hand brake wins: " + StopText() + ", so " + Names(stoppedOut) +
          Verb(stoppedOut, "shows", "show") + " no effect";
  // When no stepping key still acts, the sentence ends with the hand brake.
  if (actingSteps.empty()) return text;
  return text + ", while " + Names(actingSteps) + " still" + Verb(actingSteps, "acts", "act") +
         " (" + Jobs(actingSteps) + ")";
}

// A byte as a player can see it in an editor.
std::string ShownByte(unsigned char byte) {
  // Printable ASCII 0x21 to 0x7E is quoted as itself; space and tab are named, since quoted they
  // would look like nothing; any other byte is written in hex.
  if (byte >= 0x21 && byte < 0x7F) return std::string("'") + static_cast<char>(byte) + "'";
  if (byte == ' ') return "a space";
  if (byte == '\t') return "a tab";
  return "the byte 0x" + common::HexDigits(byte);
}

// Only a count of exactly 1 takes the singular: 0 gives "0 bytes".
std::string Plural(std::uint64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Rounded up, so that a size over a limit never reads as one at or below it.
std::string Size(std::uint64_t bytes) {
  constexpr std::uint64_t kKiB = 1024;
  // Rounding up: 65537 bytes gives (65537 + 1023) / 1024 = 65 KiB, above the 64 KiB of
  // kLargeFileBytes. From 1024 KiB on it rounds up again to MiB: 4097 KiB gives 5 MiB, while 4096
  // KiB gives 4 MiB.
  const std::uint64_t kib = (bytes + kKiB - 1) / kKiB;
  if (kib < kKiB) return std::to_string(kib) + " KiB";
  return std::to_string((kib + kKiB - 1) / kKiB) + " MiB";
}

// "120 (F9)", or the bare number for a code without a name.
std::string CodeAndName(std::int64_t code) {
  const std::string name = VirtualKeyName(code);
  return name.empty() ? std::to_string(code) : std::to_string(code) + " (" + name + ")";
}

// The mark as a player knows it.
std::string MarkName(ByteOrderMark mark) {
  // kNone, and any value the switch does not return for, falls through to "no byte-order mark".
  switch (mark) {
    case ByteOrderMark::kUtf8:
      return "a UTF-8 byte-order mark";
    case ByteOrderMark::kUtf16LittleEndian:
      return "a UTF-16 byte-order mark (FF FE)";
    case ByteOrderMark::kUtf16BigEndian:
      return "a UTF-16 byte-order mark (FE FF)";
    case ByteOrderMark::kUtf32LittleEndian:
      return "a UTF-32 byte-order mark (FF FE 00 00)";
    case ByteOrderMark::kUtf32BigEndian:
      return "a UTF-32 byte-order mark (00 00 FE FF)";
    case ByteOrderMark::kNone:
      break;
  }
  return "no byte-order mark";
}

// An encoding as Notepad's Save As list names it: newer Windows' name, then older Windows'.
std::string NotepadNames(const NotepadEncoding& encoding) {
  // newer and older are the two names a NotepadEncoding holds, quoted as the Save As list shows
  // them.
  return std::string("Notepad's \"") + encoding.newer + "\", or \"" + encoding.older +
         "\" in older Windows";
}

// What to do about a file saved in a wide encoding, in the words of Notepad's Save As.
constexpr const char* kSaveNarrow =
    "Save the file as ANSI or UTF-8 (in Notepad: File, Save As, Encoding)";

// "line 4", "lines 4 and 5", "lines 1 to 3", or "5 lines from line 2 to line 9".
std::string LinesText(const LineSpan& lines) {
  const std::string first = std::to_string(lines.first);
  const std::string last = std::to_string(lines.last);
  // One line, then two adjacent lines with "and".
  if (lines.count == 1) return "line " + first;
  if (lines.count == 2 && lines.last == lines.first + 1) return "lines " + first + " and " + last;
  // The count equals the span's length only when every line in it is counted, so "to" is used; a
  // shorter count means gaps, and the count is said outright.
  if (lines.count == lines.last - lines.first + 1) return "lines " + first + " to " + last;
  return std::to_string(lines.count) + " lines from line " + first + " to line " + last;
}

std::string Text(const finding::OtherName& f) {
  // The whole key order is spelled out so the player can see for themselves which name the parser
  // takes first.
  return "this line sets " + Name(f.key) + ", not " + Name(f.other) +
         ": when a line holds two key names, the first in the order " + KeyOrder() +
         " wins, wherever it stands. Give each key a line of its own, with no other key name on "
         "it";
}

std::string Text(const finding::ValueNotRead& f) {
  std::string why;
  // The reason follows the value's status; kValid leaves it empty.
  switch (f.status) {
    case plugin::ValueStatus::kEmpty:
      why = "nothing but blanks follows the colon";
      break;
    case plugin::ValueStatus::kNotANumber:
      why = f.hasColon ? "the text after the line's first colon does not begin with a number"
                       : "the line has no colon, so the plug-in looks for the number at the "
                         "line's start and finds none";
      break;
    case plugin::ValueStatus::kSignWithoutDigit:
      why = "a + or - must be followed directly by a digit";
      break;
    case plugin::ValueStatus::kOutOfRange:
      why = "the number is far too big to be a key code";
      break;
    case plugin::ValueStatus::kValid:
      break;
  }
  // A remark line mentions the key without setting it, so it gets only the reason and no advice.
  if (f.remark) return "this line mentions " + Name(f.key) + " but sets nothing: " + why;
  const std::string unset = Name(f.key) + " is not set by this line: " + why;
  // With several names on the line, the advice is to split it, not a single setting.
  if (f.severalNames) {
    return unset + ". Give each key a line of its own: its name, a colon and its code";
  }
  const std::string setBy = "line " + std::to_string(f.keySetBy);
  // meant holds the code the check took the author to mean; keySetBy is 0 when no other line sets
  // the key, and only otherwise is that line named for deletion.
  if (f.meant) {
    return unset + ". Write it as " + SettingFor(f.key, *f.meant) +
           (f.keySetBy != 0 ? ", and delete " + setBy + ", which sets it too" : "");
  }
  // No guessed code, but another line sets the key: its setting stands and nothing more is
  // advised.
  if (f.keySetBy != 0) return unset + "; the setting on " + setBy + " stands";
  // Neither a guess nor another line: the shipped setting is the example to copy.
  return unset + ". Write it with its code as a number, such as " + ShippedSetting(f.key);
}

// A look-alike character as a player can find it, and what to type instead.
std::string LookAlikeText(LookAlike what) {
  switch (what) {
    case LookAlike::kNoBreakSpace:
      return "a no-break space (as web pages and word processors give it) stands in the value, and "
             "the plug-in does not skip it as it skips a space";
    case LookAlike::kZeroWidthSpace:
      return "an invisible zero-width character stands in the value";
    case LookAlike::kFullWidthColon:
      return "the colon is a full-width colon (as an East Asian input method types it), which the "
             "plug-in does not take for one";
    case LookAlike::kFullWidthDigits:
      return "the digits are full-width digits (as an East Asian input method types them), which "
             "the plug-in does not read";
    // kQuotes gets no words here because Text for LookAlikeInValue words its own fix for it.
    case LookAlike::kQuotes:  // said with its own fix
    case LookAlike::kNone:
      break;
  }
  return "";
}

std::string Text(const finding::LookAlikeInValue& f) {
  const std::string unset = Name(f.key) + " is not set by this line: ";
  // Quotes are visible, so the advice is only to remove them and write the code bare.
  if (f.what == LookAlike::kQuotes) {
    return unset + "the plug-in reads no quotes. Remove them: " + SettingFor(f.key, f.code);
  }
  // The other look-alikes cannot be told apart in an editor, so the advice is to retype the whole
  // line.
  return unset + LookAlikeText(f.what) + ". Delete the line and type it afresh as " +
         SettingFor(f.key, f.code);
}

std::string Text(const finding::NameInLongerWord& f) {
  // The word is passed through common::Escaped before it is quoted.
  return "\"" + common::Escaped(f.word) + "\" holds the key name " + Name(f.key) +
         ", so the plug-in reads this line as " + Setting(f.key, f.code) +
         ". If the line belongs to another program, keep it out of this file";
}

std::string Text(const finding::MarkSpoilsFirstLine& f) {
  // With no guessed code, the shipped setting stands in as the example.
  return "the file starts with " + MarkName(f.mark) +
         ", and this first line has no colon, so its number is not at the line's start and " +
         Name(f.key) + " is not set. Write it with a colon, as " +
         (f.meant ? SettingFor(f.key, *f.meant) : ShippedSetting(f.key)) +
         ", or save the file as ANSI";
}

std::string Text(const finding::Overridden& f) {
  const std::string line = "line " + std::to_string(f.laterLine);
  // Same code twice: neither line changes anything, so either can go.
  if (f.code == f.laterCode) {
    return Setting(f.key, f.code) + " is set again, to the same code, by " + line +
           ": one of the two lines can go";
  }
  const std::string facts = Setting(f.key, f.code) + " here has no effect: " + line +
                            " sets it again (" + Setting(f.key, f.laterCode) +
                            "), and the last line for a key wins";
  // The later line has its own finding, so the text sends the player there instead of offering a
  // choice of lines to delete.
  if (f.laterToMend) return facts + ". Mend " + line + " as said there, then check again";
  // A comment-like or accidental line has its own finding that says what to do, so no
  // keep-or-delete choice is added.
  if (f.looksLikeComment || f.byAccident) return facts;
  return facts + ". To keep " + Setting(f.key, f.code) + ", delete " + line +
         "; else delete this line";
}

std::string Text(const finding::NumberCut& f) {
  // ShownByte names the byte the number stopped at, then the code the plug-in reads from the
  // digits before it.
  std::string text = "the number stops at " + ShownByte(f.stop) + ", so the plug-in reads " +
                     Name(f.key) + " as " + CodeAndName(f.code);
  // The code read is explained here, not in a finding of its own: say what it leaves the player.
  const KeyReach reach = KeyReachOf(f.code);
  // A code that no keyboard key sends leaves the key's job without a key, which this finding says
  // since no other finding will.
  if (reach == KeyReach::kNoKey || reach == KeyReach::kMouse) {
    text += " and there is no key for " + Job(f.key);
  }
  // A stop at x or X means a 0x prefix: "0x41" is read as 0.
  if (f.stop == 'x' || f.stop == 'X') text += " (hexadecimal is not read)";
  // A number meant that no key can have: nothing of the player's to keep.
  const std::string noCode =
      " no key's code either: only codes 0 to " + std::to_string(plugin::kKeySlotCount - 1) +
      " can be held. Write the code in decimal digits, such as " + ShippedSetting(f.key);
  const std::string write = ". Write " + Name(f.key) + ": " + f.meant.digits;
  // meant.from tells how the intended number was rebuilt: for "1O5" read as 1, kLetterO gives
  // digits "105" and the text asks to write the key with 105.
  switch (f.meant.from) {
    case MeantFrom::kHexadecimal:
      if (f.meant.digits.empty()) return text + ". 0x" + f.meant.written + " is" + noCode;
      return text + write + " (the decimal for 0x" + f.meant.written + ")";
    case MeantFrom::kSplit:
      if (f.meant.digits.empty()) return text + ". Joined, its digits make" + noCode;
      return text + write + " (one number, with no space in it)";
    case MeantFrom::kLetterO:
      if (f.meant.digits.empty()) return text + ". With zeros for the letters O, it is" + noCode;
      return text + write + " (with a zero for the letter O)";
    case MeantFrom::kNothing:
      break;
  }
  // kNothing: no intended number could be rebuilt, so only the general rule is given.
  return text + ". Write the code in decimal digits only, with a blank or nothing after it";
}

std::string Text(const finding::LooksLikeComment& f) {
  return "this line looks like a comment, but the file has no comments: it sets " +
         Setting(f.key, f.code) + ". To switch it off, delete the line";
}

std::string Text(const finding::LoneCr&) {
  return "a CR without LF ends a line here (old Mac line ends): only LF ends a line, so the "
         "plug-in reads this line and the next as one, which sets one key at most. Save with "
         "Windows (CR LF) line ends";
}

std::string Text(const finding::NearName& f) {
  return "\"" + common::Escaped(f.written) +
         "\" is not a key name, so this line sets nothing. Did you mean " + Name(f.key) +
         "? Names must match letter for letter, in the same case";
}

std::string Text(const finding::NoNameWithColon&) {
  return "this line has a colon but no key name, so it sets nothing";
}

std::string Text(const finding::Substitute& f) {
  // Only blanks after the 0x1A byte: nothing is lost. Otherwise the count of bytes after it says
  // how much the plug-in skips.
  if (f.onlyBlanksAfter) {
    return "the file ends with a 0x1A byte (an old end-of-file mark), which the plug-in stops at; "
           "nothing after it is lost";
  }
  return "a 0x1A byte (an old end-of-file mark) ends the file here: the plug-in ignores it and " +
         Plural(f.bytesAfter, "byte", "bytes") +
         " after it. Delete the byte, or move the lines after it above it";
}

std::string Text(const finding::HarmlessMark& f) {
  // Only the UTF-8 mark has a Notepad name here; any other mark is said to stand before text not
  // in its encoding.
  const std::string saved = f.mark == ByteOrderMark::kUtf8
                                ? " (" + NotepadNames(kUtf8WithMark) + ")"
                                : ", though its text is not in that encoding";
  return "the file starts with " + MarkName(f.mark) + saved +
         "; the plug-in reads it as part of the first line, which does no harm here";
}

std::string Text(const finding::Utf16& f) {
  // unitBytes picks UTF-32 over UTF-16, and bigEndian picks which of Notepad's UTF-16 names is
  // given.
  const std::string encoding = f.unitBytes == kUtf32Bytes ? "UTF-32 (which Notepad does not offer)"
                               : f.bigEndian ? "UTF-16 (" + NotepadNames(kUtf16BigEndian) + ")"
                                             : "UTF-16 (" + NotepadNames(kUtf16LittleEndian) + ")";
  // No other lines means the whole file is wide and no key is read from it.
  if (f.other.count == 0) {
    return "the file is saved as " + encoding +
           ": the plug-in finds no key name in it, so no key is set. " + kSaveNarrow;
  }
  // With both kinds of lines, both spans are named so the player sees which lines the plug-in does
  // read.
  return LinesText(f.utf16) + (f.utf16.count == 1 ? " is" : " are") + " saved as " + encoding +
         ", where the plug-in finds no key name: it reads only " + LinesText(f.other) + ". " +
         kSaveNarrow + ", with every key on a line of its own";
}

std::string Text(const finding::Size& f) {
  // At the read limit, bytesRead is only a lower bound, hence "more than" and "over": 4194304
  // bytes read gives "over 240 MiB" a second.
  const std::string size =
      f.readLimitReached ? "more than " + Size(f.bytesRead) : Size(f.bytesRead);
  std::string text = "the file is " + size +
                     ". The plug-in reads all of it again on every frame (at 60 frames a second, " +
                     (f.readLimitReached ? "over " : "") + Size(f.bytesRead * 60) +
                     " a second), which slows the game; the " + CountWord(plugin::kKeyCount) +
                     " settings need less than 1 KiB. Keep only them";
  if (f.readLimitReached) {
    text += ". This check read only the first " + Size(kReadLimitBytes) + " of it, up to line " +
            std::to_string(f.stoppedInLine) + ": that line and the lines after it are unchecked";
  }
  return text;
}

// A key no line sets: a finding for a key that is required, a note for one that may be left out.
std::string Text(const finding::Unset& f) {
  const plugin::Key key = f.key;
  const std::string text =
      Name(key) + " is not set by any line, so there is no key for " + Job(key);
  // The entry's need decides between a gentle note for a key that may be left out and a firm
  // request to add it.
  if (plugin::Entry(key).need == plugin::KeyNeed::kMayBeLeftOut) {
    return text + ": fine if you left it out on purpose, else add " + ShippedSetting(key);
  }
  // Flight mode off keeps the codes it has read for as long as the game runs; each flight starts
  // with none and reads the file afresh.
  return text +
         (plugin::Entry(key).role == plugin::KeyRole::kToggle
              ? " (the old key may still switch it on until the game restarts or a save is "
                "loaded, but then only leaving the vehicle switches it off)"
              : "") +
         ". Add " + ShippedSetting(key);
}

std::string Text(const finding::GameFunctionKey& f) {
  return Name(f.key) + ": " + CodeAndName(f.code) +
         ": in story mode the game uses F1 to F3 for its replay recorder and F5 to F8 for "
         "switching characters, and the script hook's sample trainer opens with F4, so this key "
         "does two things at once. " +
         "The shipped code, " + CodeAndName(plugin::Entry(f.key).shippedCode) + ", is free";
}

std::string Text(const finding::Code& f) {
  // Written as the file writes it, so a player who copies it gets what it says.
  const std::string setting = Name(f.key) + ": " + CodeAndName(f.code);
  const std::string instead = ". Write a keyboard key's code, such as " + ShippedSetting(f.key);
  // Each reach gets its own reason; kKeyboard and kNumberPad add nothing past the setting.
  switch (f.reach) {
    case KeyReach::kMouse:
      return setting +
             " is a mouse button: the plug-in hears only the keyboard, so there is no "
             "key for " +
             Job(f.key) + instead;
    case KeyReach::kNoKey:
      // The sign is tested first, so the cast to unsigned only sees codes that are not negative:
      // -1 is out of range, not wrapped.
      if (f.code < 0 || static_cast<std::uint32_t>(f.code) >= plugin::kKeySlotCount) {
        return setting + ": only codes 0 to " + std::to_string(plugin::kKeySlotCount - 1) +
               " can be held, so there is no key for " + Job(f.key) + instead;
      }
      return setting + ": no keyboard key sends this code, so there is no key for " + Job(f.key) +
             instead;
    case KeyReach::kRareKey:
      return setting + " is a key that few keyboards have; if yours has none, choose another";
    case KeyReach::kSideOfShift:
      return setting +
             ": the game's keyboard events may give this key as plain Shift (16), Ctrl (17) or "
             "Alt (18) instead; if the key does nothing, use that code";
    case KeyReach::kKeyboard:
    case KeyReach::kNumberPad:
      break;
  }
  return setting;
}

std::string Text(const finding::SharedCode& f) {
  // Two keys "both use" the code, more "all use" it, followed by what holding that one key does.
  return Names(f.keys) + (f.keys.size() == 2 ? " both use " : " all use ") + CodeAndName(f.code) +
         ": " + HeldTogetherText(f.keys) + ". Give each its own key";
}

std::string Text(const finding::NumberPad& f) {
  const std::size_t count = f.keys.size();
  // The count comes from the keys listed, and the pronoun follows it.
  return Plural(count, "key is", "keys are") +
         " on the number pad: " + (count == 1 ? "it works" : "they work") +
         " only with Num Lock on. With it off, the pad sends the arrow, Home, End and Page codes "
         "instead";
}

std::string Text(const finding::NamedTxt& f) {
  return "this file is named " + Shown(f.name) + ": " + HiddenTxtText(Shown(f.name));
}

std::string Text(const finding::OtherFileName& f) {
  return "the plug-in reads only a file named " + kKeyFile + "; this check reads " + Shown(f.name) +
         " as if it were that file";
}

std::string Text(const finding::InScripts& f) {
  return "this file is in the scripts folder, where the plug-in does not look: it reads " +
         kKeyFile + " only from the game's main folder. " + MoveUpText(f.mainFolder);
}

std::string Text(const finding::PluginMissing&) {
  return kPlugin +
         " is not in this folder: in the game, the key file must be beside it, in the game's main "
         "folder";
}

std::string Text(const finding::HookMissing&) {
  return kHook +
         " is not in this folder, so it is not the game's main folder, or the script hook is not "
         "installed: the plug-in and its key file work only in the main folder, beside the script "
         "hook";
}

std::string Text(const finding::ScriptsCopyIgnored&) {
  return "the " + kKeyFile + " in the scripts folder is not read; only this one is";
}

std::string Text(const finding::Twin& f) {
  const std::string name = Shown(f.name) + ShownAsText(f.name);
  if (!f.savedLater) {
    return name + " beside this file is not read (the plug-in reads only " + kKeyFile +
           "); it was not saved after this file";
  }
  return name + " beside this file was saved after it, but the plug-in reads only " + kKeyFile +
         ", so changes made in " + Shown(f.name) + " have no effect. If you edited " +
         Shown(f.name) + ", put its lines in place of those in " + kKeyFile +
         " and save that, then delete " + Shown(f.name);
}

std::string Text(const finding::KeyFileBeside& f) {
  const std::string text = "the plug-in reads the " + kKeyFile + " beside this file, not this one";
  if (!f.savedLater) return text + "; this check reads this one as if it were that file";
  return text +
         ", and this one was saved after it, so changes made here have no effect. Put this "
         "file's lines in place of those in " +
         kKeyFile + " and save that, then check it";
}

std::string Text(const finding::PluginInScripts&) {
  return kPlugin +
         " is not here but in the scripts folder: move it up into this folder, beside "
         "this key file, which stays here (both belong in the game's main folder)";
}

std::string Text(const finding::InsideZip& f) {
  return "this folder is " + Shown(f.zipFolder) +
         ", where Windows put the zip's files to open them: the game never reads them here. "
         "Unpack the zip first (right-click it, Extract All); " +
         TheFileThatCountsText();
}

std::string Text(const finding::DownloadFolder&) {
  return "this is the unpacked download (" + std::string(kChecksumsFileName) + " is here, " +
         kHook + " is not), not the game's folder: the key file here does nothing in the game; " +
         TheFileThatCountsText();
}

std::string Text(const finding::MoreLikeThis& f) {
  if (f.lastLine == f.shownLine) {
    return "... and " + std::to_string(f.more) + " more like it on line " +
           std::to_string(f.shownLine);
  }
  return "... and " + Plural(f.more, "more line", "more lines") + " like line " +
         std::to_string(f.shownLine) + ", the last of them line " + std::to_string(f.lastLine);
}

// The keys as the plug-in would load them, one a line, the codes in a column.
std::string KeyTable(const KeyBindingReport& report) {
  std::string table;
  for (const plugin::Key key : kEveryKey) {
    std::string name = Name(key);
    // Padding every name to kLongestKeyName plus two puts the codes in one column.
    name.resize(plugin::kLongestKeyName + 2, ' ');
    std::string code = "not set";
    // A key no line sets keeps "not set".
    if (const std::optional<std::int32_t> setTo = report.codes[key]) {
      code = CodeAndName(*setTo);
      // Only a code no key sends is flagged in the table; other reaches are left to their
      // findings.
      if (KeyReachOf(*setTo) == KeyReach::kNoKey) code += " (no key sends it)";
    }
    table += WrapForConsole(name + code);
  }
  return table;
}

// Under the key table, when the check stopped at its read limit.
std::string PartlyReadText() {
  return "(as the lines that end within the first " + Size(kReadLimitBytes) +
         " of the file set them: a line further on can change them in the game)";
}

std::string VerdictText(std::uint64_t problems, std::size_t keysLeftOut) {
  // Three verdicts: fine with every key set, fine with some keys left out, or problems to fix.
  if (problems == 0 && keysLeftOut == 0) {
    return "Verdict: all " + CountWord(plugin::kKeyCount) +
           " keys are set to keyboard keys and work together. This file is fine.";
  }
  if (problems == 0) {
    return "Verdict: " + Plural(keysLeftOut, "key", "keys") +
           " left out; those set are keyboard keys and work together. This file is fine.";
  }
  return "Verdict: " + Plural(problems, "problem", "problems") + " found above. Fix " +
         (problems == 1 ? "it" : "them") + ", save the file and check again.";
}

}  // namespace

std::string FindingText(const Finding& finding) {
  // std::visit picks the Text overload by the type held in facts, so each kind of finding needs an
  // overload here for this to compile.
  return std::visit([](const auto& facts) { return Text(facts); }, finding.facts);
}

std::string ReportText(const KeyBindingReport& report) {
  std::string text = KeyTable(report);
  if (report.partlyRead) text += WrapForConsole(PartlyReadText());
  std::string findings;
  for (const Finding& finding : report.findings) {
    std::string line = finding.line == 0 ? "" : "line " + std::to_string(finding.line) + ": ";
    if (IsNote(finding)) line += "note: ";
    findings += WrapForConsole(line + FindingText(finding));
  }
  // The blank line between table and findings appears only when there are findings.
  if (!findings.empty()) text += "\n" + findings;
  return text + "\n" + WrapForConsole(VerdictText(report.problems, report.keysLeftOut));
}

}  // namespace airdrift::tools
