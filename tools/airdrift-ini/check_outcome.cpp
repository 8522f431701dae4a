#include "tools/airdrift-ini/check_outcome.h"

#include <algorithm>

#include "tools/airdrift-ini/console_text.h"
#include "tools/airdrift-ini/place_texts.h"
#include "tools/airdrift-ini/report_text.h"

namespace airdrift::tools {

namespace {

constexpr const char* kUsage =
    "usage: airdrift-ini [--] [FILE or FOLDER]\n"
    "Checks the key file of the Airdrift_MK plug-in the way the plug-in reads it (by default "
    "Airdrift_MK.ini in the current folder): the keys, then whatever will not do what the file "
    "asks, and a verdict.\n"
    "-h, --help or /? shows this; put -- before a name that starts with -.\n"
    "Exit status: 0 the file is fine, 1 problems, 2 no key file was read.\n";

bool EmptyFile(const KeyFileSource& source) {
  return source.state == SourceState::kNotAKeyFile && source.kind == FileKind::kEmpty;
}

// Problems in all: those shown, those only counted, and those of the file's place.
std::size_t Problems(const Outcome& outcome) {
  std::size_t problems = 0;
  if (outcome.report) {
    const KeyFileReport& report = *outcome.report;
    for (const Finding& finding : report.findings) problems += IsProblem(finding.kind) ? 1 : 0;
    // Only findings about lines are counted, and all of them are problems.
    for (const std::uint64_t more : report.moreOfClass) problems += more;
  }
  for (const PlaceFinding& finding : outcome.source.findings) {
    problems += finding.IsProblem() ? 1 : 0;
  }
  return problems;
}

std::string UnreadVerdict(const KeyFileSource& source) {
  if (EmptyFile(source)) return "Verdict: the file sets no key.\n";
  if (source.state == SourceState::kReadFailed) return "Verdict: the file could not be checked.\n";
  return "Verdict: no key file was checked.\n";
}

std::string CommandLineText(const Outcome& outcome) {
  switch (outcome.kind) {
    case OutcomeKind::kUnknownOption:
      return "airdrift-ini: there is no option " + outcome.word + ".";
    case OutcomeKind::kTooManyNames:
      return "airdrift-ini: it checks one file or folder, and was given " +
             std::to_string(outcome.count) + " names." +
             (outcome.joined ? " Joined by spaces, they name this one: put quotes around it:\n" +
                                   PathLine(*outcome.joined)
                             : std::string());
    case OutcomeKind::kEmptyName:
      return "airdrift-ini: the name given is empty.";
    default:
      return {};
  }
}

}  // namespace

Outcome CheckGiven(const std::optional<std::filesystem::path>& given) {
  Outcome outcome;
  outcome.source = FindAndRead(given);
  if (outcome.source.state != SourceState::kRead) return outcome;
  outcome.report = CheckKeyFile(outcome.source.bytes, outcome.source.cutAtLimit);
  outcome.advice = ProvedAdvice(outcome.source.bytes, *outcome.report);
  return outcome;
}

std::string Render(const Outcome& outcome) {
  switch (outcome.kind) {
    case OutcomeKind::kUsage:
      return WrapForConsole(kUsage);
    case OutcomeKind::kUnknownOption:
    case OutcomeKind::kTooManyNames:
    case OutcomeKind::kEmptyName:
      return WrapForConsole(CommandLineText(outcome)) + WrapForConsole(kUsage);
    case OutcomeKind::kStopped:
      return WrapForConsole("\nairdrift-ini: the check stopped: " + outcome.word +
                            ".\n\nVerdict: the file could not be checked.");
    case OutcomeKind::kChecked:
      break;
  }
  const KeyFileSource& source = outcome.source;
  if (!outcome.report) return SourceText(source) + "\n" + WrapForConsole(UnreadVerdict(source));
  std::string text = HeaderText(source) + "\n" + KeyTableText(*outcome.report);
  std::string findings = FindingsText(*outcome.report, outcome.advice);
  for (const PlaceFinding& finding : source.findings) findings += PlaceFindingText(finding);
  if (!findings.empty()) text += "\n" + findings;
  return text + "\n" + VerdictText(Problems(outcome), source.gameFolder);
}

int StatusOf(const Outcome& outcome) {
  switch (outcome.kind) {
    case OutcomeKind::kUsage:
      return kBindingsFine;
    case OutcomeKind::kChecked:
      break;
    default:
      return kBindingsUnreadable;
  }
  if (!outcome.report)
    return EmptyFile(outcome.source) ? kBindingsHaveFindings : kBindingsUnreadable;
  return Problems(outcome) == 0 ? kBindingsFine : kBindingsHaveFindings;
}

}  // namespace airdrift::tools
