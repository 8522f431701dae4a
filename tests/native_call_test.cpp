// The native-call protocol and its argument encoding as the host sees it, and how a native call is
// written: in the trace as its cells, for people by name from the one table of natives.
#include <gtest/gtest.h>

#include "flight/vehicle_natives.h"
#include "host/script_host.h"
#include "host_helpers.h"
#include "sim/natives.h"
#include "sim/record_text.h"
#include "sim/trace.h"
#include "test_files.h"

using namespace airdrift::plugin;

namespace airdrift::sim {
namespace {

class NativeCallTest : public ::testing::Test {
 protected:
  Scenario scenario_;
  std::vector<test::Seen> records_;
  HostSession session_{scenario_, test::KeepInto(records_)};
  ScopedHost host_{session_};
};

TEST_F(NativeCallTest, ArgumentsTravelZeroExtendedInTheirCells) {
  InvokeNative(0x0123456789ABCDEF, std::uint32_t{0x80000001}, std::int32_t{-1}, -1.0f, 1.0f,
               std::int32_t{0});
  ASSERT_EQ(records_.size(), 1u);
  EXPECT_EQ(records_[0].hash, 0x0123456789ABCDEFu);
  EXPECT_EQ(records_[0].arguments,
            (std::vector<std::uint64_t>{0x80000001, 0xFFFFFFFF, 0xBF800000, 0x3F800000, 0}));
}

TEST_F(NativeCallTest, TextTravelsAsTheAddressOfItsCharacters) {
  static const char kText[] = "say \"hi\"\\\x01";
  InvokeNative(kAddTextHash, kText);
  ASSERT_EQ(records_.size(), 1u);
  EXPECT_EQ(records_[0].arguments,
            std::vector<std::uint64_t>{reinterpret_cast<std::uintptr_t>(kText)});
  EXPECT_EQ(records_[0].text, kText);
}

TEST_F(NativeCallTest, ResultsAreReadFromTheFirstCells) {
  session_.model().player = 0xFFFFFFF0;
  EXPECT_EQ(InvokeNative<std::uint32_t>(kQueryPlayerCharacterHash), 0xFFFFFFF0u);
  session_.model().orientation = {1.5f, -2.0f, 270.25f};
  const auto orientation =
      InvokeNative<Vector3Result>(kQueryVehicleOrientationHash, std::uint32_t{2}, std::int32_t{0});
  EXPECT_EQ(orientation.x, 1.5f);
  EXPECT_EQ(orientation.y, -2.0f);
  EXPECT_EQ(orientation.z, 270.25f);
}

// The plug-in's own hashes, written down apart from the table's, name the same natives.
TEST(NativeTable, KnowsThePluginsVehicleNativesByName) {
  const std::pair<std::uint64_t, std::string_view> kPlugins[] = {
      {kQueryPlayerCharacter, "QueryPlayerCharacter"},
      {kIsCharacterInVehicle, "IsCharacterInVehicle"},
      {kQueryCharacterVehicle, "QueryCharacterVehicle"},
      {kQueryVehicleOrientation, "QueryVehicleOrientation"},
      {kSetVehicleOrientation, "SetVehicleOrientation"},
      {kSetVehicleForwardSpeed, "SetVehicleForwardSpeed"}};
  for (const auto& [hash, name] : kPlugins) {
    const NativeInfo* native = FindNative(hash);
    ASSERT_NE(native, nullptr) << name;
    EXPECT_EQ(native->name, name);
  }
}

struct Written {
  const char* name;
  std::uint64_t hash;
  std::vector<std::uint64_t> cells;
  const char* trace;     // the trace line, without its LF
  const char* readable;  // sim::DescribeNative's
};

// Text only for a known text native given one non-null address; floats read back exactly; cells
// beyond the table's arguments, and every cell of an unknown native, in hexadecimal.
TEST(NativeText, TraceShowsCellsAndPeopleSeeNamesAndValues) {
  static const char kText[] = "a\"\\\x7F";
  const auto text = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(kText));
  const Written kCases[] = {
      {"Text",
       kAddTextHash,
       {text},
       "native 0x6C188BE134E074AA \"a\\\"\\\\\\x7F\"",
       "AddTextCharacters(text \"a\\\"\\\\\\x7F\")"},
      {"NullText",
       kOpenTextHash,
       {0},
       "native 0x25FBB336DF1804CB 0x0000000000000000",
       "OpenText(kind null)"},
      {"Floats",
       kSetVehicleForwardSpeedHash,
       {2, 0x4B800001},
       "native 0xAB54A438726D25D5 0x0000000000000002 0x000000004B800001",
       "SetVehicleForwardSpeed(vehicle 2, speed 16777218)"},
      {"ExtraCell",
       kShowTextHash,
       {0x3F000000, 0xBF000000, 7},
       "native 0xCD015E5BB0D96A57 0x000000003F000000 0x00000000BF000000 0x0000000000000007",
       "ShowText(x 0.5, y -0.5, 0x0000000000000007)"},
      {"SignedInteger",
       kSetTextFontHash,
       {0xFFFFFFFF},
       "native 0x66E0276CC5F6B9DA 0x00000000FFFFFFFF",
       "SetTextFont(font -1)"},
      {"Unknown", 0x1, {text}, nullptr, nullptr},
  };
  for (const Written& c : kCases) {
    const NativeCalled call{c.hash, c.cells, {}};
    std::string line;
    AppendTraceLine(line, call);
    if (c.trace == nullptr) {  // the address itself, whatever it points to
      EXPECT_EQ(line.substr(0, 29), "native 0x0000000000000001 0x0") << c.name;
      EXPECT_EQ(DescribeNative(c.hash, c.cells).substr(0, 22), "0x0000000000000001(0x0") << c.name;
      continue;
    }
    EXPECT_EQ(line, std::string(c.trace) + "\n") << c.name;
    EXPECT_EQ(DescribeNative(c.hash, c.cells), c.readable) << c.name;
  }
}

TEST(TraceFormat, QuotesEveryByteOutsidePrintableAscii) {
  EXPECT_EQ(QuotedInFull(std::string("a\"\\\x7F\xFF\x1F~ ", 8)), "\"a\\\"\\\\\\x7F\\xFF\\x1F~ \"");
}

// A failing golden test shows recorded lines read back: every line of every recorded trace reads
// back as a record, shown as people read records; anything the writer would not write is refused.
TEST(TraceFormat, ReadsBackTheLinesItWritesAndNoOthers) {
  TraceLineData data;
  std::size_t lines = 0;
  for (const std::string& name : test::ScenarioNames()) {
    for (const std::string& line : test::Lines(test::ReadFile(test::GoldenTrace(name)))) {
      ASSERT_TRUE(ReadTraceLine(line, data).has_value()) << name << ": " << line;
      ++lines;
    }
  }
  EXPECT_GT(lines, 1000u);
  const std::pair<const char*, const char*> kRead[] = {
      {"frame 3 tick 100048", "frame 3 (tick 100048)"},
      {"scriptWait 0", "scriptWait(0)"},
      {"keyboardHandlerUnregister", "keyboardHandlerUnregister"},
      {"keyboard 117 1 0 0 0 1 1", "key 117 up"},
      {"native 0xAB54A438726D25D5 0x0000000000000002 0x000000003FC00000",
       "SetVehicleForwardSpeed(vehicle 2, speed 1.5)"},
      {"native 0x6C188BE134E074AA \"a \\\"b\\\\\\xFF\"",
       "AddTextCharacters(text \"a \\\"b\\\\\\xFF\")"},
  };
  for (const auto& [line, readable] : kRead) {
    const std::optional<HostRecord> record = ReadTraceLine(line, data);
    ASSERT_TRUE(record.has_value()) << line;
    EXPECT_EQ(DescribeRecord(*record), readable);
  }
  for (const char* unreadable :
       {"", "bogus", "load ", "frame 3 tick", "frame 3 tock 1", "scriptWait -1", "scriptWait 1 2",
        "keyboard 1 2 3 4 5 6", "native 0xZZ", "native 6C188BE134E074AA",
        "native 0xAB54A438726D25D5 0x2", "native 0xAB54A438726D25D5 0x000000000000000g",
        "native 0x6C188BE134E074AA \"a", "native 0x6C188BE134E074AA \"\\q\"",
        "native 0x6C188BE134E074AA \"\\x4\""}) {
    EXPECT_FALSE(ReadTraceLine(unreadable, data).has_value()) << unreadable;
  }
}

}  // namespace
}  // namespace airdrift::sim
