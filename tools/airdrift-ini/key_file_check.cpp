#include "tools/airdrift-ini/key_file_check.h"

#include <algorithm>
#include <array>

#include "input/key_bindings.h"
#include "tools/airdrift-ini/file_lines.h"
#include "tools/airdrift-ini/held_together.h"
#include "tools/airdrift-ini/unicode/characters.h"
#include "tools/airdrift-ini/virtual_keys.h"

namespace airdrift::tools {

namespace {

Finding Make(FindingKind kind, std::uint64_t line = 0, plugin::Key key = {},
             std::optional<std::int64_t> code = {}) {
  Finding finding;
  finding.kind = kind;
  finding.line = line;
  finding.key = key;
  finding.code = code;
  return finding;
}

bool IsLineKind(FindingKind kind) {
  return kind == FindingKind::kNotSet || kind == FindingKind::kSetByAccident;
}

class Findings {
 public:
  explicit Findings(KeyFileReport& report) : report_(report) {
    report_.moreOfClass.assign(kClasses, 0);
    report_.lastOfClass.assign(kClasses, 0);
  }
  void Add(Finding finding) {
    const std::size_t kind = ClassOf(finding);
    if (IsProblem(finding.kind)) {
      report_.problems.insert(IdOf(finding));
    }
    if (IsLineKind(finding.kind) && shown_[kind] >= kShownPerKind) {
      ++report_.moreOfClass[kind];
      report_.lastOfClass[kind] = finding.line;
      return;
    }
    ++shown_[kind];
    report_.findings.push_back(std::move(finding));
  }

 private:
  KeyFileReport& report_;
  std::array<std::size_t, kClasses> shown_{};
};

// The settings of one plug-in line, as its shown lines read: for the line that decides a key.
struct LoaderLine {
  std::uint64_t firstShown = 0;
  std::optional<plugin::KeyBindingLine> facts;
  PerKey<bool> named;  // a setting of the key with something after its name is shown on it
  bool joined = false;
  bool comment = false;  // its first shown line reads as a comment
};

// Why `setting`, on `line`, does not give its key the code it shows.
Finding NotSet(const ShownSetting& setting, const ShownLine& line,
               const std::optional<plugin::KeyBindingLine>& facts, const KeyFileReport& report) {
  Finding finding = Make(FindingKind::kNotSet, line.number, setting.key, setting.code);
  finding.match = setting.match;
  finding.numberGoesOn = setting.numberGoesOn;
  const plugin::Key key = setting.key;
  const bool setsIt = facts && facts->key == key && facts->status == plugin::ValueStatus::kValid;
  const auto cause = [&]() {
    if (line.afterEnd || line.at + setting.at >= line.fileEnd) return Cause::kAfterEnd;
    if (setsIt && setting.code == facts->value && !setting.numberGoesOn) return Cause::kSetAgain;
    if (line.joined) return Cause::kJoinedLines;
    if (setting.match == NameMatch::kReadsAlike) return Cause::kNameDiffers;
    if (setting.match == NameMatch::kNear) return Cause::kMisspelt;
    const bool setsAnother =
        facts && facts->key && facts->key != key && facts->status == plugin::ValueStatus::kValid;
    if (setsAnother) return Cause::kOtherKeyFirst;
    if (facts && facts->status == plugin::ValueStatus::kOutOfRange) return Cause::kOutOfRange;
    if (!setsIt) return facts && facts->hasColon ? Cause::kValueUnread : Cause::kNoColon;
    return Cause::kNumberCut;
  }();
  finding.cause = cause;
  switch (cause) {
    case Cause::kNameDiffers:
      finding.odd = setting.odd;
      break;
    case Cause::kOtherKeyFirst:
      finding.other = *facts->key;
      break;
    case Cause::kNoColon:
    case Cause::kValueUnread:
      finding.odd = setting.valueOdd;
      break;
    case Cause::kNumberCut:
      finding.readAs = facts->value;
      finding.odd = setting.valueOdd;
      break;
    case Cause::kSetAgain:
      finding.laterLine = report.decidedBy[key];
      finding.laterCode = report.codes[key].value_or(0);
      break;
    case Cause::kJoinedLines:
    case Cause::kAfterEnd:
    case Cause::kMisspelt:
    case Cause::kOutOfRange:
    case Cause::kNone:
    case Cause::kComment:
    case Cause::kCount:
      break;
  }
  return finding;
}

// Whether the setting holds: the key has the one code the line shows. A name with nothing after it
// asks for nothing.
bool Holds(const ShownSetting& setting, const KeyFileReport& report) {
  if (!setting.hasValue) return true;
  return setting.code && !setting.numberGoesOn && report.codes[setting.key] == *setting.code;
}

void CheckLines(std::string_view bytes, KeyFileReport& report, Findings& findings) {
  LoaderLine loader;
  std::vector<ShownSetting> loaderSettings;
  // At the end of a plug-in line: each key it decides must be one of its settings as shown.
  const auto endLoaderLine = [&]() {
    if (!loader.facts || !loader.facts->key) return;
    const plugin::Key key = *loader.facts->key;
    if (report.decidedBy[key] != loader.firstShown || loader.named[key]) return;
    Finding finding = Make(FindingKind::kSetByAccident, loader.firstShown, key, report.codes[key]);
    if (loader.joined) finding.cause = Cause::kJoinedLines;
    if (loader.comment) finding.cause = Cause::kComment;
    findings.Add(std::move(finding));
  };
  std::uint64_t lastLine = 0;
  // Where the read limit cut the file, the last line read may go on past it: it is not checked.
  const std::size_t cutLineAt =
      report.cutAtLimit ? bytes.find_last_of("\r\n") + 1 : std::string_view::npos;
  ForEachShownLine(bytes, [&](const ShownLine& line) {
    lastLine = line.number;
    if (line.at >= cutLineAt) return;
    if (line.firstOfLoaderLine) {
      endLoaderLine();
      loader = {line.number,
                line.afterEnd ? std::nullopt
                              : LoaderFacts(bytes.substr(line.loaderAt, line.loaderLength)),
                {},
                line.joined,
                ReadsAsComment(line.Text(bytes))};
    }
    for (const ShownSetting& setting : ShownSettings(line.Text(bytes))) {
      loader.named[setting.key] = loader.named[setting.key] || setting.hasValue;
      report.readAsSet[setting.key] = report.readAsSet[setting.key] || setting.hasValue;
      if (Holds(setting, report)) continue;
      report.misread[setting.key] =
          report.misread[setting.key] || report.decidedBy[setting.key] == loader.firstShown;
      findings.Add(NotSet(setting, line, loader.facts, report));
    }
  });
  endLoaderLine();
  if (report.cutAtLimit) findings.Add(Make(FindingKind::kReadStopped, lastLine));
}

std::vector<plugin::Key> KeysWhere(const KeyFileReport& report, auto which) {
  std::vector<plugin::Key> keys;
  for (const plugin::Key key : kEveryKey) {
    if (report.codes[key] && which(key, *report.codes[key])) keys.push_back(key);
  }
  return keys;
}

void CheckKeys(const KeyFileReport& report, Findings& findings) {
  for (const plugin::Key key : kEveryKey) {
    const std::optional<std::int32_t> code = report.codes[key];
    // A code the deciding line did not mean is told of by that line's finding.
    if (!code || report.misread[key]) continue;
    const KeyCodeRow row = KeyCodeOf(*code);
    switch (row.reach) {
      case KeyReach::kNoKey:
        findings.Add(Make(FindingKind::kNoKeySends, 0, key, *code));
        break;
      case KeyReach::kMouse:
        findings.Add(Make(FindingKind::kMouseButton, 0, key, *code));
        break;
      case KeyReach::kRareKey:
        findings.Add(Make(FindingKind::kRareKey, 0, key, *code));
        break;
      case KeyReach::kSideOfShift:
        findings.Add(Make(FindingKind::kSideKey, 0, key, *code));
        break;
      case KeyReach::kKeyboard:
      case KeyReach::kNumberPad:
        break;
    }
    if (row.gameUses) findings.Add(Make(FindingKind::kGameKey, 0, key, *code));
  }
  // Keys on one code: what pressing it does, by the flight loop's own step.
  PerKey<bool> told;
  for (const plugin::Key key : kEveryKey) {
    const std::optional<std::int32_t> code = report.codes[key];
    const KeyReach reach = KeyReachOf(code.value_or(-1));
    if (!code || told[key] || reach == KeyReach::kNoKey || reach == KeyReach::kMouse) continue;
    const std::vector<plugin::Key> sharing =
        KeysWhere(report, [&](plugin::Key, std::int32_t other) { return other == *code; });
    if (sharing.size() < 2) continue;
    plugin::HeldKeys held{};
    for (const plugin::Key sharer : sharing) {
      held[static_cast<std::size_t>(sharer)] = true;
      told[sharer] = true;
    }
    Finding finding = Make(FindingKind::kSharedCodeActs, 0, key, *code);
    finding.keys = sharing;
    for (const plugin::Key sharer : sharing) {
      const HeldOutcome outcome = OutcomeAmong(held, sharer);
      if (outcome == HeldOutcome::kActs) continue;
      finding.hidden.push_back(sharer);
      finding.outcomes.push_back(outcome);
    }
    if (!finding.hidden.empty()) finding.kind = FindingKind::kSharedCode;
    findings.Add(std::move(finding));
  }
  // Num Lock: the pad's digits need it on, its 5 alone needs it off, and a key on Num Lock
  // switches it with every press.
  const auto pad = KeysWhere(report, [](plugin::Key, std::int32_t code) {
    return KeyReachOf(code) == KeyReach::kNumberPad;
  });
  const auto off =
      KeysWhere(report, [](plugin::Key, std::int32_t code) { return KeyCodeOf(code).numLockOff; });
  std::vector<plugin::Key> needing = pad;
  needing.insert(needing.end(), off.begin(), off.end());
  for (const plugin::Key key : KeysWhere(
           report, [](plugin::Key, std::int32_t code) { return KeyCodeOf(code).isNumLock; })) {
    if (needing.empty()) continue;
    Finding finding = Make(FindingKind::kNumLockToggled, 0, key, report.codes[key]);
    finding.keys = needing;
    findings.Add(std::move(finding));
  }
  if (!pad.empty() && !off.empty()) {
    Finding finding = Make(FindingKind::kNumLockBoth);
    finding.keys = pad;
    finding.others = off;
    findings.Add(std::move(finding));
  } else if (!pad.empty() || !off.empty()) {
    Finding finding = Make(pad.empty() ? FindingKind::kNumLockOff : FindingKind::kNumberPad);
    finding.keys = pad.empty() ? off : pad;
    findings.Add(std::move(finding));
  }
  // Keys no line sets, where the whole file was read: a later line could set them otherwise. A
  // key that a line reads as setting is told of by that line's finding.
  if (report.cutAtLimit) return;
  std::vector<plugin::Key> leftOut;
  for (const plugin::Key key : kEveryKey) {
    if (report.codes[key] || report.readAsSet[key]) continue;
    if (plugin::Entry(key).need == plugin::KeyNeed::kRequired) {
      findings.Add(Make(FindingKind::kNoToggle, 0, key));
    } else {
      leftOut.push_back(key);
    }
  }
  if (!leftOut.empty()) {
    Finding finding = Make(FindingKind::kLeftOut);
    finding.keys = leftOut;
    findings.Add(std::move(finding));
  }
}

// The bytes the plug-in reads on every frame: all of them, or, when a 0x1A ends the file, up to
// the end of the read that brings that byte.
std::uint64_t BytesReadPerFrame(std::string_view bytes) {
  const std::size_t end = SubstituteAt(bytes);
  if (end == bytes.size()) return bytes.size();
  const std::size_t reads = end / plugin::kReadBufferSize + 1;
  return std::min<std::uint64_t>(bytes.size(), reads * plugin::kReadBufferSize);
}

}  // namespace

std::size_t ClassOf(const Finding& finding) {
  return static_cast<std::size_t>(finding.kind) * static_cast<std::size_t>(Cause::kCount) +
         static_cast<std::size_t>(finding.cause);
}

bool IsProblem(FindingKind kind) {
  switch (kind) {
    case FindingKind::kRareKey:
    case FindingKind::kSideKey:
    case FindingKind::kGameKey:
    case FindingKind::kSharedCodeActs:
    case FindingKind::kNumberPad:
    case FindingKind::kNumLockOff:
    case FindingKind::kLeftOut:
      return false;
    default:
      return true;
  }
}

ProblemId IdOf(const Finding& finding) {
  switch (finding.kind) {
    case FindingKind::kNotSet:
    case FindingKind::kNoKeySends:
    case FindingKind::kMouseButton:
    case FindingKind::kNumLockToggled:
      return {finding.kind, finding.key, finding.code};
    case FindingKind::kSetByAccident:
    case FindingKind::kNoToggle:
      return {finding.kind, finding.key, {}};
    case FindingKind::kSharedCode:
      return {finding.kind, {}, finding.code};
    default:
      return {finding.kind, {}, {}};
  }
}

std::size_t WideUnit(std::string_view bytes, bool& bigEndian) {
  // By the zero bytes beside Latin letters, after a mark if there is one: a mark alone before
  // plain text is only a stray mark, which the plug-in reads past as part of the first line.
  bigEndian = false;
  const std::string_view start = bytes.substr(0, 256);
  for (const std::size_t unit : {std::size_t{4}, std::size_t{2}}) {
    std::array<std::size_t, 4> zeros{};
    for (std::size_t i = 0; i < start.size(); ++i) zeros[i % unit] += start[i] == 0;
    const std::size_t units = start.size() / unit;
    if (units < 4) continue;
    const auto mostly = [&](std::size_t place) { return zeros[place] * 4 >= units * 3; };
    const auto rarely = [&](std::size_t place) { return zeros[place] * 4 < units; };
    // Little-endian: the letter's byte first, then zeros; big-endian: zeros, then the letter.
    bool little = rarely(0);
    bool big = rarely(unit - 1);
    for (std::size_t place = 1; place < unit; ++place) little = little && mostly(place);
    for (std::size_t place = 0; place + 1 < unit; ++place) big = big && mostly(place);
    if (little || big) {
      bigEndian = big;
      return unit;
    }
  }
  return 0;
}

// UTF-16 or UTF-32 text as UTF-8, without its mark.
std::string FromWide(std::string_view bytes) {
  bool bigEndian = false;
  const std::size_t unit = WideUnit(bytes, bigEndian);
  std::string text;
  if (unit == 0) return std::string(bytes);
  const auto unitAt = [&](std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t k = 0; k < unit; ++k) {
      const auto byte = static_cast<unsigned char>(bytes[at + (bigEndian ? k : unit - 1 - k)]);
      value = value << 8 | byte;
    }
    return value;
  };
  for (std::size_t at = 0; at + unit <= bytes.size(); at += unit) {
    std::uint32_t code = unitAt(at);
    if (unit == 2 && code >= 0xD800 && code < 0xDC00 && at + 2 * unit <= bytes.size()) {
      const std::uint32_t low = unitAt(at + unit);
      if (low >= 0xDC00 && low < 0xE000) {
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
        at += unit;
      }
    }
    if (at == 0 && code == 0xFEFF) continue;
    text += unicode::Utf8(static_cast<char32_t>(code));
  }
  return text;
}

KeyFileReport CheckKeyFile(std::string_view bytes, bool cutAtLimit) {
  KeyFileReport report;
  report.cutAtLimit = cutAtLimit;
  // The codes as the plug-in loads them, line by line with its own parser (as it applies them, the
  // last line for a key deciding), and the line that sets each last.
  ForEachShownLine(bytes, [&](const ShownLine& line) {
    if (!line.firstOfLoaderLine || line.afterEnd) return;
    const auto facts = LoaderFacts(bytes.substr(line.loaderAt, line.loaderLength));
    if (facts && facts->key && facts->status == plugin::ValueStatus::kValid) {
      report.decidedBy[*facts->key] = line.number;
      report.codes[*facts->key] = facts->value;
    }
  });
  Findings findings(report);
  // Text saved wide holds no line the plug-in can read: its keys are told of, not its lines.
  bool bigEndian = false;
  if (const std::size_t unit = WideUnit(bytes, bigEndian)) {
    Finding finding = Make(FindingKind::kWideText);
    finding.number = unit;
    finding.bigEndian = bigEndian;
    findings.Add(std::move(finding));
    // What its lines read as once saved right: told now, so that saving it right is not the first
    // of several rounds.
    for (Finding& seen : CheckKeyFile(FromWide(bytes), cutAtLimit).findings) {
      if (seen.kind == FindingKind::kNotSet || seen.kind == FindingKind::kSetByAccident) {
        findings.Add(std::move(seen));
      }
    }
  } else {
    CheckLines(bytes, report, findings);
    CheckKeys(report, findings);
  }
  const std::uint64_t perFrame = BytesReadPerFrame(bytes);
  if (perFrame > kLargeFileBytes || cutAtLimit) {
    Finding finding = Make(FindingKind::kLargeRead);
    finding.number = perFrame;
    finding.cutAtLimit = cutAtLimit;
    findings.Add(std::move(finding));
  }
  // Line findings in file order, then the keys' and the file's, as they were added.
  std::stable_sort(report.findings.begin(), report.findings.end(),
                   [](const Finding& a, const Finding& b) {
                     const bool aLine = a.line != 0;
                     const bool bLine = b.line != 0;
                     if (aLine != bLine) return aLine;
                     return aLine && a.line < b.line;
                   });
  return report;
}

}  // namespace airdrift::tools
