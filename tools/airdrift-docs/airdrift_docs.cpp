// airdrift-docs: brings the docs in line with the code's constants and tables (scripts/update-docs
// runs it), or with --check names each doc that is not.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "tools/airdrift-docs/doc_regions.h"

namespace {

constexpr const char* kUsage =
    "usage: airdrift-docs [--check] SOURCE-FOLDER\n"
    "Fills the generated parts of the docs from the code's constants and tables;\n"
    "with --check, changes nothing and names each doc that is stale (status 1).\n";

// Reads in binary mode so line endings reach Fill and the comparison below byte for byte; returns
// false when the file cannot be opened or the stream ends in a hard read error.
bool ReadWhole(const std::filesystem::path& path, std::string& text) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::ostringstream bytes;
  bytes << file.rdbuf();
  text = bytes.str();
  return !file.bad();
}

}  // namespace

int main(int argc, char** argv) {
  using namespace airdrift::docs;
  const std::string_view first = argc > 1 ? argv[1] : "";
  const bool check = first == "--check";
  // Exactly one folder is required, after --check when it is given; without --check a leading dash
  // is taken as an option, so "-h" and "--help" print the usage to stdout with status 0 and
  // anything else goes to stderr with status 2.
  if (argc != (check ? 3 : 2) || (!check && first.starts_with('-'))) {
    std::fputs(kUsage, first == "-h" || first == "--help" ? stdout : stderr);
    return first == "-h" || first == "--help" ? 0 : 2;
  }
  const std::filesystem::path source = argv[check ? 2 : 1];
  const Pieces pieces = MakePieces();
  // Status 2 (a piece, read, fill or write problem) outranks status 1 (a stale doc under --check):
  // a later problem raises 1 to 2, and a stale doc never lowers 2.
  int status = 0;
  for (const std::string& problem : pieces.problems) {
    std::cerr << "airdrift-docs: " << problem << "\n";
    status = 2;
  }
  for (const Doc& doc : kDocs) {
    std::string current;
    if (!ReadWhole(source / doc.path, current)) {
      std::cerr << "airdrift-docs: cannot read " << (source / doc.path).string() << "\n";
      status = 2;
      continue;
    }
    const Filled filled = Fill(doc, current, pieces);
    for (const std::string& problem : filled.problems) {
      std::cerr << "airdrift-docs: " << doc.path << ": " << problem << "\n";
      status = 2;
    }
    // A doc already current is neither written nor reported, so a run over current docs leaves
    // every file untouched.
    if (filled.text == current) continue;
    if (check) {
      std::cout << doc.path << " is stale: run scripts/update-docs\n";
      if (status == 0) status = 1;
      continue;
    }
    // Truncating binary write puts filled.text over the old bytes exactly; when the flush fails
    // the doc is reported and its "updated" line skipped.
    std::ofstream out(source / doc.path, std::ios::binary | std::ios::trunc);
    out << filled.text;
    if (!out.flush()) {
      std::cerr << "airdrift-docs: cannot write " << doc.path << "\n";
      status = 2;
      continue;
    }
    std::cout << "updated " << doc.path << "\n";
  }
  return status;
}
