// Whether the file given to airdrift-ini is a key file at all: players drag the plug-in, the
// guide or a WordPad document onto the checker, or save an empty file. Such a file is named for
// what it is, and nothing in it is "fixed" line by line. Facts only: the words are
// answer_texts.h's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace airdrift::tools {

enum class FileKind : std::uint8_t {
  kText,       // read as a key file
  kEmpty,      // no bytes at all
  kPluginDll,  // a Windows DLL named .asi: a plug-in
  kProgram,    // any other Windows program or DLL
  kGuide,      // the player's guide that comes with the plug-in
  kRichText,   // a WordPad document
};

// What the file named `name` is, by its name and its first bytes (all of them if it is short).
FileKind KindOfFile(const std::filesystem::path& name, std::string_view start);

// How many first bytes KindOfFile needs at most.
inline constexpr std::size_t kKindBytes = 5;

}  // namespace airdrift::tools
