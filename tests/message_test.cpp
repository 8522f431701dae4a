// The on-screen message: when it is drawn, with what, and what a failed copy leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "allocation_counter.h"
#include "host_helpers.h"
#include "message/on_screen_message.h"

using namespace airdrift::plugin;

namespace airdrift::sim {
namespace {

// The calls of one frame's message.
std::vector<std::string> DrawnFrame(const std::string& text) {
  return {"SetTextFont(font 0)",
          "SetTextScale(across 0.55, down 0.55)",
          "SetTextColour(red 255, green 255, blue 255, alpha 255)",
          "SetTextWrap(left 0, right 1)",
          "SetTextCentring(centred 1)",
          "SetTextShadow(distance 0, red 0, green 0, blue 0, alpha 0)",
          "SetTextOutline(on 1, red 0, green 0, blue 0, alpha 205)",
          "OpenText(kind \"STRING\")",
          "AddTextCharacters(text \"" + text + "\")",
          "ShowText(x 0.5, y 0.5)"};
}

const std::vector<std::string> kNothing;

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetLinkedPlugin(); }
  // The calls of one DrawMessage at `tick`.
  std::vector<std::string> DrawAt(std::uint32_t tick) {
    records_.clear();
    session_.SetTick(tick);
    DrawMessage();
    std::vector<std::string> calls;
    for (const test::Seen& record : records_) calls.push_back(record.line);
    return calls;
  }
  void ShowAt(std::uint32_t tick, std::string_view text) {
    session_.SetTick(tick);
    ShowMessage(text);
  }
  Scenario scenario_;
  std::vector<test::Seen> records_;
  HostSession session_{scenario_, test::KeepInto(records_)};
  ScopedHost host_{session_};
};

TEST_F(MessageTest, NothingIsDrawnBeforeTheFirstMessage) {
  for (std::uint32_t tick : {0u, 1u, 2499u, 2500u, 100000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(DrawAt(tick), kNothing) << "tick " << tick;
  }
}

TEST_F(MessageTest, LiveFor2500MsThenGone) {
  ShowAt(100000, "Airdrift_MK(Enable)");
  EXPECT_EQ(DrawAt(100000), DrawnFrame("Airdrift_MK(Enable)"));
  EXPECT_EQ(DrawAt(102499), DrawnFrame("Airdrift_MK(Enable)"));
  EXPECT_EQ(DrawAt(102500), kNothing);
  EXPECT_EQ(DrawAt(102499), kNothing) << "once found run out, it stays out";
}

TEST_F(MessageTest, ANewMessageReplacesTheOldAndRestartsTheTime) {
  ShowAt(100000, "Airdrift_MK(Enable)");
  ShowAt(101000, "Airdrift_MK(Disable)");
  EXPECT_EQ(DrawAt(101000), DrawnFrame("Airdrift_MK(Disable)"));
  EXPECT_EQ(DrawAt(103499), DrawnFrame("Airdrift_MK(Disable)"));
  EXPECT_EQ(DrawAt(103500), kNothing);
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
  EXPECT_EQ(DrawAt(1500), kNothing);
}

TEST_F(MessageTest, DoesNotComeBackACounterCycleLater) {
  ShowAt(100000, "Airdrift_MK(Enable)");
  EXPECT_EQ(DrawAt(200000), kNothing);
  EXPECT_EQ(DrawAt(100000), kNothing) << "2^32 ms later the counter reads the same again";
}

TEST_F(MessageTest, AFailedCopyLeavesThePreviousMessage) {
  ShowAt(100000, "short");
  airdrift::test::FailAllocationsOnThisThread(true);
  ShowAt(101000, "a text long enough to need a new buffer for its characters");
  airdrift::test::FailAllocationsOnThisThread(false);
  EXPECT_EQ(OnScreenMessage.text, "short");
  EXPECT_EQ(DrawAt(102499), DrawnFrame("short")) << "and its time is not restarted";
  EXPECT_EQ(DrawAt(102500), kNothing);
}

}  // namespace
}  // namespace airdrift::sim
