// The loader against a file whose open fails, or whose reads fail or come short, each in turn: it
// applies exactly the lines in the bytes it was given, allocates nothing, and closes what it
// opened.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "fault_file_backend.h"
#include "input/key_bindings.h"
#include "key_binding_helpers.h"

using namespace airdrift::plugin;

namespace airdrift::test {
namespace {

// Longer than three reads, each key set on many lines with a value that tells how far the file
// was read.
std::string LongFile() {
  std::string file;
  for (int line = 0; file.size() < 3 * kReadBufferSize + 500; ++line) {
    file += std::string(kKeys[static_cast<std::size_t>(line) % kKeyCount].name) + ": " +
            std::to_string(line) + "\r\n";
  }
  return file;
}

const std::string kLong = LongFile();
constexpr std::size_t kPiece = kReadBufferSize;
// How many reads the whole file takes: its last read is the first one that comes short.
constexpr std::size_t ReadsOf(std::size_t size) { return size / kPiece + 1; }

// What the loader is given, and what it must make of it.
struct Outcome {
  FileUse use;
  std::vector<std::int32_t> fields;
  std::uint64_t allocations;
};

Outcome Load(FaultyFile file) {
  ServeFile(std::move(file));
  KeyBindings bindings = AllSet();
  const std::uint64_t before = AllocationsOnThisThread();
  LoadKeyBindings(bindings);
  const std::uint64_t allocations = AllocationsOnThisThread() - before;
  return {TakeFileUse(), Fields(bindings), allocations};
}

// The same every time, whatever failed: nothing allocated, what was opened closed once, no read
// or close of a file that was not open, and exactly the lines of the bytes given applied.
void ExpectTheInvariants(const Outcome& outcome, const std::string& content) {
  EXPECT_EQ(outcome.allocations, 0u) << "the loader allocated";
  EXPECT_EQ(outcome.use.closes, outcome.use.opens);
  EXPECT_FALSE(outcome.use.misuse);
  EXPECT_EQ(outcome.fields, Fields(Apply(content.substr(0, outcome.use.bytesGiven))))
      << "exactly the lines of the bytes read";
}

TEST(FileFaults, AFileThatCannotBeOpenedChangesNothing) {
  const Outcome outcome = Load({kLong, true, {}});
  ExpectTheInvariants(outcome, kLong);
  EXPECT_EQ(outcome.use.opens, 0);
  EXPECT_EQ(outcome.use.reads, 0);
  EXPECT_EQ(outcome.fields, Fields(AllSet()));
}

TEST(FileFaults, TheWholeFileIsReadToItsEnd) {
  const Outcome outcome = Load({kLong, false, {}});
  ExpectTheInvariants(outcome, kLong);
  EXPECT_EQ(outcome.use.bytesGiven, kLong.size());
  EXPECT_EQ(outcome.use.reads, static_cast<int>(ReadsOf(kLong.size())));
}

// Each read in turn fails (gives nothing) or comes short, the reads before it whole: by every
// count of bytes over a line's length, so the cut falls at every place in a line (inside a name,
// inside the number, between CR and LF), and by half a piece and by one byte less than asked.
TEST(FileFaults, EveryReadFailingOrComingShortInTurn) {
  std::vector<std::size_t> cuts;
  for (std::size_t cut = 0; cut <= 2 * kLongestKeyName + 8; ++cut) cuts.push_back(cut);
  cuts.push_back(kPiece / 2);
  cuts.push_back(kPiece - 1);
  for (std::size_t read = 0; read < ReadsOf(kLong.size()); ++read) {
    for (const std::size_t cut : cuts) {
      std::vector<std::size_t> limits(read, kPiece);
      limits.push_back(cut);
      const Outcome outcome = Load({kLong, false, limits});
      SCOPED_TRACE("read " + std::to_string(read) + " gives at most " + std::to_string(cut));
      ExpectTheInvariants(outcome, kLong);
      EXPECT_EQ(outcome.use.opens, 1);
      EXPECT_EQ(outcome.use.reads, static_cast<int>(read) + 1) << "no read after a short one";
      EXPECT_EQ(outcome.use.bytesGiven, std::min(read * kPiece + cut, kLong.size()));
    }
  }
}

TEST(FileFaults, TheCutFilesDifferFromTheWholeOne) {
  // Else the cases above could not tell a loader that reads on from one that stops.
  const KeyBindings whole = Apply(kLong);
  for (std::size_t bytes : {std::size_t{0}, kPiece / 2, kPiece + 100, 2 * kPiece, 3 * kPiece}) {
    EXPECT_NE(Fields(Apply(kLong.substr(0, bytes))), Fields(whole)) << bytes;
  }
}

}  // namespace
}  // namespace airdrift::test
