// The readable report is written as the records come in, a frame at a time.
#include "tools/airdrift-sim/sim_report.h"

#include <gtest/gtest.h>

#include <string>

#include "message/message_texts.h"
#include "sim/key_press.h"

namespace airdrift::tools {
namespace {

using sim::HostRecord;

// The describer holds each frame's lines and writes them only when the next FrameBegun arrives or
// Finish is called, so the output always trails the records by one frame.
TEST(RunDescriber, WritesEachFrameOnceTheNextBeginsAndTheSummaryAtTheEnd) {
  sim::Timeline events;
  events.AddSeat(0, false);
  events.AddLifecycle(1, sim::Lifecycle::kScriptRestart);
  const sim::ScenarioEvent& getOut = events[0];
  const sim::ScenarioEvent& restart = events[1];
  // The existing comment reads the second cell as the float 2.5; the report shows it as "speed
  // 2.5".
  const std::uint64_t speed[] = {2, 0x40200000};  // vehicle 2, 2.5
  const std::uint64_t orientation[] = {2, 0, 0, 0, 0, 1};
  std::string out;
  // The first argument is the frame length in ms that the summary reports as "frames of 16 ms";
  // the sink gets each piece of text as it is written.
  RunDescriber describer(16, [&out](std::string_view text) { out += text; });
  for (const HostRecord& record :
       {HostRecord(sim::Lifecycle::kLoad), HostRecord(sim::Registration::kScriptRegister),
        HostRecord(sim::FrameBegun{0, 7}), HostRecord(sim::EventApplied{getOut, events}),
        HostRecord(sim::ScriptWaited{0})}) {
    // Of these records, only the getting out is told in frame 0: load and registration are not
    // shown, and neither is scriptWait(0).
    describer.Record(record);
  }
  // Frame 0 is still open, so nothing has been written yet.
  EXPECT_EQ(out, "");
  describer.Record(sim::FrameBegun{1, 23});
  EXPECT_EQ(out, "frame 0 (tick 7)\n  the character gets out\n");
  for (const HostRecord& record :
       {HostRecord(sim::KeyboardDelivered{sim::KeyPress(117)}),
        HostRecord(sim::KeyboardDelivered{sim::KeyRelease(118)}),
        HostRecord(sim::EventApplied{restart, events}), HostRecord(sim::Lifecycle::kScriptRestart),
        HostRecord(sim::NativeCalled{sim::kSetVehicleOrientationHash, orientation, {}}),
        HostRecord(sim::NativeCalled{sim::kSetVehicleForwardSpeedHash, speed, {}}),
        HostRecord(sim::ScriptWaited{200})}) {
    describer.Record(record);
  }
  // Frame 1 stays held until frame 2 begins.
  EXPECT_EQ(out.find("frame 1"), std::string::npos);
  // Frame 2 sets what frame 1 set: nothing to tell.
  describer.Record(sim::FrameBegun{2, 39});
  // These calls repeat frame 1's with the same arguments, so frame 2 gets no lines and not even a
  // header.
  describer.Record(sim::NativeCalled{sim::kSetVehicleOrientationHash, orientation, {}});
  describer.Record(sim::NativeCalled{sim::kSetVehicleForwardSpeedHash, speed, {}});
  // The unload and unregistration after the last frame are not told either.
  describer.Record(sim::Lifecycle::kUnload);
  describer.Record(sim::Registration::kScriptUnregister);
  sim::GameModel end;
  end.speed = 2.5f;
  // Finish writes the held frame 1 and then the summary; the 3 passed here is the frame count it
  // reports, and `end` supplies the closing attitude, speed and position.
  describer.Finish(end, 3);
  EXPECT_TRUE(
      out.ends_with("frame 1 (tick 23)\n  key 117 down\n  key 118 up\n"
                    "  the script hook starts the script afresh\n  scriptWait(200)\n"
                    "  SetVehicleOrientation(vehicle 2, pitch 0, roll 0, yaw 0, 0, 1); "
                    "SetVehicleForwardSpeed(vehicle 2, speed 2.5)\n"
                    "\nsummary: 3 frames of 16 ms, 0 flight spells, 0 messages shown\n"
                    "at the end: pitch 0, roll 0, yaw 0, speed 2.5; 0 m east, 0 m north, 0 m up\n"))
      << out;
}

// What is on screen shows when it changes, and only the plug-in's enable message counts a spell.
TEST(RunDescriber, TellsTheMessageOnScreenWhenItChanges) {
  std::string out;
  RunDescriber describer(16, [&out](std::string_view text) { out += text; });
  auto drawFrame = [&](std::uint64_t frame, const char* text) {
    describer.Record(sim::FrameBegun{frame, 0});
    if (text == nullptr) return;
    // The AddText native gets its text as a pointer stored in a 64-bit cell, and the describer
    // reads the string from that address.
    const std::uint64_t cell[] = {reinterpret_cast<std::uintptr_t>(text)};
    describer.Record(sim::NativeCalled{sim::kAddTextHash, cell, {}});
  };
  // Frames 0 and 1 show the same text, so only frame 0 gets a line. Frame 2 shows "nothing". The
  // summary counts 2 messages shown and only 1 flight spell, because "other" is not the enable
  // message.
  drawFrame(0, plugin::kEnableMessage);
  drawFrame(1, plugin::kEnableMessage);
  drawFrame(2, nullptr);
  drawFrame(3, "other");
  describer.Finish(sim::GameModel{}, 4);
  EXPECT_TRUE(
      out.starts_with("frame 0 (tick 0)\n  on screen: \"Airdrift_MK(Enable)\"\nframe 2 (tick 0)\n"
                      "  on screen: nothing\nframe 3 (tick 0)\n  on screen: \"other\"\n\n"
                      "summary: 4 frames of 16 ms, 1 flight spell, 2 messages shown\n"))
      << out;
}

// A frame holding a whole file of events tells the first lines and counts the rest, with what is
// on screen still first.
TEST(RunDescriber, CountsAFramesLinesPastTheLimit) {
  std::string out;
  RunDescriber describer(16, [&out](std::string_view text) { out += text; });
  describer.Record(sim::FrameBegun{0, 0});
  // Three presses more than the limit: kMaxFrameLines of them are told and the rest are reported
  // as "… and 3 more".
  for (std::size_t i = 0; i < RunDescriber::kMaxFrameLines + 3; ++i) {
    describer.Record(sim::KeyboardDelivered{sim::KeyPress(65)});
  }
  const std::uint64_t cell[] = {reinterpret_cast<std::uintptr_t>(plugin::kEnableMessage)};
  // The text is recorded last, yet its "on screen" line is still written first in the frame.
  describer.Record(sim::NativeCalled{sim::kAddTextHash, cell, {}});
  describer.Finish(sim::GameModel{}, 1);
  std::string expected = "frame 0 (tick 0)\n  on screen: \"Airdrift_MK(Enable)\"\n";
  for (std::size_t i = 0; i < RunDescriber::kMaxFrameLines; ++i) expected += "  key 65 down\n";
  expected += "  … and 3 more\n\nsummary:";
  EXPECT_TRUE(out.starts_with(expected)) << out.substr(0, 200);
}

// A line of millions of in-vehicle answers is told in a line's worth.
TEST(RunDescriber, TellsTheFirstAnswersOfALongListAndCountsTheRest) {
  sim::Timeline events;
  // AddInVehicleAnswers returns the answers for the caller to fill; each of them is set to 7.
  for (std::uint32_t& answer : events.AddInVehicleAnswers(0, RunDescriber::kAnswersTold + 2)) {
    answer = 7;
  }
  std::string out;
  RunDescriber describer(16, [&out](std::string_view text) { out += text; });
  describer.Record(sim::FrameBegun{0, 0});
  // One event carries all the answers; the first kAnswersTold are told on one line and the two
  // past them are counted.
  describer.Record(sim::EventApplied{events[0], events});
  describer.Finish(sim::GameModel{}, 1);
  std::string expected = "frame 0 (tick 0)\n  the next in-vehicle answers:";
  for (std::size_t i = 0; i < RunDescriber::kAnswersTold; ++i) expected += " 7";
  EXPECT_TRUE(out.starts_with(expected + " … and 2 more\n")) << out;
}

}  // namespace
}  // namespace airdrift::tools
