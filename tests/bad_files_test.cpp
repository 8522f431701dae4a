// Key binding files that are missing, unreadable, odd or changing under the reader: none crashes,
// none makes the loader allocate, and only what the bytes actually supply changes.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stop_token>
#include <thread>

#include "allocation_counter.h"
#include "input/key_bindings.h"
#include "key_binding_helpers.h"
#include "sim/key_file_folder.h"

using namespace airdrift::plugin;

namespace airdrift::sim {
namespace {

using test::AllSet;
using test::Apply;
using test::Fields;

// Each test gets its own KeyFileFolder; File() is the path the loader reads, and Load wraps
// LoadKeyBindings in an allocation count for this thread.
class BadFileTest : public ::testing::Test {
 protected:
  std::filesystem::path File() const { return folder_.File(); }
  void Write(std::string_view bytes) { folder_.Write(bytes); }
  // Loads the file on disk into an all-set record, counting allocations.
  KeyBindings Load() {
    // AllSet gives each field 1000 plus its index in Fields (bYewRight is 1004, as checked below),
    // so a field the loader leaves alone is plain to see.
    KeyBindings bindings = AllSet();
    const std::uint64_t before = test::AllocationsOnThisThread();
    LoadKeyBindings(bindings);
    EXPECT_EQ(test::AllocationsOnThisThread() - before, 0u) << "the loader allocated";
    return bindings;
  }
  KeyFileFolder folder_;
};

// Nothing is written first, so the first load finds no file; the second finds a folder at that
// path.
TEST_F(BadFileTest, MissingFileOrAFolderOfThatNameChangesNothing) {
  EXPECT_EQ(Fields(Load()), Fields(AllSet()));
  std::filesystem::create_directory(File());
  EXPECT_EQ(Fields(Load()), Fields(AllSet()));
}

TEST_F(BadFileTest, AFileWithoutReadPermissionChangesNothing) {
  Write("bForward: 87\n");
  ::chmod(File().c_str(), 0);
  // Root reads anything: check as an ordinary user, in a child process.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Root ignores mode 0, so the child drops to 65534 first, group before user because after
    // setuid it could no longer change its group; it exits 3 if either call fails and 1 if any
    // field changed.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    KeyBindings bindings = AllSet();
    LoadKeyBindings(bindings);
    ::_exit(Fields(bindings) == Fields(AllSet()) ? 0 : 1);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A crash or signal in the child gives no exit status, so it fails here rather than being read
  // as an exit code.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "3: could not drop to an ordinary user";
}

struct OddFile {
  const char* name;
  std::string bytes;
};

// A fixed seed gives the same bytes on each run; the cast keeps only the low byte of each 32-bit
// draw.
std::string RandomBytes(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

class OddFileTest : public BadFileTest, public ::testing::WithParamInterface<OddFile> {};

void PrintTo(const OddFile& file, std::ostream* out) { *out << file.name; }

TEST_P(OddFileTest, SetsExactlyWhatTheRulesGiveAndAllocatesNothing) {
  Write(GetParam().bytes);
  EXPECT_EQ(Fields(Load()), Fields(Apply(GetParam().bytes)));
}

// Bytes holding NULs take an explicit length, and literals are split after an escape so that a
// following digit or hex letter is not read into it.
INSTANTIATE_TEST_SUITE_P(
    Files, OddFileTest,
    ::testing::Values(OddFile{"Empty", ""}, OddFile{"OnlyAByteOrderMark", "\xEF\xBB\xBF"},
                      OddFile{"Utf16", std::string("\xFF\xFE"
                                                   "b\0F\0o\0r\0w\0a\0r\0d\0:\0 \0"
                                                   "8\0"
                                                   "7\0",
                                                   24)},
                      OddFile{"RandomBinary", RandomBytes(64 << 10, 7)},
                      OddFile{"RandomBinaryWithBindings",
                              RandomBytes(5000, 11) + "\nbYewLeft: 65\n" + RandomBytes(5000, 12)},
                      OddFile{"NulBytesInsideALine", std::string("bFor\0ward: 1\nbBackward: 8\0"
                                                                 "3\n",
                                                                 27)},
                      OddFile{"TenMegabyteLine", std::string(10 << 20, 'q') + "bPitchBack" +
                                                     std::string(5000, ' ') + ": 75"},
                      OddFile{"LongLinesAcrossEveryPieceBoundary",
                              std::string(4095, ' ') + "bForward:" + std::string(4090, ' ') +
                                  "-12\n" + std::string(8190, 'b') + "bHandBrake:32"}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(BadFileTest, AFileRewrittenWhileFramesLoadItGivesOnlyValuesItHeld) {
  // Single digits, so that a read cut short cannot make a new number.
  const std::string versions[] = {"bForward: 1\nbBackward: 2\n", "bForward: 3\nbBackward: 4\n", "",
                                  "bForward: 5\n"};
  // A jthread, so that a failed assertion below stops and joins the writer on its way out.
  std::jthread writer([&](std::stop_token stop) {
    // Each pass truncates the file and writes a version in two halves with a flush between them,
    // so a load can see half a version, an empty file or a whole one.
    for (std::size_t i = 0; !stop.stop_requested(); ++i) {
      const std::string& content = versions[i % 4];
      std::ofstream file(File(), std::ios::binary | std::ios::trunc);
      file.write(content.data(), static_cast<std::streamsize>(content.size() / 2));
      file.flush();
      file.write(content.data() + content.size() / 2,
                 static_cast<std::streamsize>(content.size() - content.size() / 2));
      file.close();
      // Every seventh pass cuts the file to five bytes: either a name cut short, such as 'bForw',
      // or five NUL bytes after the empty version. Neither sets anything.
      if (i % 7 == 0) std::filesystem::resize_file(File(), 5);
    }
  });
  for (int frame = 0; frame < 20000; ++frame) {
    const auto fields = Fields(Load());
    // A field either keeps its all-set value or takes a value that some version held.
    ASSERT_TRUE(fields[1] == 1001 || fields[1] == 1 || fields[1] == 3 || fields[1] == 5)
        << fields[1];
    ASSERT_TRUE(fields[2] == 1002 || fields[2] == 2 || fields[2] == 4) << fields[2];
    for (std::size_t i : {0u, 3u, 4u, 5u, 6u, 7u}) ASSERT_EQ(fields[i], 1000 + int(i));
  }
  writer.request_stop();
  writer.join();
}

// Large files load through the fixed buffer: the memory the process holds does not grow, and the
// result is what the rules give.
long MaxResidentKilobytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  // ru_maxrss is the process's peak resident size in kilobytes, so it rises only when a load
  // pushes memory past every earlier high.
  return usage.ru_maxrss;
}

TEST_F(BadFileTest, HundredMegabytesInOneLineOrInMillionsOfLines) {
  {
    std::ofstream file(File(), std::ios::binary);
    const std::string block(1 << 20, 'z');
    for (int i = 0; i < 100; ++i) file << block;
    file << "bYewRight: 68 bEnableDisable";  // the first name in record order chooses the key
  }
  const long before = MaxResidentKilobytes();
  KeyBindings oneLine = Load();
  EXPECT_LT(MaxResidentKilobytes() - before, 1024) << "kilobytes grown by the one-line load";
  EXPECT_EQ(oneLine.bEnableDisable, 68);
  EXPECT_EQ(oneLine.bYewRight, 1004);
  {
    std::ofstream file(File(), std::ios::binary);
    std::string lines;
    // Each line 'bForward: d\r\n' is 13 bytes, so 8,100,000 lines make 105,300,000 bytes, which is
    // past the 100 MiB (104,857,600) that the size check below asks for.
    for (int i = 0; i < 8'100'000; ++i) {
      lines += "bForward: ";
      lines += std::to_string(i % 10);
      lines += "\r\n";
      // The lines are written in chunks of just over 1 MiB, so the test's own string never holds
      // the whole file and does not raise the peak before the load is measured.
      if (lines.size() > (1 << 20)) {
        file << lines;
        lines.clear();
      }
    }
    file << lines << "bBackward: -5";
  }
  EXPECT_GE(std::filesystem::file_size(File()), 100u << 20);
  const long beforeLines = MaxResidentKilobytes();
  KeyBindings manyLines = Load();
  EXPECT_LT(MaxResidentKilobytes() - beforeLines, 1024) << "kilobytes grown by the many-line load";
  // The last bForward line has i = 8,099,999, which gives the digit 9, so a later line overrides
  // an earlier one; the final bBackward counts even though it has no line end.
  EXPECT_EQ(manyLines.bForward, 9);
  EXPECT_EQ(manyLines.bBackward, -5);
}

}  // namespace
}  // namespace airdrift::sim
