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
  // These are one frame's calls in the order they are expected; the vectors are compared whole, so
  // any reordering fails the test, and only the text changes from message to message.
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

// An empty list of calls means a frame in which nothing was drawn.
const std::vector<std::string> kNothing;

// The tick a message is shown at, and the tick its time is up.
constexpr std::uint32_t kShown = 100000;
// A message shown at kShown is drawn for ticks kShown through kUp - 1 and is gone from kUp on.
constexpr std::uint32_t kUp = kShown + kMessageLiveMs;

class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override { test::ResetLinkedPlugin(); }
  // The calls of one DrawMessage at `tick`.
  std::vector<std::string> DrawAt(std::uint32_t tick) {
    // The records are cleared first so that the list holds only the calls made by this
    // DrawMessage.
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
  // `records_` is declared before `session_` so that it already exists when the session is bound
  // to it.
  HostSession session_{scenario_, test::KeepInto(records_)};
  ScopedHost host_{session_};
};

TEST_F(MessageTest, NothingIsDrawnBeforeTheFirstMessage) {
  // Before any ShowMessage, nothing is drawn at any tick, including 0 and the last tick before the
  // wrap.
  for (std::uint32_t tick : {0u, 1u, kMessageLiveMs - 1, kMessageLiveMs, kShown, 0xFFFFFFFFu}) {
    EXPECT_EQ(DrawAt(tick), kNothing) << "tick " << tick;
  }
}

TEST_F(MessageTest, LiveForItsTimeThenGone) {
  ShowAt(kShown, "Airdrift_MK(Enable)");
  EXPECT_EQ(DrawAt(kShown), DrawnFrame("Airdrift_MK(Enable)"));
  EXPECT_EQ(DrawAt(kUp - 1), DrawnFrame("Airdrift_MK(Enable)"));
  EXPECT_EQ(DrawAt(kUp), kNothing);
  // Going back to an earlier tick draws nothing, so expiry is latched once it is found, not worked
  // out again from the tick each time.
  EXPECT_EQ(DrawAt(kUp - 1), kNothing) << "once found run out, it stays out";
}

TEST_F(MessageTest, ANewMessageReplacesTheOldAndRestartsTheTime) {
  // The new message's time runs from kReplaced, so it is still drawn past the first message's kUp.
  constexpr std::uint32_t kReplaced = kShown + kMessageLiveMs / 2;
  ShowAt(kShown, "Airdrift_MK(Enable)");
  ShowAt(kReplaced, "Airdrift_MK(Disable)");
  EXPECT_EQ(DrawAt(kReplaced), DrawnFrame("Airdrift_MK(Disable)"));
  EXPECT_EQ(DrawAt(kReplaced + kMessageLiveMs - 1), DrawnFrame("Airdrift_MK(Disable)"));
  EXPECT_EQ(DrawAt(kReplaced + kMessageLiveMs), kNothing);
}

TEST_F(MessageTest, TheTextIsACopy) {
  {
    // The text is longer than a short-string buffer, so it sits on the heap; it is overwritten and
    // then destroyed before the draw.
    std::string text = "a message that is longer than any short-string buffer";
    ShowAt(kShown, text);
    text.assign(text.size(), 'x');
  }
  EXPECT_EQ(DrawAt(kShown + 1),
            DrawnFrame("a message that is longer than any short-string buffer"));
}

TEST_F(MessageTest, LiveAcrossTheCounterWrap) {
  constexpr std::uint32_t kBeforeTheWrap = kMessageLiveMs / 2;
  constexpr std::uint32_t kUpAfterTheWrap = kMessageLiveMs - kBeforeTheWrap;
  // If kMessageLiveMs were 4000, the message would be shown at 0xFFFFF830, and 0xFFFFF830 + 4000
  // wraps to an expiry of 2000.
  ShowAt(0xFFFFFFFFu - (kBeforeTheWrap - 1), "Airdrift_MK(Enable)");
  EXPECT_EQ(OnScreenMessage.expiryTick, kUpAfterTheWrap) << "the sum wraps modulo 2^32";
  EXPECT_EQ(DrawAt(0xFFFFFFFFu), DrawnFrame("Airdrift_MK(Enable)"));
  EXPECT_EQ(DrawAt(0), DrawnFrame("Airdrift_MK(Enable)"));
  EXPECT_EQ(DrawAt(kUpAfterTheWrap - 1), DrawnFrame("Airdrift_MK(Enable)"));
  EXPECT_EQ(DrawAt(kUpAfterTheWrap), kNothing);
}

TEST_F(MessageTest, DoesNotComeBackACounterCycleLater) {
  ShowAt(kShown, "Airdrift_MK(Enable)");
  EXPECT_EQ(DrawAt(kUp), kNothing);
  // This passes only because of the latch checked in LiveForItsTimeThenGone.
  EXPECT_EQ(DrawAt(kShown), kNothing) << "2^32 ms later the counter reads the same again";
}

TEST_F(MessageTest, AFailedCopyLeavesThePreviousMessage) {
  ShowAt(kShown, "short");
  // The failure is switched off again before any check, so the assertions can allocate; both the
  // old text and its expiry must stay as they were.
  airdrift::test::FailAllocationsOnThisThread(true);
  ShowAt(kShown + kMessageLiveMs / 2, "a text long enough to need a new buffer for its characters");
  airdrift::test::FailAllocationsOnThisThread(false);
  EXPECT_EQ(OnScreenMessage.text, "short");
  EXPECT_EQ(DrawAt(kUp - 1), DrawnFrame("short")) << "and its time is not restarted";
  EXPECT_EQ(DrawAt(kUp), kNothing);
}

}  // namespace
}  // namespace airdrift::sim
