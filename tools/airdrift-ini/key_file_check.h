// airdrift-ini's check of a key file's bytes: the keys as the plug-in loads them, and every place
// where the game will not do what the file asks, as data. The rules, each over the whole file:
//  - a line that reads as a setting must set that key to that code (else kNotSet, with its cause);
//  - the line that decides a key's code must read as that setting (else kSetByAccident);
//  - every key set is reached on a keyboard, under the Num Lock state the file needs, and no
//    code shared by keys hides one of them;
//  - the toggle is set, and the plug-in's read on every frame stays cheap.
// Advice is not made here: advice.h proves it against this check.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "input/key_table.h"
#include "tools/airdrift-ini/held_together.h"
#include "tools/airdrift-ini/per_key.h"
#include "tools/airdrift-ini/shown_setting.h"

namespace airdrift::tools {

// The plug-in reads the whole file on every frame: past this size the game pays for it.
inline constexpr std::uint64_t kLargeFileBytes = 64 * 1024;
// How many findings of one class (ClassOf) about lines are shown; the rest are counted.
inline constexpr std::size_t kShownPerKind = 3;

enum class FindingKind : std::uint8_t {
  // About a line.
  kNotSet,         // the line reads as `key`: `shown`, but the plug-in does not load that
  kSetByAccident,  // `key` gets `code` from this line, which does not read as that setting
  // About the keys.
  kNoKeySends,      // `code` of `key` is sent by no key
  kMouseButton,     // `code` of `key` is a mouse button, which never reaches the plug-in
  kRareKey,         // note: few keyboards have it
  kSideKey,         // note: a left or right Shift, Ctrl or Alt, which may come as the plain one
  kGameKey,         // note: the game or the script hook uses it too
  kSharedCode,      // `keys` share `code`, and pressing it hides `hidden`
  kSharedCodeActs,  // note: `keys` share `code`, and pressing it does all they do
  kNumLockToggled,  // `key` is on Num Lock, which switches the pad keys `keys` off and on
  kNumLockBoth,     // `keys` need Num Lock on, `others` need it off
  kNumberPad,       // note: `keys` work only with Num Lock on
  kNumLockOff,      // note: `keys` work only with Num Lock off
  kNoToggle,        // no line sets the toggle: flight mode cannot be switched on
  kLeftOut,         // note: `keys` are set by no line, and have no key
  // About the file.
  kWideText,     // saved as UTF-16 or UTF-32: the plug-in reads no name in it
  kLargeRead,    // the plug-in reads `bytes` on every frame
  kReadStopped,  // the checker's read limit cut the file, in `line`
  kCount,
};

// Why a line that reads as a setting does not set it.
enum class Cause : std::uint8_t {
  kNone,           // a finding of another kind, or a line set by accident on its own
  kJoinedLines,    // a lone CR joins it with other lines into one for the plug-in
  kAfterEnd,       // it stands after the 0x1A byte that ends the file for the plug-in
  kNameDiffers,    // the name reads right but a character in it is another (`odd`)
  kMisspelt,       // the name is a slip away from the key's
  kOtherKeyFirst,  // the plug-in takes `other` from the line: its name comes first in its order
  kNoColon,        // no colon, and the line does not begin with the number
  kValueUnread,    // after the colon comes no number the plug-in reads (`odd` may say why)
  kNumberCut,      // the plug-in reads `readAs`, where the line shows more
  kOutOfRange,     // the number is past what the plug-in reads
  kSetAgain,       // line `laterLine` sets the key again, to `laterCode`
  kComment,        // (kSetByAccident) the line reads as a comment, which the plug-in has not
  kCount,
};

struct Finding {
  FindingKind kind{};
  std::uint64_t line = 0;  // the shown line; 0 for the file or the keys as a whole
  plugin::Key key{};
  std::optional<std::int64_t> code;  // kNotSet: the code the line shows, if one number
  // kNotSet
  Cause cause{};
  NameMatch match = NameMatch::kExact;
  OddCharacter odd;
  bool numberGoesOn = false;
  std::optional<std::int32_t> readAs;
  plugin::Key other{};
  std::uint64_t laterLine = 0;
  std::int32_t laterCode = 0;
  // kSharedCode and the Num Lock kinds
  std::vector<plugin::Key> keys;
  std::vector<plugin::Key> hidden;
  std::vector<HeldOutcome> outcomes;  // of each hidden key
  std::vector<plugin::Key> others;
  // kWideText: the bytes of a character; kLargeRead: bytes read on every frame
  std::uint64_t number = 0;
  bool bigEndian = false;
  bool cutAtLimit = false;  // kLargeRead: the file goes on past the bytes read
  bool operator==(const Finding&) const = default;
};

bool IsProblem(FindingKind kind);

// Findings of one class say the same of different lines: their kind, and for kNotSet their cause.
std::size_t ClassOf(const Finding& finding);
inline constexpr std::size_t kClasses =
    static_cast<std::size_t>(FindingKind::kCount) * static_cast<std::size_t>(Cause::kCount);

// A finding's kind, key and code: the same problem before and after an edit, whatever lines moved.
struct ProblemId {
  FindingKind kind;
  plugin::Key key;
  std::optional<std::int64_t> code;
  auto operator<=>(const ProblemId&) const = default;
};
ProblemId IdOf(const Finding& finding);

struct KeyFileReport {
  // The code each key has as the plug-in loads it; none for a key no line sets.
  PerKey<std::optional<std::int32_t>> codes;
  PerKey<std::uint64_t> decidedBy;  // the shown line that sets it last; 0 for none
  PerKey<bool> readAsSet;           // some line reads as its setting (whether it sets it or not)
  PerKey<bool> misread;             // the line that sets it reads as another code
  bool cutAtLimit = false;
  // Shown: at most kShownPerKind findings of each kind about lines, in file order, then the rest.
  std::vector<Finding> findings;
  // By the class of a finding about a line (ClassOf): how many beyond those shown, and the line
  // of the last of them.
  std::vector<std::uint64_t> moreOfClass;
  std::vector<std::uint64_t> lastOfClass;
  std::set<ProblemId> problems;  // every problem, shown or counted, each once
};

// Checks a key file's bytes (as far as they were read). `cutAtLimit`: the read limit cut them.
KeyFileReport CheckKeyFile(std::string_view bytes, bool cutAtLimit = false);

// UTF-16 or UTF-32 text (WideUnit) as UTF-8, without its mark; other bytes as they are.
std::string FromWide(std::string_view bytes);

// The file's bytes as the plug-in sees them when they are text saved with `unitBytes` bytes to a
// character: 0 when they are not.
std::size_t WideUnit(std::string_view bytes, bool& bigEndian);

}  // namespace airdrift::tools
