#include "tools/airdrift-ini/key_binding_report.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "input/key_state.h"
#include "tools/airdrift-ini/key_file_encoding.h"
#include "tools/airdrift-ini/key_line_text.h"
#include "tools/airdrift-ini/per_key.h"
#include "tools/airdrift-ini/virtual_keys.h"

namespace airdrift::tools {

namespace {

std::size_t KindOf(const Finding& finding) { return finding.facts.index(); }

// Whether a finding can come again on every line, and so is shown a few times and then counted.
bool RepeatsByLine(const Finding& finding) {
  return RowOf(finding).repeats == finding::Repeats::kByLine;
}

void Add(KeyFileFindings& check, Finding finding) {
  if (!IsNote(finding)) ++check.problems;
  const std::size_t kind = KindOf(finding);
  check.lastLine[kind] = finding.line;
  if (check.seen[kind]++ < kShownPerKind || !RepeatsByLine(finding)) {
    check.findings.push_back(std::move(finding));
  }
}

// The line's text, without the byte-order mark that the first line may start with.
std::string_view WithoutMark(const KeyFileFindings& check, const plugin::KeyBindingLine& line) {
  return line.number == 1 ? line.text.substr(ByteOrderMarkBytes(check.firstLineMark)) : line.text;
}

// Where in the line's text the byte stands that cut a valid value's digits short ("0x64", "1O5",
// "1 05"); npos when the line's end ended them, a blank with no more digits after it (the rest of
// the line is a remark), or it lies past the text.
std::size_t NumberCutAt(const plugin::KeyBindingLine& line) {
  if (line.status != plugin::ValueStatus::kValid || line.endByteAt >= line.text.size()) {
    return std::string_view::npos;
  }
  const auto at = static_cast<std::size_t>(line.endByteAt);
  switch (line.numberEnd) {
    case plugin::NumberEnd::kOtherByte: {
      // A no-break space after the digits ends the number as a space would.
      LookAlike what = LookAlike::kNone;
      const std::string rest = WithoutLookAlikes(line.text.substr(at), what);
      const bool blank = std::all_of(rest.begin(), rest.end(), IsBlank);
      return blank && what != LookAlike::kNone ? std::string_view::npos : at;
    }
    case plugin::NumberEnd::kBlank: {
      std::string split;
      JoinDigitsAfterBlanks(line.text, at, split);
      return split.empty() ? std::string_view::npos : at;
    }
    case plugin::NumberEnd::kLineEnd:
      break;
  }
  return std::string_view::npos;
}

// A line that names `key` but whose value is not read: why, and what it seems to mean.
void CheckUnreadValue(KeyFileFindings& check, const plugin::KeyBindingLine& parsed,
                      plugin::Key key) {
  const std::uint64_t number = parsed.number;
  // Without a colon the value is read from the line's start, where the mark stands.
  if (number == 1 && !parsed.hasColon && check.firstLineMark != ByteOrderMark::kNone) {
    check.advised[key] = true;
    check.byteOrderMarkSpoils = true;
    Add(check, {number, finding::MarkSpoilsFirstLine{key, check.firstLineMark,
                                                     MeantCode(WithoutMark(check, parsed))}});
    return;
  }
  const std::string_view name = plugin::Entry(key).name;
  const std::size_t nameAt = parsed.text.find(name);
  // Words before every key name on the line: a remark about the key, not a setting of it.
  std::size_t firstNameAt = nameAt;
  for (const plugin::Key named : kEveryKey) {
    if (parsed.namesFound & plugin::KeyBit(named)) {
      firstNameAt = std::min(firstNameAt, parsed.text.find(plugin::Entry(named).name));
    }
  }
  const bool remark =
      firstNameAt != std::string_view::npos && HasLetter(parsed.text.substr(0, firstNameAt));
  const bool severalNames = (parsed.namesFound & ~plugin::KeyBit(key)) != 0;
  // A remark leaves a key that no line sets to be told of as unset.
  if (!remark) check.advised[key] = true;
  std::optional<std::int32_t> meant;
  if (!remark && !severalNames && nameAt != std::string_view::npos) {
    const std::string_view afterName = parsed.text.substr(nameAt + name.size());
    meant = MeantCode(afterName);
    LookAlike what = LookAlike::kNone;
    const std::optional<std::int32_t> retyped = MeantCode(WithoutLookAlikes(afterName, what));
    if (!meant && retyped && what != LookAlike::kNone) {
      Add(check, {number, finding::LookAlikeInValue{key, what, *retyped}});
      return;
    }
  }
  Add(check, {number, finding::ValueNotRead{key, parsed.status, parsed.hasColon, meant, remark,
                                            severalNames}});
}

// `before`: the code the key had before this line. `joinedByCr`: the line is several that a CR
// joins, which its own finding explains.
void CheckKeyLine(KeyFileFindings& check, const plugin::KeyBindingLine& parsed, std::int32_t before,
                  bool joinedByCr) {
  const plugin::Key key = *parsed.key;
  const std::uint64_t number = parsed.number;
  const bool valid = parsed.status == plugin::ValueStatus::kValid;
  bool byAccident = false;
  // A line that sets nothing sets no key in place of another.
  for (const plugin::Key other :
       joinedByCr || !valid ? std::span<const plugin::Key>() : KeysAfter(key)) {
    if (parsed.namesFound & plugin::KeyBit(other)) {
      Add(check, {number, finding::OtherName{key, other}});
      byAccident = true;
    }
  }
  if (!valid) {
    CheckUnreadValue(check, parsed, key);
    return;
  }
  const std::string_view name = plugin::Entry(key).name;
  const std::size_t nameAt = parsed.text.find(name);
  const std::string_view longerWord = nameAt == std::string_view::npos
                                          ? std::string_view()
                                          : LongerWordAround(parsed.text, nameAt, name.size());
  const std::size_t cut = NumberCutAt(parsed);
  byAccident = byAccident || !longerWord.empty() || cut != std::string_view::npos;
  std::vector<Finding>& own = check.decidingLineFindings[key];
  if (check.setBy[key] != 0) {
    const bool comment = std::any_of(own.begin(), own.end(), [](const Finding& f) {
      return As<finding::LooksLikeComment>(f) != nullptr;
    });
    Add(check, {check.setBy[key], finding::Overridden{key, before, number, parsed.value, comment,
                                                      check.setByAccident[key], byAccident}});
  }
  check.setBy[key] = number;
  check.setByAccident[key] = byAccident;
  // What is wrong with the text of a line matters only while that line decides its key.
  own.clear();
  if (cut != std::string_view::npos) {
    const auto stop = static_cast<unsigned char>(parsed.text[cut]);
    own.push_back(
        {number, finding::NumberCut{key, parsed.value, stop, MeantNumberAt(parsed.text, cut)}});
  }
  if (!longerWord.empty()) {
    own.push_back({number, finding::NameInLongerWord{key, std::string(longerWord), parsed.value}});
  }
  if (LooksLikeComment(WithoutMark(check, parsed))) {
    own.push_back({number, finding::LooksLikeComment{key, parsed.value}});
  }
}

// Whether a line in which the plug-in finds no name is saved as UTF-16 or UTF-32: then it is told
// of with the rest of its kind, at the end, and nothing else in it is worth saying.
bool IsWideLine(KeyFileFindings& check, const plugin::KeyBindingLine& line) {
  const std::string_view text = WithoutMark(check, line);
  for (const std::size_t unitBytes : {kUtf16Bytes, kUtf32Bytes}) {
    const plugin::KeyMask names = NamesInWide(text, unitBytes);
    if (names == 0 && !LooksLikeWide(text, unitBytes)) continue;
    check.utf16Lines.Add(line.number);
    check.namesInUtf16 |= names;
    check.wideUnitBytes = std::max(check.wideUnitBytes, unitBytes);
    return true;
  }
  return false;
}

// A line longer than the bytes kept of it (a long text above the keys, all joined by CRs): a
// name not in the kept bytes stands after their last CR, since no name holds a CR. That CR joins
// lines when a name or the colon stands before it, or when the value is looked for at the line's
// start; several names after it are taken as the lines it joins too, as mending the line ends is
// the first thing such a line needs.
bool CrJoinsCutLine(const plugin::KeyBindingLine& line) {
  const std::string_view kept = line.text;
  const std::size_t cr = kept.rfind('\r');
  if (line.length <= kept.size() || cr == kept.npos) return false;
  const std::string_view before = kept.substr(0, cr);
  if (std::all_of(before.begin(), before.end(), IsBlank)) return false;
  const plugin::KeyMask past = line.namesFound & ~NamesIn(kept);
  if (past == 0) return false;
  if (NamesIn(before) != 0 || !line.hasColon || line.valueAt <= cr) return true;
  return std::popcount(static_cast<plugin::KeyMask>(line.namesFound & ~NamesIn(before))) > 1;
}

void CheckLine(KeyFileFindings& check, const plugin::KeyBindingLine& line) {
  // What the plug-in loads, stored as the loader stores it.
  const std::int32_t before = line.key ? plugin::Field(check.record, *line.key) : 0;
  plugin::StoreKeyBinding{&check.record}(line);
  if (line.number == 1) check.firstLineMark = ByteOrderMarkAt(line.text);
  if (!line.key && IsWideLine(check, line)) return;
  check.otherLines.Add(line.number);
  // Lines joined by a CR: the one finding says why their keys are not set.
  const bool joined = CrJoinsLines(line.text) || CrJoinsCutLine(line);
  if (joined) {
    Add(check, {line.number, finding::LoneCr{}});
    // The keys the joined lines name are told of by it: no advice of their own to add a line.
    for (const plugin::Key key : kEveryKey) {
      if (line.namesFound & plugin::KeyBit(key)) check.advised[key] = true;
    }
  }
  if (line.key) {
    CheckKeyLine(check, line, before, joined);
    return;
  }
  if (const auto near = FindNearName(line.text)) {
    const plugin::Key key = kEveryKey[near->place];
    check.advised[key] = true;
    Add(check, {line.number, finding::NearName{std::string(near->written), key}});
  } else if (line.hasColon) {
    Add(check, {line.number, finding::NoNameWithColon{}});
  }
}

// The code a line has set the key to, as the plug-in loads it.
std::optional<std::int32_t> CodeOf(const KeyFileFindings& check, plugin::Key key) {
  if (check.setBy[key] == 0) return std::nullopt;
  return plugin::Field(check.record, key);
}

// Two or more keys on one code: what the player gets when pressing it.
void CheckSharedCodes(KeyFileFindings& check) {
  PerKey<bool> reported;
  for (const plugin::Key key : kEveryKey) {
    const std::optional<std::int32_t> code = CodeOf(check, key);
    if (!code || reported[key]) continue;
    std::vector<plugin::Key> sharing{key};
    for (const plugin::Key other : KeysAfter(key)) {
      if (CodeOf(check, other) == code) {
        sharing.push_back(other);
        reported[other] = true;
      }
    }
    const KeyReach reach = KeyReachOf(*code);
    // A code that no key sends is a finding of its own, for each key; sharing it changes nothing.
    if (sharing.size() < 2 || reach == KeyReach::kNoKey || reach == KeyReach::kMouse) continue;
    // Told at the later of the lines, the one that brought the clash.
    std::uint64_t line = 0;
    for (const plugin::Key sharer : sharing) line = std::max(line, check.setBy[sharer]);
    Add(check, {line, finding::SharedCode{std::move(sharing), *code}});
  }
}

// What is wrong with the text of the lines that decide their keys, added in file order as every
// other finding that repeats by line is: the first few lines of a kind are shown, and its count
// names the last.
void AddDecidingLineFindings(KeyFileFindings& check) {
  std::vector<Finding> deciding;
  for (const plugin::Key key : kEveryKey) {
    const std::vector<Finding>& own = check.decidingLineFindings[key];
    deciding.insert(deciding.end(), own.begin(), own.end());
  }
  std::stable_sort(deciding.begin(), deciding.end(),
                   [](const Finding& a, const Finding& b) { return a.line < b.line; });
  for (Finding& finding : deciding) Add(check, std::move(finding));
}

// `partlyRead`: lines past the read limit were not checked, and may set any key.
void CheckCodes(KeyFileFindings& check, bool wholeFileUtf16, bool partlyRead) {
  AddDecidingLineFindings(check);
  std::vector<plugin::Key> numberPad;
  for (const plugin::Key key : kEveryKey) {
    const std::optional<std::int32_t> setTo = CodeOf(check, key);
    if (!setTo) {
      // One mistake, one piece of advice: a line's own finding says how to write it, and a file
      // saved as UTF-16 is told of once.
      const bool inUtf16 = wholeFileUtf16 || (check.namesInUtf16 & plugin::KeyBit(key)) != 0;
      if (!check.advised[key] && !inUtf16 && !partlyRead) Add(check, {0, finding::Unset{key}});
      continue;
    }
    const std::vector<Finding>& own = check.decidingLineFindings[key];
    // The line's own finding has said what it sets and why.
    const bool cutShort = std::any_of(own.begin(), own.end(), [](const Finding& f) {
      return std::holds_alternative<finding::NumberCut>(f.facts) ||
             std::holds_alternative<finding::NameInLongerWord>(f.facts);
    });
    const std::int32_t code = *setTo;
    const std::uint64_t line = check.setBy[key];
    const KeyReach reach = KeyReachOf(code);
    if (reach == KeyReach::kNumberPad) numberPad.push_back(key);
    if (IsGameFunctionKey(code)) Add(check, {line, finding::GameFunctionKey{key, code}});
    // A number cut short has been explained with the code it was meant to be: one mistake, one
    // piece of advice.
    if (reach == KeyReach::kNumberPad || reach == KeyReach::kKeyboard || cutShort) continue;
    Add(check, {line, finding::Code{key, code, reach}});
  }
  CheckSharedCodes(check);
  if (!numberPad.empty()) Add(check, {0, finding::NumberPad{std::move(numberPad)}});
}

// The findings in the order a report shows them: in file order, what concerns the file as a whole
// last, and the count of the rest of a kind right after its last shown finding.
std::vector<Finding> InReportOrder(KeyFileFindings& check) {
  std::vector<Finding>& findings = check.findings;
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return (a.line == 0 ? UINT64_MAX : a.line) < (b.line == 0 ? UINT64_MAX : b.line);
  });
  std::array<std::size_t, kFindingKinds> lastShown{};
  for (std::size_t i = 0; i < findings.size(); ++i) lastShown[KindOf(findings[i])] = i;
  std::vector<Finding> ordered;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    ordered.push_back(findings[i]);
    const std::size_t kind = KindOf(findings[i]);
    if (lastShown[kind] == i && check.seen[kind] > kShownPerKind && RepeatsByLine(findings[i])) {
      ordered.push_back({0, finding::MoreLikeThis{check.seen[kind] - kShownPerKind,
                                                  findings[i].line, check.lastLine[kind]}});
    }
  }
  return ordered;
}

}  // namespace

void KeyFileCheck::LineSink::operator()(const plugin::KeyBindingLine& line) const {
  CheckLine(check->findings_, line);
}

bool KeyFileCheck::Feed(std::span<const unsigned char> bytes) {
  // A file of exactly the limit is read whole: the limit is reached only by a byte beyond it.
  if (bytesRead_ + bytes.size() > kReadLimitBytes) {
    bytes = bytes.first(static_cast<std::size_t>(kReadLimitBytes - bytesRead_));
    readLimitReached_ = true;
  }
  const std::uint64_t before = bytesRead_;
  bytesRead_ += bytes.size();
  if (!substituteSeen_) {
    if (parser_.Feed(bytes)) return !readLimitReached_;
    // A 0x1A byte has ended the file for the plug-in: the parser says where it stands.
    substituteSeen_ = true;
    substituteLine_ = parser_.LineNumber();
    substituteAt_ = parser_.ByteCount();
    bytes = bytes.subspan(static_cast<std::size_t>(parser_.ByteCount() - before) + 1);
  }
  bytesAfterSubstitute_ += bytes.size();
  onlyBlanksAfterSubstitute_ =
      onlyBlanksAfterSubstitute_ && std::all_of(bytes.begin(), bytes.end(), plugin::IsKeyFileBlank);
  return !readLimitReached_;
}

void KeyFileCheck::AddPlaceFinding(const Finding& finding) { Add(findings_, finding); }

std::optional<std::int32_t> KeyFileCheck::Code(plugin::Key key) const {
  return CodeOf(findings_, key);
}

KeyBindingReport KeyFileCheck::Finish() {
  // A line that the read limit cut is read whole in the game: its first part says nothing.
  if (!readLimitReached_) parser_.End();
  KeyFileFindings& check = findings_;
  if (substituteSeen_) {
    Add(check,
        {substituteLine_, finding::Substitute{bytesAfterSubstitute_, onlyBlanksAfterSubstitute_}});
  }
  // Only where the plug-in finds no name because of it: a line that says nothing in UTF-16 hides
  // nothing.
  const bool utf16HidesNames = check.namesInUtf16 != 0;
  if (utf16HidesNames) {
    Add(check, {0, finding::Utf16{check.utf16Lines, check.otherLines, check.wideUnitBytes,
                                  IsBigEndian(check.firstLineMark)}});
  }
  const bool firstLineIsUtf16 = check.utf16Lines.count != 0 && check.utf16Lines.first == 1;
  if (check.firstLineMark != ByteOrderMark::kNone && !check.byteOrderMarkSpoils &&
      !firstLineIsUtf16) {
    Add(check, {1, finding::HarmlessMark{check.firstLineMark}});
  }
  // The plug-in stops at the read that brings a 0x1A byte: a file it reads only in part is not
  // read whole on every frame, which is what the size's finding says.
  const std::uint64_t readByPlugin =
      substituteSeen_ ? std::min(bytesRead_, (substituteAt_ / plugin::kReadBufferSize + 1) *
                                                 plugin::kReadBufferSize)
                      : bytesRead_;
  if (readByPlugin > kLargeFileBytes && readByPlugin == bytesRead_) {
    Add(check, {0, finding::Size{bytesRead_, readLimitReached_,
                                 readLimitReached_ ? parser_.LineNumber() : 0}});
  }
  CheckCodes(check, utf16HidesNames && check.otherLines.count == 0, readLimitReached_);
  KeyBindingReport report;
  for (const plugin::Key key : kEveryKey) {
    report.codes[key] = CodeOf(check, key);
    if (!report.codes[key]) ++report.keysLeftOut;
  }
  report.partlyRead = readLimitReached_;
  // A line that sets nothing, beside one that sets its key, gets no advice to write a code unless
  // it plainly means another code; then the other line must go.
  for (Finding& finding : check.findings) {
    auto* unread = std::get_if<finding::ValueNotRead>(&finding.facts);
    if (unread == nullptr) continue;
    unread->keySetBy = check.setBy[unread->key];
    // The code it means is the one the key has: nothing to write.
    if (unread->meant == CodeOf(check, unread->key)) unread->meant.reset();
  }
  report.findings = InReportOrder(check);
  report.problems = check.problems;
  return report;
}

KeyBindingReport CheckKeyBindings(std::string_view bytes) {
  KeyFileCheck check;
  check.Feed(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
  return check.Finish();
}

}  // namespace airdrift::tools
