// The loader against a file whose open or reads fail: it applies exactly the lines in the bytes it
// was given, allocates nothing, and closes what it opened.
#include <gtest/gtest.h>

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

struct FaultCase {
  const char* name;
  FaultyFile file;
  std::size_t bytesGiven;  // what the reads give before the loader stops
  int opens;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

class FileFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FileFaultTest, AppliesWhatWasReadAllocatesNothingAndClosesWhatItOpened) {
  const FaultCase& c = GetParam();
  const std::string given = c.file.content.substr(0, c.bytesGiven);
  ServeFile(c.file);
  KeyBindings bindings = AllSet();
  const std::uint64_t before = AllocationsOnThisThread();
  LoadKeyBindings(bindings);
  EXPECT_EQ(AllocationsOnThisThread() - before, 0u) << "the loader allocated";
  const FileUse use = TakeFileUse();
  EXPECT_EQ(use.bytesGiven, c.bytesGiven);
  EXPECT_EQ(Fields(bindings), Fields(Apply(given))) << "exactly the lines of the bytes read";
  EXPECT_EQ(use.opens, c.opens);
  EXPECT_EQ(use.closes, use.opens);
  EXPECT_FALSE(use.misuse);
}

const std::string kLong = LongFile();
constexpr std::size_t kPiece = kReadBufferSize;

INSTANTIATE_TEST_SUITE_P(
    Faults, FileFaultTest,
    ::testing::Values(
        FaultCase{"OpenFails", {kLong, true, {}}, 0, 0},
        FaultCase{"WholeFile", {kLong, false, {}}, kLong.size(), 1},
        FaultCase{"ReadErrorAfterTwoPieces", {kLong, false, {kPiece, kPiece, 0}}, 2 * kPiece, 1},
        FaultCase{"ShortReadInTheMiddle", {kLong, false, {kPiece, 100}}, kPiece + 100, 1},
        FaultCase{"NothingOnTheFirstRead", {kLong, false, {0}}, 0, 1}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST(FileFaults, TheCutFilesDifferFromTheWholeOne) {
  // Else the cases above could not tell a loader that reads on from one that stops.
  const KeyBindings whole = Apply(kLong);
  for (std::size_t bytes : {std::size_t{0}, kPiece + 100, 2 * kPiece}) {
    EXPECT_NE(Fields(Apply(kLong.substr(0, bytes))), Fields(whole)) << bytes;
  }
}

}  // namespace
}  // namespace airdrift::test
