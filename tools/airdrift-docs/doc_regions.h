// Where the generated pieces stand in each doc, and how a doc is brought in line with them.
//
// Markdown docs mark a region with a line `<!-- generated: NAME -->` before it and
// `<!-- end generated: NAME -->` after it. The player's guide, a plain text file with no comment
// syntax, has whole sections generated: a section whose title has a piece ("guide: Controls") is
// made from that piece, its heading kept. The shipped key file, which a comment would turn into a
// setting or a finding, is made whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "tools/airdrift-docs/doc_pieces.h"

namespace airdrift::docs {

enum class DocForm {
  kMarked,    // Markdown with marked regions
  kSections,  // the guide: sections made whole, by title
  kWhole,     // the whole file is the piece named by the doc
};

struct Doc {
  const char* path;  // from the source folder
  DocForm form;
  const char* wholePiece;  // kWhole: the piece
  bool playerFile;         // shipped in the zip: CR LF line ends, at most kWidth columns
};

// Every doc the generator keeps, and every doc whose hand-written lines a test reads for facts.
inline constexpr Doc kDocs[] = {
    {"README.md", DocForm::kMarked, nullptr, false},
    {"docs/release-checklist.md", DocForm::kMarked, nullptr, false},
    {"docs/building.md", DocForm::kMarked, nullptr, false},
    {"docs/airdrift-sim.md", DocForm::kMarked, nullptr, false},
    {"docs/airdrift-ini.md", DocForm::kMarked, nullptr, false},
    {"CHANGELOG.md", DocForm::kMarked, nullptr, false},
    {"package/Airdrift_MK-README.txt", DocForm::kSections, nullptr, true},
    {"package/Airdrift_MK.ini", DocForm::kWhole, "key file", true},
};

struct Filled {
  std::string text;                      // the doc as the pieces make it
  std::vector<std::string> used;         // the pieces it holds
  std::vector<std::string> problems;     // marks that cannot be filled, said with their line
  std::vector<std::size_t> handWritten;  // the lines (from 1) outside every generated region
};

// `current` (the doc's bytes) with every generated region made afresh from `pieces`. Line ends
// and a leading UTF-8 byte-order mark are kept as the doc has them.
Filled Fill(const Doc& doc, std::string_view current, const Pieces& pieces);

}  // namespace airdrift::docs
