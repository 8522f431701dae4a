// What airdrift-ini says about a key binding file: the eight keys as the plug-in would load them,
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

#include "tools/key_binding_lines.h"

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

enum class FindingKind : std::uint8_t {
  kFileName,
  kValueNotRead,
  kNumberCut,
  kLooksLikeComment,
  kNearName,
  kOtherNames,
  kLoneCr,
  kByteOrderMark,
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

struct KeyFileCheck {
  KeyLineFeed lines;
  std::vector<Finding> findings;  // at most kShownPerKind of each kind, plus the per-key ones
  std::array<std::uint64_t, static_cast<std::size_t>(FindingKind::kCount)> seen{};
  std::array<std::uint64_t, static_cast<std::size_t>(FindingKind::kCount)> lastLine{};
  std::uint64_t findingCount = 0;  // shown or counted
  std::array<std::optional<std::int32_t>, plugin::kKeyCount> codes;
  std::array<std::uint64_t, plugin::kKeyCount> setBy{};
  std::array<std::vector<Finding>, plugin::kKeyCount> decidingLineFindings;  // of the line in setBy
  // Whether a line's finding already says how to write the key's line (its value not read, or its
  // name misspelt): then a key left unset needs no advice of its own, which would be other advice.
  std::array<bool, plugin::kKeyCount> advised{};
  std::array<unsigned char, 64> start{};  // the file's first bytes, to tell its encoding
  std::size_t startLength = 0;
  bool byteOrderMarkSpoils = false;  // it stands where the first line's number is looked for
  std::uint64_t bytesRead = 0;
  std::uint64_t newlines = 0;  // before the end of what the parser reads
  bool readLimitReached = false;
  bool substituteSeen = false;
  std::uint64_t substituteLine = 0;
  std::uint64_t bytesAfterSubstitute = 0;
  bool onlyBlanksAfterSubstitute = true;
};

void BeginKeyFileCheck(KeyFileCheck& check);
// Feeds the file's next bytes. Returns false once kReadLimitBytes have been read: stop reading.
bool FeedKeyFileCheck(KeyFileCheck& check, std::span<const unsigned char> bytes);
// What the caller knows about the file's name and place (see key_file_place.h).
void AddFileFinding(KeyFileCheck& check, std::string text, bool note);
// Writes the report and returns kBindingsFine or kBindingsHaveFindings.
int FinishKeyFileCheck(KeyFileCheck& check, std::string& report);

// The whole check of bytes held in memory.
int ExplainKeyBindings(std::string_view bytes, std::string& report);

}  // namespace airdrift::tools
