// The words for what airdrift-ini finds before it reads a key file's lines: the file it checks,
// a folder without one, something that is no key file or cannot be read, and what the file's name
// and folder tell. Every fact is stated; advice is given only where following it loses nothing (it
// never moves, renames or copies a file over another).
#pragma once

#include <filesystem>
#include <string>

#include "tools/airdrift-ini/key_file_place.h"
#include "tools/airdrift-ini/key_file_source.h"

namespace airdrift::tools {

// "Checking" (or for a folder without a key file, "Looking in") and the path on a line of its own.
std::string HeaderText(const KeyFileSource& source);

// The whole answer for a source that was not read (any state but kRead): the header, a blank line
// and what stands there, with the source's findings, without the verdict.
std::string SourceText(const KeyFileSource& source);

// One finding about the file's name or folder, in a sentence (a note's starts "note: "), wrapped.
std::string PlaceFindingText(const PlaceFinding& finding);

}  // namespace airdrift::tools
