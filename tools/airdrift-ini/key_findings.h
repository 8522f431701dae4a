// What airdrift-ini finds in a key file and around it, as data: each finding is one kind with the
// facts it rests on (the key, the code, the line, the other key, ...). The check and the look at
// the file's place make these; key_binding_texts.h alone turns them into sentences.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "input/key_bindings.h"
#include "tools/airdrift-ini/key_file_encoding.h"
#include "tools/airdrift-ini/key_line_text.h"
#include "tools/airdrift-ini/virtual_keys.h"

namespace airdrift::tools::finding {

// ---- About one line ----

// The line names `key` and, further on in the table's order, `other`: only `key` is set.
struct OtherName {
  plugin::Key key;
  plugin::Key other;
  bool operator==(const OtherName&) const = default;
};

// The line names `key`, but its value is not read. `meant`: the code the line seems to mean.
struct ValueNotRead {
  plugin::Key key;
  plugin::ValueStatus status;
  bool hasColon;
  std::optional<std::int32_t> meant;
  bool operator==(const ValueNotRead&) const = default;
};

// A byte-order mark stands where the first line's number is looked for (the line has no colon).
struct MarkSpoilsFirstLine {
  plugin::Key key;
  ByteOrderMark mark;
  bool operator==(const MarkSpoilsFirstLine&) const = default;
};

// A later line, `laterLine`, sets `key` again: this line's `code` does not last.
struct Overridden {
  plugin::Key key;
  std::int32_t code;
  std::uint64_t laterLine;
  bool operator==(const Overridden&) const = default;
};

// `key` is read as `code` because its digits stop at `stop`, a byte that is no blank, or a blank
// with more digits after it; `meant` is how it was probably meant to be written.
struct NumberCut {
  plugin::Key key;
  std::int32_t code;
  unsigned char stop;
  MeantNumber meant;
  bool operator==(const NumberCut&) const = default;
};

// The line starts as a comment does elsewhere ("#", ";", "//"), but sets `key` to `code`.
struct LooksLikeComment {
  plugin::Key key;
  std::int32_t code;
  bool operator==(const LooksLikeComment&) const = default;
};

// A CR that no LF follows: the next line is read as part of this one.
struct LoneCr {
  bool operator==(const LoneCr&) const = default;
};

// `written` stands where a name goes and is one slip away from `key`'s name.
struct NearName {
  std::string written;
  plugin::Key key;
  bool operator==(const NearName&) const = default;
};

// A colon, but no key name: the line sets nothing.
struct NoNameWithColon {
  bool operator==(const NoNameWithColon&) const = default;
};

// A 0x1A byte ends the file on this line; `bytesAfter` follow it.
struct Substitute {
  std::uint64_t bytesAfter;
  bool onlyBlanksAfter;
  bool operator==(const Substitute&) const = default;
};

// The file starts with `mark`, which does no harm here.
struct HarmlessMark {
  ByteOrderMark mark;
  bool operator==(const HarmlessMark&) const = default;
};

// ---- About the file as a whole ----

// Lines saved as UTF-16 hide key names; `other`: the lines the plug-in does read (none: the whole
// file is UTF-16).
struct Utf16 {
  LineSpan utf16;
  LineSpan other;
  bool operator==(const Utf16&) const = default;
};

// The file is larger than the plug-in should read every frame.
struct Size {
  std::uint64_t bytesRead;
  bool readLimitReached;
  bool operator==(const Size&) const = default;
};

// No line sets `key`.
struct Unset {
  plugin::Key key;
  bool operator==(const Unset&) const = default;
};

// `key`'s code is a key that the game or the script hook also uses.
struct GameFunctionKey {
  plugin::Key key;
  std::int32_t code;
  bool operator==(const GameFunctionKey&) const = default;
};

// `key`'s code is not a plain keyboard key: `reach` says what it is.
struct Code {
  plugin::Key key;
  std::int32_t code;
  KeyReach reach;
  bool operator==(const Code&) const = default;
};

// `keys` (two or more, in table order) share `code`.
struct SharedCode {
  std::vector<plugin::Key> keys;
  std::int32_t code;
  bool operator==(const SharedCode&) const = default;
};

// `keys` are on the number pad.
struct NumberPad {
  std::vector<plugin::Key> keys;
  bool operator==(const NumberPad&) const = default;
};

// ---- About the file's name and place ----

// The file checked is named `name`, ending in .txt.
struct NamedTxt {
  std::filesystem::path name;
  bool operator==(const NamedTxt&) const = default;
};

// The file checked is named `name`, not the key file's name.
struct OtherFileName {
  std::filesystem::path name;
  bool operator==(const OtherFileName&) const = default;
};

// The file checked is in a scripts folder; `mainFolder` is where it belongs.
struct InScripts {
  std::filesystem::path mainFolder;
  bool operator==(const InScripts&) const = default;
};

// The plug-in or the script hook is not beside the file.
struct PluginMissing {
  bool operator==(const PluginMissing&) const = default;
};
struct HookMissing {
  bool operator==(const HookMissing&) const = default;
};

// A key file in the scripts folder beside this one is not read.
struct ScriptsCopyIgnored {
  bool operator==(const ScriptsCopyIgnored&) const = default;
};

// Beside the key file stands `name`, named like it (a .txt ending, a copy's number, other letter
// case), which the plug-in does not read; `savedLater`: it was saved after the key file.
struct Twin {
  std::string name;
  bool savedLater;
  bool operator==(const Twin&) const = default;
};

// The file checked is not the key file, which stands beside it; `savedLater`: the file checked
// was saved after it.
struct KeyFileBeside {
  bool savedLater;
  bool operator==(const KeyFileBeside&) const = default;
};

// The plug-in is not beside the key file but in the scripts folder below it.
struct PluginInScripts {
  bool operator==(const PluginInScripts&) const = default;
};

// The folder is one that Windows made to open a zip (`zipFolder`, "Temp1_NAME.zip"), not the
// game's.
struct InsideZip {
  std::string zipFolder;
  bool operator==(const InsideZip&) const = default;
};

// The folder is the unpacked download, not the game's.
struct DownloadFolder {
  bool operator==(const DownloadFolder&) const = default;
};

// ---- Not a finding: the count of a kind's findings beyond those shown ----

// `more` findings like the one on `shownLine`, the last of them on `lastLine`.
struct MoreLikeThis {
  std::uint64_t more;
  std::uint64_t shownLine;
  std::uint64_t lastLine;
  bool operator==(const MoreLikeThis&) const = default;
};

}  // namespace airdrift::tools::finding

namespace airdrift::tools {

using FindingFacts =
    std::variant<finding::OtherName, finding::ValueNotRead, finding::MarkSpoilsFirstLine,
                 finding::Overridden, finding::NumberCut, finding::LooksLikeComment,
                 finding::LoneCr, finding::NearName, finding::NoNameWithColon, finding::Substitute,
                 finding::HarmlessMark, finding::Utf16, finding::Size, finding::Unset,
                 finding::GameFunctionKey, finding::Code, finding::SharedCode, finding::NumberPad,
                 finding::NamedTxt, finding::OtherFileName, finding::InScripts,
                 finding::PluginMissing, finding::HookMissing, finding::ScriptsCopyIgnored,
                 finding::Twin, finding::KeyFileBeside, finding::PluginInScripts,
                 finding::InsideZip, finding::DownloadFolder, finding::MoreLikeThis>;

inline constexpr std::size_t kFindingKinds = std::variant_size_v<FindingFacts>;

struct Finding {
  std::uint64_t line;  // 0: about the file as a whole
  bool note;           // a note never changes the verdict
  FindingFacts facts;
  bool operator==(const Finding&) const = default;
};

// The facts of a finding of that kind, or null.
template <typename Kind>
const Kind* As(const Finding& finding) {
  return std::get_if<Kind>(&finding.facts);
}

}  // namespace airdrift::tools
