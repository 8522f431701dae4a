// A check's findings held to what a test expects: by kind, line and every fact.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "key_binding_helpers.h"
#include "tools/airdrift-ini/key_binding_texts.h"
#include "tools/airdrift-ini/key_findings.h"

namespace airdrift::test {

namespace fd = tools::finding;
using tools::Finding;

// The kind of a finding: its place among the kinds.
template <typename Kind>
std::size_t KindOf() {
  return tools::FindingFacts(std::in_place_type<Kind>).index();
}

// The findings in words, one a line, for a failure's message.
inline std::string Said(const std::vector<Finding>& findings) {
  std::string text;
  for (const Finding& finding : findings) {
    text += "line " + std::to_string(finding.line) + (IsNote(finding) ? " note: " : ": ") +
            tools::FindingText(finding) + "\n";
  }
  return text;
}

// Each of `must` is among `found`; none of `mustNot` is, nor any finding of `mustNotKinds`.
inline void ExpectFindings(const std::vector<Finding>& found, const std::vector<Finding>& must,
                           const std::vector<std::size_t>& mustNotKinds,
                           const std::vector<Finding>& mustNot) {
  for (const Finding& finding : must) {
    EXPECT_NE(std::find(found.begin(), found.end(), finding), found.end())
        << "missing: " << Said({finding}) << "among:\n"
        << Said(found);
  }
  for (const Finding& finding : mustNot) {
    EXPECT_EQ(std::find(found.begin(), found.end(), finding), found.end())
        << "unwanted: " << Said({finding});
  }
  for (const std::size_t kind : mustNotKinds) {
    for (const Finding& finding : found) {
      EXPECT_NE(finding.facts.index(), kind) << "unwanted: " << Said({finding});
    }
  }
}

}  // namespace airdrift::test
