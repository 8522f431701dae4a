// What airdrift-ini finds in a key file and around it, as data: each finding is one kind with the
// facts it rests on (the key, the code, the line, the other key, ...). The check and the look at
// the file's place make these; key_binding_texts.h alone turns them into sentences.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "input/key_bindings.h"
#include "tools/airdrift-ini/key_file_encoding.h"
#include "tools/airdrift-ini/key_line_text.h"
#include "tools/airdrift-ini/virtual_keys.h"

namespace airdrift::tools::finding {

// Each kind of finding carries its row, kRow: whether it is a note (which never changes the
// verdict) or a problem, and how it repeats. A kind without a row does not compile (see
// FindingFacts below), so a new kind cannot be half added.
enum class Weight : std::uint8_t {
  kNote,
  kProblem,
  kByFacts,  // the kind's Note() decides from the facts
  kCount,    // neither: it counts findings of another kind
};
enum class Repeats : std::uint8_t {
  kByLine,  // may come on every line: the first kShownPerKind are shown, the rest counted
  kOnce,    // at most once for a key or for the file: every one is shown
};
struct KindRow {
  Weight weight;
  Repeats repeats;
};

// ---- About one line ----

// The line names `key` and, further on in the table's order, `other`: only `key` is set.
struct OtherName {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kByLine};
  plugin::Key key;
  plugin::Key other;
  bool operator==(const OtherName&) const = default;
};

// The line names `key`, but its value is not read. `meant`: the code the line seems to mean.
// `remark`: words stand before the name ("My change: bForward is now W"), so the line is a remark
// about the key rather than a setting, and only noted. `severalNames`: the line names other keys
// too, so what it was meant to set is not known. `keySetBy`: the line that sets the key, if any
// does (then advice to write a code would change a key that works).
struct ValueNotRead {
  static constexpr KindRow kRow{Weight::kByFacts, Repeats::kByLine};
  plugin::Key key;
  plugin::ValueStatus status;
  bool hasColon;
  std::optional<std::int32_t> meant;
  bool remark = false;
  bool severalNames = false;
  std::uint64_t keySetBy = 0;
  bool Note() const { return remark; }
  bool operator==(const ValueNotRead&) const = default;
};

// The line names `key`, but a character that looks like another, or hides, stands in its value
// (`what`): without it the line would set `code`.
struct LookAlikeInValue {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kByLine};
  plugin::Key key;
  LookAlike what;
  std::int32_t code;
  bool operator==(const LookAlikeInValue&) const = default;
};

// The line sets `key` to `code` because the key's name stands inside a longer word, `word`
// ("bForwardSpeedMax", another mod's setting, say).
struct NameInLongerWord {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kByLine};
  plugin::Key key;
  std::string word;
  std::int32_t code;
  bool operator==(const NameInLongerWord&) const = default;
};

// A byte-order mark stands where the first line's number is looked for (the line has no colon).
struct MarkSpoilsFirstLine {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kOnce};
  plugin::Key key;
  ByteOrderMark mark;
  std::optional<std::int32_t> meant = {};  // the code the line starts with, after the mark
  bool operator==(const MarkSpoilsFirstLine&) const = default;
};

// A later line, `laterLine`, sets `key` again, to `laterCode`: this line's `code` has no effect. A
// problem, since an edit on this line does nothing, unless both lines give the same code or this
// one looks like a comment (switched off, as its writer meant).
struct Overridden {
  static constexpr KindRow kRow{Weight::kByFacts, Repeats::kByLine};
  plugin::Key key;
  std::int32_t code;
  std::uint64_t laterLine;
  std::int32_t laterCode;
  bool looksLikeComment = false;
  // A line sets the key by accident when another key's name is on it, the name is inside a longer
  // word, or its number is cut short (0x1FF read as 0): deleting the other line would keep a code
  // nobody meant. This one, so set, is undone by the later line, as the player wants; the later
  // one, so set, must be mended.
  bool byAccident = false;
  bool laterToMend = false;
  bool Note() const {
    return code == laterCode || looksLikeComment || (byAccident && !laterToMend);
  }
  bool operator==(const Overridden&) const = default;
};

// `key` is read as `code` because its digits stop at `stop`, a byte that is no blank, or a blank
// with more digits after it; `meant` is how it was probably meant to be written.
struct NumberCut {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kByLine};
  plugin::Key key;
  std::int32_t code;
  unsigned char stop;
  MeantNumber meant;
  bool operator==(const NumberCut&) const = default;
};

// The line starts as a comment does elsewhere ("#", ";", "//"), but sets `key` to `code`.
struct LooksLikeComment {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kByLine};
  plugin::Key key;
  std::int32_t code;
  bool operator==(const LooksLikeComment&) const = default;
};

// A CR that no LF follows: the next line is read as part of this one.
struct LoneCr {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kByLine};
  bool operator==(const LoneCr&) const = default;
};

// `written` stands where a name goes and is one slip away from `key`'s name.
struct NearName {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kByLine};
  std::string written;
  plugin::Key key;
  bool operator==(const NearName&) const = default;
};

// A colon, but no key name: the line sets nothing.
struct NoNameWithColon {
  static constexpr KindRow kRow{Weight::kNote, Repeats::kByLine};
  bool operator==(const NoNameWithColon&) const = default;
};

// A 0x1A byte ends the file on this line; `bytesAfter` follow it.
struct Substitute {
  static constexpr KindRow kRow{Weight::kByFacts, Repeats::kOnce};
  std::uint64_t bytesAfter;
  bool onlyBlanksAfter;
  bool Note() const { return onlyBlanksAfter; }  // then nothing is lost
  bool operator==(const Substitute&) const = default;
};

// The file starts with `mark`, which does no harm here.
struct HarmlessMark {
  static constexpr KindRow kRow{Weight::kNote, Repeats::kOnce};
  ByteOrderMark mark;
  bool operator==(const HarmlessMark&) const = default;
};

// ---- About the file as a whole ----

// Lines saved as UTF-16 (or UTF-32) hide key names; `other`: the lines the plug-in does read (none:
// the whole file is UTF-16).
struct Utf16 {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kOnce};
  LineSpan utf16;
  LineSpan other;
  std::size_t unitBytes = kUtf16Bytes;  // kUtf32Bytes: saved as UTF-32
  bool bigEndian = false;
  bool operator==(const Utf16&) const = default;
};

// The file is larger than the plug-in should read every frame.
struct Size {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kOnce};
  std::uint64_t bytesRead;
  bool readLimitReached;
  std::uint64_t stoppedInLine = 0;  // where the read limit fell, when it was reached
  bool operator==(const Size&) const = default;
};

// No line sets `key`.
struct Unset {
  static constexpr KindRow kRow{Weight::kByFacts, Repeats::kOnce};
  plugin::Key key;
  // A key a player may leave out is only noted; one that must be there is a problem.
  bool Note() const { return plugin::Entry(key).need == plugin::KeyNeed::kMayBeLeftOut; }
  bool operator==(const Unset&) const = default;
};

// `key`'s code is a key that the game or the script hook also uses.
struct GameFunctionKey {
  static constexpr KindRow kRow{Weight::kNote, Repeats::kOnce};
  plugin::Key key;
  std::int32_t code;
  bool operator==(const GameFunctionKey&) const = default;
};

// `key`'s code is not a plain keyboard key: `reach` says what it is.
struct Code {
  static constexpr KindRow kRow{Weight::kByFacts, Repeats::kOnce};
  plugin::Key key;
  std::int32_t code;
  KeyReach reach;
  // A key that few keyboards have, or that may come as its plain modifier, still works for most.
  bool Note() const { return reach == KeyReach::kRareKey || reach == KeyReach::kSideOfShift; }
  bool operator==(const Code&) const = default;
};

// `keys` (two or more, in table order) share `code`.
struct SharedCode {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kOnce};
  std::vector<plugin::Key> keys;
  std::int32_t code;
  bool operator==(const SharedCode&) const = default;
};

// `keys` are on the number pad.
struct NumberPad {
  static constexpr KindRow kRow{Weight::kNote, Repeats::kOnce};
  std::vector<plugin::Key> keys;
  bool operator==(const NumberPad&) const = default;
};

// ---- About the file's name and place ----

// The file checked is named `name`, ending in .txt.
struct NamedTxt {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kOnce};
  std::filesystem::path name;
  bool operator==(const NamedTxt&) const = default;
};

// The file checked is named `name`, not the key file's name.
struct OtherFileName {
  static constexpr KindRow kRow{Weight::kNote, Repeats::kOnce};
  std::filesystem::path name;
  bool operator==(const OtherFileName&) const = default;
};

// The file checked is in a scripts folder; `mainFolder` is where it belongs.
struct InScripts {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kOnce};
  std::filesystem::path mainFolder;
  bool operator==(const InScripts&) const = default;
};

// The plug-in or the script hook is not beside the file.
struct PluginMissing {
  static constexpr KindRow kRow{Weight::kNote, Repeats::kOnce};
  bool operator==(const PluginMissing&) const = default;
};
struct HookMissing {
  static constexpr KindRow kRow{Weight::kNote, Repeats::kOnce};
  bool operator==(const HookMissing&) const = default;
};

// A key file in the scripts folder beside this one is not read.
struct ScriptsCopyIgnored {
  static constexpr KindRow kRow{Weight::kNote, Repeats::kOnce};
  bool operator==(const ScriptsCopyIgnored&) const = default;
};

// Beside the key file stands `name`, named like it (a .txt ending, a copy's number, other letter
// case), which the plug-in does not read; `savedLater`: it was saved after the key file.
struct Twin {
  static constexpr KindRow kRow{Weight::kByFacts, Repeats::kOnce};
  std::string name;
  bool savedLater;
  // An edit saved there is lost; an older copy only lies about.
  bool Note() const { return !savedLater; }
  bool operator==(const Twin&) const = default;
};

// The file checked is not the key file, which stands beside it; `savedLater`: the file checked
// was saved after it.
struct KeyFileBeside {
  static constexpr KindRow kRow{Weight::kByFacts, Repeats::kOnce};
  bool savedLater;
  bool Note() const { return !savedLater; }
  bool operator==(const KeyFileBeside&) const = default;
};

// The plug-in is not beside the key file but in the scripts folder below it.
struct PluginInScripts {
  static constexpr KindRow kRow{Weight::kNote, Repeats::kOnce};
  bool operator==(const PluginInScripts&) const = default;
};

// The folder is one that Windows made to open a zip (`zipFolder`, "Temp1_NAME.zip"), not the
// game's.
struct InsideZip {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kOnce};
  std::string zipFolder;
  bool operator==(const InsideZip&) const = default;
};

// The folder is the unpacked download, not the game's.
struct DownloadFolder {
  static constexpr KindRow kRow{Weight::kProblem, Repeats::kOnce};
  bool operator==(const DownloadFolder&) const = default;
};

// ---- Not a finding: the count of a kind's findings beyond those shown ----

// `more` findings like the one on `shownLine`, the last of them on `lastLine`.
struct MoreLikeThis {
  static constexpr KindRow kRow{Weight::kCount, Repeats::kOnce};
  std::uint64_t more;
  std::uint64_t shownLine;
  std::uint64_t lastLine;
  bool operator==(const MoreLikeThis&) const = default;
};

}  // namespace airdrift::tools::finding

namespace airdrift::tools {

using FindingFacts = std::variant<
    finding::OtherName, finding::ValueNotRead, finding::LookAlikeInValue, finding::NameInLongerWord,
    finding::MarkSpoilsFirstLine, finding::Overridden, finding::NumberCut,
    finding::LooksLikeComment, finding::LoneCr, finding::NearName, finding::NoNameWithColon,
    finding::Substitute, finding::HarmlessMark, finding::Utf16, finding::Size, finding::Unset,
    finding::GameFunctionKey, finding::Code, finding::SharedCode, finding::NumberPad,
    finding::NamedTxt, finding::OtherFileName, finding::InScripts, finding::PluginMissing,
    finding::HookMissing, finding::ScriptsCopyIgnored, finding::Twin, finding::KeyFileBeside,
    finding::PluginInScripts, finding::InsideZip, finding::DownloadFolder, finding::MoreLikeThis>;

inline constexpr std::size_t kFindingKinds = std::variant_size_v<FindingFacts>;

// A kind with a row, and with Note() when its row leaves the weight to the facts.
template <typename Kind>
concept KindWithRow = requires {
  { Kind::kRow } -> std::convertible_to<finding::KindRow>;
}
&&(Kind::kRow.weight != finding::Weight::kByFacts || requires(const Kind& kind) {
  { kind.Note() } -> std::same_as<bool>;
});

template <std::size_t... Kinds>
constexpr bool EveryKindHasARow(std::index_sequence<Kinds...>) {
  return (KindWithRow<std::variant_alternative_t<Kinds, FindingFacts>> && ...);
}
static_assert(EveryKindHasARow(std::make_index_sequence<kFindingKinds>()),
              "every kind of finding has its row (kRow), and Note() if its weight is by facts");

struct Finding {
  std::uint64_t line;  // 0: about the file as a whole
  FindingFacts facts;
  bool operator==(const Finding&) const = default;
};

// The row of the finding's kind.
inline finding::KindRow RowOf(const Finding& finding) {
  return std::visit([](const auto& facts) { return facts.kRow; }, finding.facts);
}

// Whether the finding is a note, which never changes the verdict.
inline bool IsNote(const Finding& finding) {
  return std::visit(
      [](const auto& facts) {
        switch (facts.kRow.weight) {
          case finding::Weight::kNote:
            return true;
          case finding::Weight::kByFacts:
            if constexpr (requires { facts.Note(); }) return facts.Note();
            break;
          case finding::Weight::kProblem:
          case finding::Weight::kCount:
            break;
        }
        return false;
      },
      finding.facts);
}

// The facts of a finding of that kind, or null.
template <typename Kind>
const Kind* As(const Finding& finding) {
  return std::get_if<Kind>(&finding.facts);
}

}  // namespace airdrift::tools
