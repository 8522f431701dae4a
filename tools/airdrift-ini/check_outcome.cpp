/*
 * Turns one run into words and an exit status. CheckGiven locates and reads the key file, and only
 * when its bytes were read does it check them and work out advice for the findings. Render and
 * StatusOf read the same Outcome and both count through Problems, so the printed verdict and the
 * exit status agree. Outcomes other than kChecked carry only word, count or joined, shown with the
 * usage or the stop message.
 */
#include "tools/airdrift-ini/check_outcome.h"

#include <algorithm>

#include "tools/airdrift-ini/answer_texts.h"
#include "tools/airdrift-ini/console_text.h"
#include "tools/airdrift-ini/place_texts.h"
#include "tools/airdrift-ini/report_text.h"

namespace airdrift::tools {

namespace {

bool EmptyFile(const KeyFileSource& source) {
  // An empty file comes back as not a key file of kind kEmpty; it is told apart because it gets
  // its own verdict and exit status 1.
  return source.state == SourceState::kNotAKeyFile && source.kind == FileKind::kEmpty;
}

// Problems in all: those shown, those only counted, and those of the file's place.
std::size_t Problems(const Outcome& outcome) {
  std::size_t problems = 0;
  if (outcome.report) {
    const KeyFileReport& report = *outcome.report;
    for (const Finding& finding : report.findings)
      if (IsProblem(finding.kind)) ++problems;
    // Only findings about lines are counted, and all of them are problems.
    for (const std::uint64_t more : report.moreOfClass) problems += more;
  }
  for (const PlaceFinding& finding : outcome.source.findings) {
    if (finding.IsProblem()) ++problems;
  }
  return problems;
}

std::string UnreadVerdict(const KeyFileSource& source) {
  if (EmptyFile(source)) return "Verdict: the file sets no key.\n";
  if (source.state == SourceState::kReadFailed) return "Verdict: the file could not be checked.\n";
  return "Verdict: no key file was checked.\n";
}

}  // namespace

Outcome CheckGiven(const std::optional<std::filesystem::path>& given) {
  Outcome outcome;
  outcome.source = FindAndRead(given);
  // Any other state leaves report empty, which Render and StatusOf take as no key file checked.
  if (outcome.source.state != SourceState::kRead) return outcome;
  outcome.report = CheckKeyFile(outcome.source.bytes, outcome.source.cutAtLimit);
  // Advice comes from the same bytes and report, one entry for each of the report's findings.
  outcome.advice = ProvedAdvice(outcome.source.bytes, *outcome.report);
  return outcome;
}

std::string Render(const Outcome& outcome) {
  switch (outcome.kind) {
    case OutcomeKind::kUsage:
      return UsageText();
    case OutcomeKind::kUnknownOption:
      return UnknownOptionText(outcome.word) + UsageText();
    case OutcomeKind::kTooManyNames:
      return TooManyArgumentsText(outcome.count, outcome.joined) + UsageText();
    case OutcomeKind::kEmptyName:
      return EmptyNameText() + UsageText();
    case OutcomeKind::kStopped:
      return CheckStoppedText(outcome.word.c_str());
    case OutcomeKind::kChecked:
      break;
  }
  const KeyFileSource& source = outcome.source;
  if (!outcome.report) return SourceText(source) + "\n" + WrapForConsole(UnreadVerdict(source));
  std::string text = HeaderText(source) + "\n" + KeyTableText(*outcome.report);
  std::string findings = FindingsText(*outcome.report, outcome.advice);
  for (const PlaceFinding& finding : source.findings) findings += PlaceFindingText(finding);
  // The findings section and its blank line appear only when a finding or a place finding has
  // text.
  if (!findings.empty()) text += "\n" + findings;
  return text + "\n" + VerdictText(Problems(outcome), source.gameFolder);
}

int StatusOf(const Outcome& outcome) {
  switch (outcome.kind) {
    case OutcomeKind::kUsage:
      return common::kExitFine;
    case OutcomeKind::kChecked:
      break;
    default:
      return common::kExitNotDone;
  }
  // An empty file exits 1, as a file with problems does; any other unread file exits 2.
  if (!outcome.report)
    return EmptyFile(outcome.source) ? common::kExitFindings : common::kExitNotDone;
  return Problems(outcome) == 0 ? common::kExitFine : common::kExitFindings;
}

}  // namespace airdrift::tools
