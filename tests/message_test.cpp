// The on-screen message: when it is drawn, with what, and what a failed copy leaves.
#include <gtest/gtest.h>

#include <string>

#include "allocation_counter.h"
#include "host_helpers.h"
#include "message/on_screen_message.h"
#include "trace_helpers.h"

using namespace airdrift::plugin;

namespace airdrift::sim {
namespace {

std::string DrawnFrame(const std::string& text) {
  return "native 0x66E0276CC5F6B9DA 0x0000000000000000\n"
         "native 0x07C837F9A01C34C9 0x000000003F0CCCCD 0x000000003F0CCCCD\n"
         "native 0xBE6B23FFA53FB442 0x00000000000000FF 0x00000000000000FF 0x00000000000000FF "
         "0x00000000000000FF\n"
         "native 0x63145D9C883A1A70 0x0000000000000000 0x000000003F800000\n"
         "native 0xC02F4DBFB51D988B 0x0000000000000001\n"
         "native 0x465C84BC39F1C351 0x0000000000000000 0x0000000000000000 0x0000000000000000 "
         "0x0000000000000000 0x0000000000000000\n"
         "native 0x441603240D202FA6 0x0000000000000001 0x0000000000000000 0x0000000000000000 "
         "0x0000000000000000 0x00000000000000CD\n"
         "native 0x25FBB336DF1804CB \"STRING\"\n"
         "native 0x6C188BE134E074AA \"" +
         text +
         "\"\n"
         "native 0xCD015E5BB0D96A57 0x000000003F000000 0x000000003F000000\n";
}

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetLinkedPlugin(); }
  // The trace of one DrawMessage at `tick`.
  std::string DrawAt(std::uint32_t tick) {
    trace_.clear();
    session_.SetTick(tick);
    DrawMessage();
    return std::exchange(trace_, {});
  }
  void ShowAt(std::uint32_t tick, std::string_view text) {
    session_.SetTick(tick);
    ShowMessage(text);
  }
  Scenario scenario_;
  std::string trace_;
  HostSession session_{scenario_, test::TraceInto(trace_)};
  ScopedHost host_{session_};
};

TEST_F(MessageTest, NothingIsDrawnBeforeTheFirstMessage) {
  for (std::uint32_t tick : {0u, 1u, 2499u, 2500u, 100000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(DrawAt(tick), "") << "tick " << tick;
  }
}

TEST_F(MessageTest, LiveFor2500MsThenGone) {
  ShowAt(100000, "Airdrift_MK(Enable)");
  EXPECT_EQ(DrawAt(100000), DrawnFrame("Airdrift_MK(Enable)"));
  EXPECT_EQ(DrawAt(102499), DrawnFrame("Airdrift_MK(Enable)"));
  EXPECT_EQ(DrawAt(102500), "");
  EXPECT_EQ(DrawAt(102499), "") << "once found run out, it stays out";
}

TEST_F(MessageTest, ANewMessageReplacesTheOldAndRestartsTheTime) {
  ShowAt(100000, "Airdrift_MK(Enable)");
  ShowAt(101000, "Airdrift_MK(Disable)");
  EXPECT_EQ(DrawAt(101000), DrawnFrame("Airdrift_MK(Disable)"));
  EXPECT_EQ(DrawAt(103499), DrawnFrame("Airdrift_MK(Disable)"));
  EXPECT_EQ(DrawAt(103500), "");
}

TEST_F(MessageTest, TheTextIsACopy) {
  {
    std::string text = "a message that is longer than any short-string buffer";
    ShowAt(100000, text);
    text.assign(text.size(), 'x');
  }
  EXPECT_EQ(DrawAt(100001), DrawnFrame("a message that is longer than any short-string buffer"));
}

TEST_F(MessageTest, LiveAcrossTheCounterWrap) {
  const std::uint32_t shown = 0xFFFFFFFFu - 999;  // 1000 ms before the wrap
  ShowAt(shown, "Airdrift_MK(Enable)");
  EXPECT_EQ(OnScreenMessage.expiryTick, 1500u) << "the sum wraps modulo 2^32";
  EXPECT_EQ(DrawAt(0xFFFFFFFFu), DrawnFrame("Airdrift_MK(Enable)"));
  EXPECT_EQ(DrawAt(0), DrawnFrame("Airdrift_MK(Enable)"));
  EXPECT_EQ(DrawAt(1499), DrawnFrame("Airdrift_MK(Enable)"));
  EXPECT_EQ(DrawAt(1500), "");
}

TEST_F(MessageTest, DoesNotComeBackACounterCycleLater) {
  ShowAt(100000, "Airdrift_MK(Enable)");
  EXPECT_EQ(DrawAt(200000), "");
  EXPECT_EQ(DrawAt(100000), "") << "2^32 ms later the counter reads the same again";
}

TEST_F(MessageTest, AFailedCopyLeavesThePreviousMessage) {
  ShowAt(100000, "short");
  airdrift::test::FailAllocationsOnThisThread(true);
  ShowAt(101000, "a text long enough to need a new buffer for its characters");
  airdrift::test::FailAllocationsOnThisThread(false);
  EXPECT_EQ(OnScreenMessage.text, "short");
  EXPECT_EQ(DrawAt(102499), DrawnFrame("short")) << "and its time is not restarted";
  EXPECT_EQ(DrawAt(102500), "");
}

}  // namespace
}  // namespace airdrift::sim
