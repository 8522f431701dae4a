// What airdrift-ini says about a key binding file: the keys as the plug-in would load them,
// what in the file will not do what its author meant (findings), what is worth knowing (notes),
// and a closing verdict. The file is fed in pieces and checked in fixed memory: findings that
// repeat are shown a few times and then counted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "input/key_bindings.h"
#include "tools/key_file_encoding.h"

namespace airdrift::tools {

inline constexpr int kBindingsFine = 0;
inline constexpr int kBindingsHaveFindings = 1;
inline constexpr int kBindingsUnreadable = 2;

// The plug-in reads the whole file on every frame: past this size the game pays for it.
inline constexpr std::uint64_t kLargeFileBytes = 64 * 1024;
// The checker reads no further than this, so that endless input still gets a verdict.
inline constexpr std::uint64_t kReadLimitBytes = 4 * 1024 * 1024;
// How often one kind of finding is shown before the rest of its kind are only counted.
inline constexpr std::size_t kShownPerKind = 3;
// How much of each line the checks that look at its text see: enough for any line a person
// writes by hand; a longer line is checked on its first bytes.
inline constexpr std::size_t kLineTextBytes = 256;

enum class FindingKind : std::uint8_t {
  kFileName,
  kValueNotRead,
  kNumberCut,
  kLooksLikeComment,
  kNearName,
  kOtherNames,
  kLoneCr,
  kByteOrderMark,
  kUtf16,
  kSubstitute,
  kNoNameWithColon,
  kOverridden,
  kCode,
  kShared,
  kUnset,
  kSize,
  kPlace,
  kCount,
};

struct Finding {
  std::uint64_t line;  // 0: about the file as a whole
  FindingKind kind;
  bool note;  // a note never changes the verdict
  std::string text;
};

// The check's own record of what the lines said: plain data, filled as the lines come.
struct KeyFileFindings {
  std::vector<Finding> findings;  // at most kShownPerKind of each kind, plus the per-key ones
  std::array<std::uint64_t, static_cast<std::size_t>(FindingKind::kCount)> seen{};
  std::array<std::uint64_t, static_cast<std::size_t>(FindingKind::kCount)> lastLine{};
  std::uint64_t findingCount = 0;  // shown or counted
  // The keys as the plug-in loads them: stored by the loader's own sink. A field counts as set
  // once a line has set it (setBy, its line number).
  plugin::KeyBindings record;
  std::array<std::uint64_t, plugin::kKeyCount> setBy{};
  std::array<std::vector<Finding>, plugin::kKeyCount> decidingLineFindings;  // of the line in setBy
  // Whether a line's finding already says how to write the key's line (its value not read, or its
  // name misspelt): then a key left unset needs no advice of its own, which would be other advice.
  std::array<bool, plugin::kKeyCount> advised{};
  std::string_view firstLineMark;    // the byte-order mark that line 1 starts with, if any
  bool byteOrderMarkSpoils = false;  // it stands where the first line's number is looked for
  // Lines saved as UTF-16, in which the plug-in sees no name, and the other lines.
  LineSpan utf16Lines;
  LineSpan otherLines;
  plugin::KeyMask namesInUtf16 = 0;  // the keys that UTF-16 lines name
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
  // What the caller knows about the file's name and place (see key_file_place.h).
  void AddFileFinding(std::string text, bool note);
  // Writes the report and returns kBindingsFine or kBindingsHaveFindings.
  int Finish(std::string& report);

  // The code each key has from the lines ended so far (all of them, after Finish), as the plug-in
  // loads it; none for a key that no line sets. This is what the report's table shows.
  std::optional<std::int32_t> Code(std::size_t key) const;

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
  std::uint64_t bytesAfterSubstitute_ = 0;
  bool onlyBlanksAfterSubstitute_ = true;
};

// The whole check of bytes held in memory.
int ExplainKeyBindings(std::string_view bytes, std::string& report);

}  // namespace airdrift::tools
