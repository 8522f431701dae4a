/*
 * Checks a key binding file fed in pieces. FeedKeyFileCheck caps the input at the read limit,
 * keeps the first bytes for the encoding checks, and passes the bytes before any 0x1A through the
 * line feed, whose sink CheckLine records findings line by line. FinishKeyFileCheck ends the lines
 * and then does one of two things: for a UTF-16 file it keeps only file-wide findings, and
 * otherwise it adds end-of-file and per-code findings. It then writes the key table, the findings
 * and the verdict. Add counts every finding that is not a note but stores only kShownPerKind of
 * each repeating kind, and FindingLines sums up the rest. Calls go Begin, Feed any number of
 * times, AddFileFinding as needed, then Finish.
 */
#include "tools/key_binding_report.h"

#include <algorithm>
#include <cstring>

#include "input/key_state.h"
#include "tools/key_binding_texts.h"
#include "tools/key_line_text.h"
#include "tools/virtual_keys.h"

namespace airdrift::tools {

namespace {

std::size_t Index(FindingKind kind) { return static_cast<std::size_t>(kind); }

// What a line's text can repeat on every line; the rest come at most once for a key or the file.
bool RepeatsByLine(FindingKind kind) {
  return kind != FindingKind::kCode && kind != FindingKind::kShared &&
         kind != FindingKind::kUnset && kind != FindingKind::kFileName &&
         kind != FindingKind::kPlace && kind != FindingKind::kSize;
}

void Add(KeyFileCheck& check, std::uint64_t line, FindingKind kind, bool note, std::string text) {
  if (!note) ++check.findingCount;
  check.lastLine[Index(kind)] = line;
  if (check.seen[Index(kind)]++ < kShownPerKind || !RepeatsByLine(kind)) {
    check.findings.push_back({line, kind, note, std::move(text)});
  }
}

// Needs three sniffed bytes, so a shorter file never counts as starting with the UTF-8 mark.
bool StartsWithByteOrderMark(const KeyFileCheck& check) {
  return check.startLength >= 3 && std::memcmp(check.start.data(), "\xEF\xBB\xBF", 3) == 0;
}

// A UTF-16 file has a zero in every other byte (or a UTF-16 byte-order mark); a file of zeros
// alone is not text at all, and is left to the other checks.
bool LooksLikeUtf16(const KeyFileCheck& check) {
  const auto& start = check.start;
  if (check.startLength >= 2 &&
      ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF))) {
    return true;
  }
  // Without a mark, fewer than four bytes are never taken for UTF-16.
  if (check.startLength < 4) return false;
  std::array<std::size_t, 2> zeros{};
  for (std::size_t i = 0; i < check.startLength; ++i) zeros[i % 2] += start[i] == 0 ? 1u : 0u;
  const std::size_t half = check.startLength / 2;
  // "a\0b\0c\0d\0" gives zeros {0, 4} and half 4; 4 * 4 >= 4 * 3 holds, so UTF-16. A file of zeros
  // fails both sides, because neither position count is zero.
  return (zeros[0] == 0 && zeros[1] * 4 >= half * 3) || (zeros[1] == 0 && zeros[0] * 4 >= half * 3);
}

// Called only for lines on which the parser found a key.
void CheckKeyLine(KeyFileCheck& check, const CheckedLine& line) {
  const plugin::KeyBindingLine& parsed = line.parsed;
  const auto key = static_cast<std::size_t>(*parsed.key);
  const std::uint64_t number = parsed.number;
  // Only names of keys with a higher index than the chosen key are reported as also on the line.
  for (std::size_t other = key + 1; other < plugin::kKeyCount; ++other) {
    if (parsed.namesFound & plugin::KeyBit(other)) {
      Add(check, number, FindingKind::kOtherNames, false, OtherNameText(key, other));
    }
  }
  if (parsed.status != plugin::ValueStatus::kValid) {
    // Without a colon the value is read from the line's start, where the mark stands.
    if (number == 1 && !parsed.hasColon && StartsWithByteOrderMark(check)) {
      check.byteOrderMarkSpoils = true;
      // Marked as advised so that CheckCodes gives no separate unset advice for this key.
      check.advised[key] = true;
      Add(check, number, FindingKind::kByteOrderMark, false, ByteOrderMarkSpoilsText(key));
      return;
    }
    check.advised[key] = true;
    Add(check, number, FindingKind::kValueNotRead, false,
        ValueNotReadText(key, parsed.status, parsed.hasColon,
                         MeantCode(line.head, parsed.hasColon)));
    return;
  }
  // A second valid line for the same key is noted at the earlier line's number, showing the old
  // code and the line that replaced it.
  if (check.setBy[key] != 0) {
    Add(check, check.setBy[key], FindingKind::kOverridden, true,
        OverriddenText(key, *check.codes[key], number));
  }
  check.codes[key] = parsed.value;
  check.setBy[key] = number;
  // What is wrong with the text of a line matters only while that line decides its key.
  std::vector<Finding>& own = check.decidingLineFindings[key];
  // Findings of an overridden line are thrown away; only the deciding line's text findings reach
  // the report, through CheckCodes.
  own.clear();
  if (line.numberCutAt != std::string_view::npos) {
    own.push_back({number, FindingKind::kNumberCut, false,
                   NumberCutText(key, parsed.value, line.head, line.numberCutAt)});
  }
  if (LooksLikeComment(line.head, number == 1, StartsWithByteOrderMark(check))) {
    own.push_back(
        {number, FindingKind::kLooksLikeComment, false, LooksLikeCommentText(key, parsed.value)});
  }
}

void CheckLine(const CheckedLine& line, void* context) {
  auto& check = *static_cast<KeyFileCheck*>(context);
  const std::string_view head = line.head;
  const std::size_t cr = head.find('\r');
  // A CR counts as lone only with a byte after it in the head. ReportLine drops a CR that ends a
  // line before its LF, so "a\r\n" gives nothing and "a\rb" gives a finding.
  if (cr != std::string_view::npos && cr + 1 < head.size()) {
    Add(check, line.parsed.number, FindingKind::kLoneCr, false, LoneCrText());
  }
  if (line.parsed.key) {
    CheckKeyLine(check, line);
    return;
  }
  // A line without a key gets advice only for a near name; a colon with no name is only a note,
  // and any other line passes silently.
  if (const auto near = FindNearName(head)) {
    check.advised[near->key] = true;
    Add(check, line.parsed.number, FindingKind::kNearName, false,
        NearNameText(near->written, near->key));
  } else if (line.parsed.hasColon) {
    Add(check, line.parsed.number, FindingKind::kNoNameWithColon, true, NoNameText());
  }
}

// Two or more keys on one code: what the player gets when pressing it.
void CheckSharedCodes(KeyFileCheck& check) {
  // Keys 0, 2 and 3 on one code are grouped at key 0 and marked reported, so keys 2 and 3 start no
  // group of their own.
  std::array<bool, plugin::kKeyCount> reported{};
  for (std::size_t key = 0; key < plugin::kKeyCount; ++key) {
    if (!check.codes[key] || reported[key]) continue;
    std::vector<std::size_t> sharing{key};
    for (std::size_t other = key + 1; other < plugin::kKeyCount; ++other) {
      if (check.codes[other] == check.codes[key]) {
        sharing.push_back(other);
        reported[other] = true;
      }
    }
    const KeyReach reach = KeyReachOf(*check.codes[key]);
    // A code that no key sends is a finding of its own, for each key; sharing it changes nothing.
    if (sharing.size() < 2 || reach == KeyReach::kNoKey || reach == KeyReach::kMouse) continue;
    // The finding stands at the line that set the highest-indexed key of the group.
    Add(check, check.setBy[sharing.back()], FindingKind::kShared, false,
        SharedCodeText(sharing, *check.codes[key]));
  }
}

void CheckCodes(KeyFileCheck& check) {
  std::vector<std::size_t> numberPad;
  for (std::size_t key = 0; key < plugin::kKeyCount; ++key) {
    if (!check.codes[key]) {
      // One mistake, one piece of advice: a line's own finding says how to write it.
      const bool mayBeLeftOut = plugin::kKeys[key].need == plugin::KeyNeed::kMayBeLeftOut;
      if (!check.advised[key]) Add(check, 0, FindingKind::kUnset, mayBeLeftOut, UnsetText(key));
      continue;
    }
    bool cutShort = false;
    // The deciding line's findings, held back until every line was seen, are added now, and a
    // cut-short number is remembered.
    for (Finding& finding : check.decidingLineFindings[key]) {
      cutShort = cutShort || finding.kind == FindingKind::kNumberCut;
      Add(check, finding.line, finding.kind, finding.note, std::move(finding.text));
    }
    const std::int32_t code = *check.codes[key];
    const KeyReach reach = KeyReachOf(code);
    // All number-pad keys share one file-wide note instead of a finding each.
    if (reach == KeyReach::kNumberPad) numberPad.push_back(key);
    if (IsGameFunctionKey(code)) {
      Add(check, check.setBy[key], FindingKind::kCode, true, GameFunctionKeyText(key, code));
    }
    // A number cut short has been explained with the code it was meant to be: one mistake, one
    // piece of advice.
    if (reach == KeyReach::kNumberPad || reach == KeyReach::kKeyboard || cutShort) continue;
    // Rare keys and side-of-shift keys are only notes; every other remaining reach counts as a
    // finding.
    const bool note = reach == KeyReach::kRareKey || reach == KeyReach::kSideOfShift;
    Add(check, check.setBy[key], FindingKind::kCode, note, CodeText(key, code, reach));
  }
  CheckSharedCodes(check);
  if (!numberPad.empty()) Add(check, 0, FindingKind::kCode, true, NumberPadText(numberPad));
}

void CheckEnd(KeyFileCheck& check) {
  if (check.substituteSeen) {
    // The 0x1A is only a note when nothing but blanks follows it.
    Add(check, check.substituteLine, FindingKind::kSubstitute, check.onlyBlanksAfterSubstitute,
        SubstituteText(check.bytesAfterSubstitute, check.onlyBlanksAfterSubstitute));
  }
  if (StartsWithByteOrderMark(check) && !check.byteOrderMarkSpoils) {
    Add(check, 1, FindingKind::kByteOrderMark, true, ByteOrderMarkText());
  }
  if (check.bytesRead > kLargeFileBytes) {
    Add(check, 0, FindingKind::kSize, false, SizeText(check.bytesRead, check.readLimitReached));
  }
}

std::string KeyTable(const KeyFileCheck& check) {
  std::string table;
  for (std::size_t key = 0; key < plugin::kKeyCount; ++key) {
    std::string name(plugin::kKeys[key].name);
    // Names are padded to the longest name plus two spaces, so the codes line up in one column.
    name.resize(plugin::kLongestKeyName + 2, ' ');
    std::string code = "not set";
    if (check.codes[key]) {
      code = CodeAndName(*check.codes[key]);
      if (VirtualKeyName(*check.codes[key]).empty()) code += " (no key sends it)";
    }
    table += name + code + "\n";
  }
  return table;
}

std::string FindingLines(KeyFileCheck& check) {
  // In file order; what concerns the file as a whole comes last.
  std::stable_sort(
      check.findings.begin(), check.findings.end(), [](const Finding& a, const Finding& b) {
        return (a.line == 0 ? UINT64_MAX : a.line) < (b.line == 0 ? UINT64_MAX : b.line);
      });
  std::string lines;
  for (const Finding& finding : check.findings) {
    std::string line = finding.line == 0 ? "" : "line " + std::to_string(finding.line) + ": ";
    if (finding.note) line += "note: ";
    lines += WrapForConsole(line + finding.text);
  }
  // For a repeating kind seen five times, the summary tells of the two only counted, the last
  // stored line of that kind and the last line it occurred on.
  for (std::size_t kind = 0; kind < check.seen.size(); ++kind) {
    if (check.seen[kind] <= kShownPerKind || !RepeatsByLine(static_cast<FindingKind>(kind))) {
      continue;
    }
    const auto lastShown = std::find_if(check.findings.rbegin(), check.findings.rend(),
                                        [kind](const Finding& f) { return Index(f.kind) == kind; });
    lines += WrapForConsole(
        RepeatsText(check.seen[kind] - kShownPerKind, lastShown->line, check.lastLine[kind]));
  }
  return lines;
}

}  // namespace

void BeginKeyFileCheck(KeyFileCheck& check) { BeginKeyLines(check.lines, CheckLine, &check); }

bool FeedKeyFileCheck(KeyFileCheck& check, std::span<const unsigned char> bytes) {
  // A file of exactly the limit is read whole: the limit is reached only by a byte beyond it.
  if (check.bytesRead + bytes.size() > kReadLimitBytes) {
    bytes = bytes.first(static_cast<std::size_t>(kReadLimitBytes - check.bytesRead));
    check.readLimitReached = true;
  }
  check.bytesRead += bytes.size();
  // The sniffed start fills across pieces until the array is full.
  const std::size_t sniff = std::min(bytes.size(), check.start.size() - check.startLength);
  std::copy_n(bytes.begin(), sniff,
              check.start.begin() + static_cast<std::ptrdiff_t>(check.startLength));
  check.startLength += sniff;
  if (!check.substituteSeen) {
    const auto end = std::find(bytes.begin(), bytes.end(), 0x1A);
    check.newlines += static_cast<std::uint64_t>(std::count(bytes.begin(), end, '\n'));
    FeedKeyLines(check.lines, bytes.first(static_cast<std::size_t>(end - bytes.begin())));
    if (end != bytes.end()) {
      check.substituteSeen = true;
      check.substituteLine = check.newlines + 1;
      // The 0x1A itself is fed as one byte, which ends the parser's input.
      FeedKeyLines(check.lines, bytes.subspan(static_cast<std::size_t>(end - bytes.begin()), 1));
      bytes = bytes.subspan(static_cast<std::size_t>(end - bytes.begin()) + 1);
    } else {
      bytes = {};
    }
  }
  // Bytes after the 0x1A are only counted, and checked for being blanks only.
  check.bytesAfterSubstitute += bytes.size();
  check.onlyBlanksAfterSubstitute = check.onlyBlanksAfterSubstitute &&
                                    std::all_of(bytes.begin(), bytes.end(), plugin::IsKeyFileBlank);
  return !check.readLimitReached;
}

void AddFileFinding(KeyFileCheck& check, std::string text, bool note) {
  Add(check, 0, note ? FindingKind::kPlace : FindingKind::kFileName, note, std::move(text));
}

int FinishKeyFileCheck(KeyFileCheck& check, std::string& report) {
  EndKeyLines(check.lines);
  if (LooksLikeUtf16(check)) {
    // Nothing of it reaches the plug-in: whatever else the lines seem to say would mislead.
    std::erase_if(check.findings, [](const Finding& f) { return f.line != 0; });
    check.codes = {};
    check.seen = {};
    check.findingCount = 0;
    for (const Finding& finding : check.findings) {
      ++check.seen[Index(finding.kind)];
      check.findingCount += finding.note ? 0 : 1;
    }
    Add(check, 0, FindingKind::kValueNotRead, false, Utf16Text());
  } else {
    // End-of-file findings are added before the code findings.
    CheckEnd(check);
    CheckCodes(check);
  }
  report += KeyTable(check);
  if (check.readLimitReached) report += WrapForConsole(PartlyReadText());
  const std::string findings = FindingLines(check);
  if (!findings.empty()) report += "\n" + findings;
  // After the UTF-16 branch this counts every key.
  const auto keysLeftOut = static_cast<std::size_t>(std::count_if(
      check.codes.begin(), check.codes.end(), [](const auto& code) { return !code; }));
  report += "\n" + VerdictText(check.findingCount, keysLeftOut) + "\n";
  return check.findingCount == 0 ? kBindingsFine : kBindingsHaveFindings;
}

int ExplainKeyBindings(std::string_view bytes, std::string& report) {
  KeyFileCheck check;
  BeginKeyFileCheck(check);
  // The whole buffer goes in one feed; bytes beyond kReadLimitBytes are dropped, and the report
  // says so.
  FeedKeyFileCheck(check,
                   std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  return FinishKeyFileCheck(check, report);
}

}  // namespace airdrift::tools
