// airdrift-ini's check of a key binding file: the keys as the plug-in would load them, what in the
// file will not do what its author meant (findings), what is worth knowing (notes), and the counts
// a verdict rests on. All of it data (key_findings.h); key_binding_texts.h puts it in words. The
// file is fed in pieces and checked in fixed memory: findings that repeat are kept a few times
// and then counted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "common/exit_status.h"
#include "input/key_bindings.h"
#include "tools/airdrift-ini/key_file_encoding.h"
#include "tools/airdrift-ini/key_findings.h"
#include "tools/airdrift-ini/per_key.h"

namespace airdrift::tools {

inline constexpr int kBindingsFine = common::kExitFine;
inline constexpr int kBindingsHaveFindings = common::kExitFindings;
inline constexpr int kBindingsUnreadable = common::kExitNotDone;

// The plug-in reads the whole file on every frame: past this size the game pays for it.
inline constexpr std::uint64_t kLargeFileBytes = 64 * 1024;
// The checker reads no further than this, so that endless input still gets a verdict.
inline constexpr std::uint64_t kReadLimitBytes = 4 * 1024 * 1024;
// How often one kind of finding is shown before the rest of its kind are only counted.
inline constexpr std::size_t kShownPerKind = 3;
// How much of each line the checks that look at its text see: enough for any line a person
// writes by hand; a longer line is checked on its first bytes.
inline constexpr std::size_t kLineTextBytes = 256;

// What the check found, in the order a report shows it.
struct KeyBindingReport {
  // The code each key has as the plug-in loads it; none for a key that no line sets.
  PerKey<std::optional<std::int32_t>> codes;
  bool partlyRead = false;  // the read limit stopped the check: a later line may change a code
  // In file order, what concerns the file as a whole last. After the last shown finding of a kind
  // that was only counted beyond kShownPerKind comes a MoreLikeThis.
  std::vector<Finding> findings;
  std::uint64_t problems = 0;   // findings that are no notes, shown or counted
  std::size_t keysLeftOut = 0;  // keys no line sets (only read when nothing is a problem, so
                                // never the toggle, whose absence is one)
  int Status() const { return problems == 0 ? kBindingsFine : kBindingsHaveFindings; }
  bool operator==(const KeyBindingReport&) const = default;
};

// The check's own record of what the lines said: plain data, filled as the lines come.
struct KeyFileFindings {
  std::vector<Finding> findings;  // at most kShownPerKind of each kind, plus the per-key ones
  std::array<std::uint64_t, kFindingKinds> seen{};
  std::array<std::uint64_t, kFindingKinds> lastLine{};
  std::uint64_t problems = 0;  // shown or counted
  // The keys as the plug-in loads them: stored by the loader's own sink. A field counts as set
  // once a line has set it (setBy, its line number).
  plugin::KeyBindings record;
  PerKey<std::uint64_t> setBy;
  PerKey<std::vector<Finding>> decidingLineFindings;  // of the line in setBy
  // The line in setBy holds another key's name, or the name inside a longer word, or its number is
  // cut short (1O5 read as 1): it sets its key by accident, and its own finding says how to mend
  // it.
  PerKey<bool> setByAccident;
  // Whether a line's finding already says how to write the key's line (its value not read, or its
  // name misspelt): then a key left unset needs no advice of its own, which would be other advice.
  PerKey<bool> advised;
  ByteOrderMark firstLineMark = ByteOrderMark::kNone;  // the mark that line 1 starts with
  bool byteOrderMarkSpoils = false;  // it stands where the first line's number is looked for
  // Lines saved as UTF-16 (or UTF-32), in which the plug-in sees no name, and the other lines.
  LineSpan utf16Lines;
  LineSpan otherLines;
  plugin::KeyMask namesInUtf16 = 0;  // the keys that UTF-16 lines name
  std::size_t wideUnitBytes = 0;     // of the widest encoding found: kUtf16Bytes or kUtf32Bytes
};

// airdrift-ini's check of one file, fed in pieces. It parses with the plug-in's own parser, whose
// sink points back at the check, so a check is never copied.
class KeyFileCheck {
 public:
  KeyFileCheck() : parser_(LineSink{this}) {}
  KeyFileCheck(const KeyFileCheck&) = delete;
  KeyFileCheck& operator=(const KeyFileCheck&) = delete;

  // Feeds the file's next bytes. Returns false once kReadLimitBytes have been read: stop reading.
  bool Feed(std::span<const unsigned char> bytes);
  // What the caller found about the file's name and place (see key_file_place.h).
  void AddPlaceFinding(const Finding& finding);
  // Ends the check. Call once.
  KeyBindingReport Finish();

  // The code each key has from the lines ended so far (all of them, after Finish), as the plug-in
  // loads it; none for a key that no line sets.
  std::optional<std::int32_t> Code(plugin::Key key) const;

 private:
  struct LineSink {
    KeyFileCheck* check;
    void operator()(const plugin::KeyBindingLine& line) const;
  };

  KeyFileFindings findings_;
  plugin::KeyBindingParser<LineSink, kLineTextBytes> parser_;
  std::uint64_t bytesRead_ = 0;
  bool readLimitReached_ = false;
  bool substituteSeen_ = false;
  std::uint64_t substituteLine_ = 0;
  std::uint64_t substituteAt_ = 0;  // the 0x1A byte's place in the file
  std::uint64_t bytesAfterSubstitute_ = 0;
  bool onlyBlanksAfterSubstitute_ = true;
};

// The whole check of bytes held in memory.
KeyBindingReport CheckKeyBindings(std::string_view bytes);

}  // namespace airdrift::tools
