#include "tools/airdrift-ini/advice.h"

#include <algorithm>

#include "tools/airdrift-ini/file_lines.h"
#include "tools/airdrift-ini/unicode/characters.h"
#include "tools/airdrift-ini/virtual_keys.h"

namespace airdrift::tools {

namespace {

// The line end new lines get: the file's own, CR LF if it has any.
std::string_view LineEndOf(std::string_view bytes) {
  return bytes.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
}

bool Has(const Advice& advice, EditKind kind) {
  return std::any_of(advice.begin(), advice.end(), [&](const Edit& e) { return e.kind == kind; });
}

const Edit* EditOf(const Advice& advice, std::uint64_t line) {
  for (const Edit& edit : advice) {
    if (edit.line == line && (edit.kind == EditKind::kRewrite || edit.kind == EditKind::kDelete)) {
      return &edit;
    }
  }
  return nullptr;
}

bool HasProblem(const KeyFileReport& report, const ProblemId& id) {
  return report.problems.contains(id);
}

bool SentByAKey(std::int64_t code) {
  const KeyReach reach = KeyReachOf(code);
  return reach != KeyReach::kNoKey && reach != KeyReach::kMouse;
}

// The code a finding asks its key to have: the one its line shows, or for a missing toggle the
// shipped one.
std::optional<std::int64_t> MeantCode(const Finding& finding, const KeyFileReport& before) {
  if (finding.kind == FindingKind::kNoToggle) return plugin::Entry(finding.key).shippedCode;
  // A key set again keeps what it loads now, unless the line that sets it does so by accident or
  // reads as another code: then this line's code is the one meant.
  const bool accident = HasProblem(before, {FindingKind::kSetByAccident, finding.key, {}}) ||
                        before.misread[finding.key];
  if (finding.kind == FindingKind::kNotSet && finding.cause == Cause::kSetAgain && !accident) {
    return finding.laterCode;
  }
  if (finding.kind == FindingKind::kNotSet && !finding.numberGoesOn) return finding.code;
  return std::nullopt;
}

// The lines after `line` whose plug-in line sets `key`.
std::vector<std::uint64_t> LaterSetters(std::string_view bytes, std::uint64_t line,
                                        plugin::Key key) {
  std::vector<std::uint64_t> lines;
  ForEachShownLine(bytes, [&](const ShownLine& shown) {
    if (shown.number <= line || !shown.firstOfLoaderLine || shown.afterEnd) return;
    const auto facts = LoaderFacts(bytes.substr(shown.loaderAt, shown.loaderLength));
    if (facts && facts->key == key && facts->status == plugin::ValueStatus::kValid) {
      lines.push_back(shown.number);
    }
  });
  return lines;
}

// The line as the settings it shows, each on a line of its own; empty if it shows none with a
// code.
std::string SettingsText(std::string_view bytes, std::uint64_t number) {
  std::string text;
  ForEachShownLine(bytes, [&](const ShownLine& line) {
    if (line.number != number) return;
    for (const ShownSetting& setting : ShownSettings(line.Text(bytes))) {
      if (!setting.code || setting.numberGoesOn) continue;
      if (!text.empty()) text += LineEndOf(bytes);
      text += SettingLine(setting.key, *setting.code);
    }
  });
  return text;
}

// The candidates for a finding, in the order they are tried: the smallest edit first.
std::vector<Advice> Candidates(std::string_view bytes, const Finding& finding) {
  std::vector<Advice> candidates;
  switch (finding.kind) {
    case FindingKind::kNotSet: {
      if (!finding.code || finding.numberGoesOn) break;
      if (finding.cause == Cause::kJoinedLines) {
        candidates.push_back({{EditKind::kLineEnds, 0, {}}});
      }
      if (finding.cause == Cause::kAfterEnd) {
        candidates.push_back({{EditKind::kRemoveSubstitute, 0, {}}});
      }
      // A key set again keeps what the plug-in loads now: this line, which does nothing, goes.
      if (finding.cause == Cause::kSetAgain) {
        candidates.push_back({{EditKind::kDelete, finding.line, {}}});
      }
      const std::string text = SettingsText(bytes, finding.line);
      if (text.empty()) break;
      const Edit rewrite{EditKind::kRewrite, finding.line, text};
      candidates.push_back({rewrite});
      if (finding.cause == Cause::kSetAgain) break;
      // Written right, the line may still be undone by later lines for its key: those go too, but
      // never more than a player would go through by hand.
      Advice rewriteAndDelete{rewrite};
      for (const std::uint64_t later : LaterSetters(bytes, finding.line, finding.key)) {
        rewriteAndDelete.push_back({EditKind::kDelete, later, {}});
      }
      const std::size_t deleted = rewriteAndDelete.size() - 1;
      if (deleted > 0 && deleted <= kShownPerKind) candidates.push_back(rewriteAndDelete);
      break;
    }
    case FindingKind::kSetByAccident: {
      // Lines a lone CR joins: what either of them meant is not known.
      if (finding.cause == Cause::kJoinedLines) break;
      const std::string text = SettingsText(bytes, finding.line);
      if (!text.empty()) candidates.push_back({{EditKind::kRewrite, finding.line, text}});
      candidates.push_back({{EditKind::kDelete, finding.line, {}}});
      break;
    }
    case FindingKind::kNoToggle:
      candidates.push_back(
          {{EditKind::kAdd, 0, SettingLine(finding.key, plugin::Entry(finding.key).shippedCode)}});
      break;
    case FindingKind::kWideText:
      candidates.push_back({{EditKind::kSaveAsUtf8, 0, {}}});
      break;
    default:
      break;
  }
  return candidates;
}

}  // namespace

std::string Apply(std::string_view bytes, const Advice& advice) {
  if (Has(advice, EditKind::kSaveAsUtf8)) return FromWide(bytes);
  const std::string_view lineEnd = LineEndOf(bytes);
  std::string out;
  out.reserve(bytes.size() + 64);
  std::size_t lastNext = 0;
  const bool crLf = Has(advice, EditKind::kLineEnds);
  ForEachShownLine(bytes, [&](const ShownLine& line) {
    std::string_view end = bytes.substr(line.at + line.length, line.next - line.at - line.length);
    if (crLf && end == "\r") end = "\r\n";
    lastNext = line.next;
    if (const Edit* edit = EditOf(advice, line.number)) {
      if (edit->kind == EditKind::kDelete) return;
      out += edit->text;
    } else {
      out += line.Text(bytes);
    }
    out += end;
  });
  out += bytes.substr(std::min(lastNext, bytes.size()));
  if (Has(advice, EditKind::kRemoveSubstitute)) std::erase(out, kSubstituteByte);
  for (const Edit& edit : advice) {
    if (edit.kind != EditKind::kAdd) continue;
    if (!out.empty() && out.back() != kLf && out.back() != kCr) out += lineEnd;
    out += edit.text;
    out += lineEnd;
  }
  return out;
}

bool Proves(std::string_view bytes, const KeyFileReport& before, const Finding& finding,
            const Advice& advice) {
  const KeyFileReport after = CheckKeyFile(Apply(bytes, advice), before.cutAtLimit);
  const auto hasMeantCode = [&] {
    if (finding.kind == FindingKind::kSetByAccident) return !HasProblem(after, IdOf(finding));
    const std::optional<std::int64_t> meant = MeantCode(finding, before);
    return meant && SentByAKey(*meant) && after.codes[finding.key] == meant;
  };
  const auto onlyAskedKeysChange = [&] {
    return std::all_of(kEveryKey.begin(), kEveryKey.end(), [&](plugin::Key other) {
      if (other == finding.key || after.codes[other] == before.codes[other]) return true;
      // To a code a problem asked for it, or from a code it had by accident.
      return (after.codes[other] && HasProblem(before, {FindingKind::kNotSet, other,
                                                        std::int64_t{*after.codes[other]}})) ||
             HasProblem(before, {FindingKind::kSetByAccident, other, {}});
    });
  };
  const auto codeIsNoOtherKeys = [&] {
    const std::optional<std::int64_t> meant = MeantCode(finding, before);
    return std::none_of(kEveryKey.begin(), kEveryKey.end(), [&](plugin::Key other) {
      return meant && other != finding.key && after.codes[other] == meant;
    });
  };
  const auto noNewProblem = [&] {
    return std::all_of(after.problems.begin(), after.problems.end(),
                       [&](const ProblemId& id) { return HasProblem(before, id); });
  };
  // Saved as UTF-8, every key changes, as it should: only no new problem may come.
  if (finding.kind == FindingKind::kWideText) return noNewProblem();
  return hasMeantCode() && onlyAskedKeysChange() && codeIsNoOtherKeys() && noNewProblem();
}

std::vector<std::optional<Advice>> ProvedAdvice(std::string_view bytes,
                                                const KeyFileReport& report) {
  std::vector<std::optional<Advice>> advice;
  for (const Finding& finding : report.findings) {
    std::optional<Advice> proved;
    for (const Advice& candidate : Candidates(bytes, finding)) {
      if (Proves(bytes, report, finding, candidate)) {
        proved = candidate;
        break;
      }
    }
    advice.push_back(std::move(proved));
  }
  return advice;
}

}  // namespace airdrift::tools
