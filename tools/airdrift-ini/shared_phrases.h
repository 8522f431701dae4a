// Phrases that both the report and airdrift-ini's other answers use: lists, and what to do about a
// file or folder in the wrong place.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/airdrift-ini/key_file_place.h"

namespace airdrift::tools {

inline constexpr const char* kNoFileVerdict = "Verdict: no key file was checked.\n";

// "A", "A and B", "A, B and C".
std::string Listed(const std::vector<std::string>& items);

// Of a key file named NAME.txt: why a player may not see the .txt, and what to do.
std::string HiddenTxtText(const std::string& name);
bool EndsWithTxt(const std::string& name);
// Where the .txt ending hides: " (Explorer, hiding file endings, shows it as "NAME")".
std::string ShownAsText(const std::string& name);
// The folder above, by its name alone: a full path would only repeat the first line's.
std::string FolderNameText(const std::filesystem::path& mainFolder);
std::string MoveUpText(const std::filesystem::path& mainFolder);
// The one key file that counts, for a folder the game never reads.
std::string TheFileThatCountsText();

}  // namespace airdrift::tools
