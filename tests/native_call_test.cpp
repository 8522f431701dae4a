// The native-call protocol and its argument encoding, as the host sees it.
#include <gtest/gtest.h>

#include "host/script_host.h"
#include "host_helpers.h"
#include "sim/trace.h"
#include "trace_helpers.h"

using namespace airdrift::plugin;

namespace airdrift::sim {
namespace {

class NativeCallTest : public ::testing::Test {
 protected:
  Scenario scenario_;
  std::string trace_;
  HostSession session_{scenario_, test::TraceInto(trace_)};
  ScopedHost host_{session_};
};

TEST_F(NativeCallTest, ArgumentsTravelZeroExtendedInTheirCells) {
  InvokeNative(0x0123456789ABCDEF, std::uint32_t{0x80000001}, std::int32_t{-1}, -1.0f, 1.0f,
               std::int32_t{0});
  EXPECT_EQ(trace_,
            "native 0x0123456789ABCDEF 0x0000000080000001 0x00000000FFFFFFFF 0x00000000BF800000 "
            "0x000000003F800000 0x0000000000000000\n");
}

TEST_F(NativeCallTest, TextTravelsAsTheAddressOfItsCharacters) {
  static const char kText[] = "say \"hi\"\\\x01";
  InvokeNative(kAddTextHash, kText);
  EXPECT_EQ(trace_, "native 0x6C188BE134E074AA \"say \\\"hi\\\"\\\\\\x01\"\n");
  // Other natives show the address itself.
  trace_.clear();
  InvokeNative(0x1, kText);
  EXPECT_EQ(trace_.substr(0, 29), "native 0x0000000000000001 0x0");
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

TEST(TraceFormat, QuotesEveryByteOutsidePrintableAscii) {
  EXPECT_EQ(QuoteText(std::string("a\"\\\x7F\xFF\x1F~ ", 8)), "\"a\\\"\\\\\\x7F\\xFF\\x1F~ \"");
}

}  // namespace
}  // namespace airdrift::sim
