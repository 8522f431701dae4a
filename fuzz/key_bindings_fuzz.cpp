// libFuzzer target: the streaming key binding parser, fed the input in pieces of every size from 1
// byte up, and in pieces of sizes the input itself chooses, must report every line as the plain
// reference decoder reads it, and store the record the reference fills, with the loader's sink too.
// It must do so for the table's names and for names of quite other shapes.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fuzz/reference_decoder.h"
#include "input/key_bindings.h"

using namespace airdrift::plugin;

namespace {

// Few, so that a line's first bytes often run across pieces.
constexpr std::size_t kTextBytes = 12;
// Every piece size up to this is tried; then the whole input as one piece.
constexpr std::size_t kEveryPieceSizeUpTo = 48;

// Names of other shapes, which the search must find as surely: one byte, short, longer than any
// piece size tried, not beginning with b, holding a colon, one ending where another begins, one
// that overlaps itself, and two the table forbids for what they would mean to a player, but the
// search does not rest on: one beyond ASCII, one holding another.
constexpr std::array<std::string_view, 8> kOtherNames = {
    "bUp",    "bUpper",    "x",   "UpUp",
    "bDownb", "\xE9t\xE9", "a:1", "bBackwardsAndForwardsAndAroundAgainAndAgainAndAgain"};
static_assert(kOtherNames.size() <= kKeyCount,
              "a loader searching kOtherNames has a field for each");

KeyBindings Start() {
  KeyBindings bindings;
  for (std::size_t i = 0; i < kKeyCount; ++i) bindings.*kKeys[i].field = 7000 + static_cast<int>(i);
  return bindings;
}

bool SameBindings(const KeyBindings& a, const KeyBindings& b) {
  for (const KeyEntry& entry : kKeys) {
    if (a.*entry.field != b.*entry.field) return false;
  }
  return true;
}

// What a sink of bindings must store, from the lines the reference decoder reads.
KeyBindings RecordOf(const std::vector<airdrift::reference::Line>& lines) {
  KeyBindings record = Start();
  for (const airdrift::reference::Line& line : lines) {
    if (line.key && line.status == ValueStatus::kValid) Field(record, *line.key) = line.value;
  }
  return record;
}

bool SameLine(const KeyBindingLine& got, const airdrift::reference::Line& want) {
  const bool hasDigits =
      want.status == ValueStatus::kValid || want.status == ValueStatus::kOutOfRange;
  NumberEnd numberEnd = NumberEnd::kLineEnd;
  if (want.endByteAt) {
    const auto byte = static_cast<unsigned char>(want.bytes[*want.endByteAt]);
    numberEnd = IsKeyFileBlank(byte) ? NumberEnd::kBlank : NumberEnd::kOtherByte;
    if (got.endByte != byte || got.endByteAt != *want.endByteAt) return false;
  }
  return got.number == want.number && got.length == want.bytes.size() && got.end == want.end &&
         got.key == want.key && got.namesFound == want.namesFound &&
         got.hasColon == want.hasColon && got.valueAt == want.valueAt &&
         got.status == want.status &&
         (want.status != ValueStatus::kValid || got.value == want.value) &&
         (!hasDigits || got.numberEnd == numberEnd) && got.text == want.bytes.substr(0, kTextBytes);
}

// Where a parse must leave off: the line of the 0x1A byte or of the file's end, and the bytes
// before.
struct Stop {
  std::uint64_t line = 1;
  std::uint64_t bytes = 0;
};

Stop StopOf(std::string_view file) {
  Stop stop;
  stop.bytes = std::min<std::uint64_t>(file.find('\x1A'), file.size());
  for (std::size_t i = 0; i < stop.bytes; ++i) stop.line += file[i] == '\n' ? 1 : 0;
  return stop;
}

// Feeds `file` in pieces of the sizes `next` gives, and ends it.
template <typename Parser, typename NextSize>
void FeedInPieces(Parser& parser, std::string_view file, NextSize next) {
  const auto* data = reinterpret_cast<const unsigned char*>(file.data());
  for (std::size_t at = 0; at < file.size();) {
    const std::size_t count = std::min<std::size_t>(next(), file.size() - at);
    if (!parser.Feed({data + at, count})) break;
    at += count;
  }
  parser.End();
}

// What the reference decoder makes of the input.
struct Expected {
  std::vector<airdrift::reference::Line> lines;       // with the table's names
  std::vector<airdrift::reference::Line> otherLines;  // with kOtherNames
  KeyBindings record;
  KeyBindings otherRecord;  // as a loader searching kOtherNames stores it
  Stop stop;
};

// One split of the file through the reporting sink of a parser that searches `kNames`.
template <const auto& kNames, typename NextSize>
void CheckLines(std::string_view file, const std::vector<airdrift::reference::Line>& want,
                const Stop& stop, NextSize next) {
  std::size_t index = 0;
  bool same = true;
  const auto compare = [&](const KeyBindingLine& line) {
    same = same && index < want.size() && SameLine(line, want[index]);
    ++index;
  };
  KeyBindingParser<decltype(compare), kTextBytes, kNames> reporting(compare);
  FeedInPieces(reporting, file, next);
  if (!same || index != want.size() || reporting.LineNumber() != stop.line ||
      reporting.ByteCount() != stop.bytes) {
    std::abort();
  }
}

// One split of the file through the loader's sink, which takes bindings, with the names `kNames`.
template <const auto& kNames, typename NextSize>
void CheckRecord(std::string_view file, const KeyBindings& want, NextSize next) {
  KeyBindings loaded = Start();
  KeyBindingParser<StoreKeyBinding, 0, kNames> storing(StoreKeyBinding{&loaded});
  FeedInPieces(storing, file, next);
  if (!SameBindings(loaded, want)) std::abort();
}

// One split of the file, through the reporting sink and the loader's, with either list of names.
template <typename NextSize>
void Check(std::string_view file, const Expected& expected, NextSize next) {
  CheckLines<key_file::kKeyNames>(file, expected.lines, expected.stop, next);
  CheckLines<kOtherNames>(file, expected.otherLines, expected.stop, next);
  CheckRecord<key_file::kKeyNames>(file, expected.record, next);
  CheckRecord<kOtherNames>(file, expected.otherRecord, next);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  Expected expected{airdrift::reference::DecodeLines(file),
                    airdrift::reference::DecodeLines(file, kOtherNames),
                    Start(),
                    {},
                    StopOf(file)};
  airdrift::reference::Decode(file, expected.record);
  expected.otherRecord = RecordOf(expected.otherLines);

  KeyBindings parsed = Start();
  ParseKeyBindings(file, parsed);
  if (!SameBindings(parsed, expected.record)) std::abort();

  for (std::size_t piece = 1; piece <= std::min(size, kEveryPieceSizeUpTo); ++piece) {
    Check(file, expected, [piece] { return piece; });
  }
  Check(file, expected, [size] { return size == 0 ? 1 : size; });
  // Pieces of changing sizes, 1 to 20 bytes, taken from the input's own bytes.
  std::size_t draw = 0;
  Check(file, expected, [&] { return size == 0 ? 1 : 1 + data[draw++ % size] % 20u; });
  return 0;
}
