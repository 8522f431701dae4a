// The parts of the docs that state what the code holds (timings, message texts, the keys, their
// codes and names, Num Lock), made from the code's own constants and tables, so that a change
// there reaches every doc by one command (scripts/update-docs).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace airdrift::docs {

struct Pieces {
  std::map<std::string, std::string, std::less<>> text;  // by name; lines end in '\n'
  std::vector<std::string> problems;  // a table that the pieces cannot be made from, said why
};

Pieces MakePieces();

}  // namespace airdrift::docs
