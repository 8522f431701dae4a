/*
 * Turns the host's records into the readable account, one frame at a time. Record gathers each
 * record into the current frame, and EndFrame writes that frame out when the next one begins.
 * Finish writes the last frame and then the summary, so it comes once, after the final Record. The
 * text on screen, the last settings made and the counts of spells and messages carry over from
 * frame to frame. A frame is written only if something in it is notable.
 */
#include "tools/airdrift-sim/sim_report.h"

#include <algorithm>
#include <span>

#include "input/key_bindings.h"
#include "message/message_texts.h"
#include "sim/natives.h"
#include "sim/record_text.h"
#include "sim/trace.h"
#include "tools/airdrift-sim/short_number.h"

namespace airdrift::tools {

namespace {

// An empty line means the event is told elsewhere or not at all. Note drops empty lines, so such
// events leave the frame as it was.
std::string DescribeEvent(const sim::Timeline& events, const sim::ScenarioEvent& event) {
  switch (event.kind) {
    case sim::EventKind::kKeyboard:
      return "";  // told as the handler receives it
    case sim::EventKind::kSeat:
      return events.seated(event) ? "the character gets in" : "the character gets out";
    case sim::EventKind::kOrientation: {
      const sim::Orientation& to = events.orientation(event);
      return "the game turns the vehicle to pitch " + ShortNumber(to.pitch) + ", roll " +
             ShortNumber(to.roll) + ", yaw " + ShortNumber(to.yaw);
    }
    case sim::EventKind::kInVehicleAnswers: {
      const std::span<const std::uint32_t> answers = events.answers(event);
      std::string text = "the next in-vehicle answers:";
      // Only the first kAnswersTold are listed. With 25 answers, 20 are shown and then "… and 5
      // more".
      for (std::uint32_t answer :
           answers.first(std::min(answers.size(), RunDescriber::kAnswersTold))) {
        text += " " + std::to_string(answer);
      }
      if (answers.size() > RunDescriber::kAnswersTold) {
        text += " … and " + std::to_string(answers.size() - RunDescriber::kAnswersTold) + " more";
      }
      return text;
    }
    case sim::EventKind::kIniBytes:
      return std::string(plugin::kKeyBindingFileName) + " now holds " +
             std::to_string(events.bytes(event).size()) + " bytes";
    case sim::EventKind::kIniNone:
      return std::string(plugin::kKeyBindingFileName) + " is removed";
    case sim::EventKind::kStatement:
      return "";  // the scenario's own word, checked by the host
    case sim::EventKind::kLifecycle:
      switch (events.lifecycle(event)) {
// Each step in lifecycle_steps.def becomes a case that returns its told text. A step added there
// is told here with no other change.
#define AIRDRIFT_LIFECYCLE_STEP(Enumerator, scenarioWord, traceWord, told) \
  case sim::Lifecycle::Enumerator:                                         \
    return told;
#include "sim/lifecycle_steps.def"
      }
  }
  // A kind that no case returns for gives an empty line, which Note drops.
  return "";
}

}  // namespace

void RunDescriber::Record(const sim::HostRecord& record) {
  // The previous frame is written before this one starts fresh. inFrame_ keeps EndFrame from
  // writing anything before the first frame.
  if (std::holds_alternative<sim::FrameBegun>(record)) {
    EndFrame();
    frame_ = Frame{};
    inFrame_ = true;
    frame_.head = sim::DescribeRecord(record);
  } else if (const auto* applied = std::get_if<sim::EventApplied>(&record)) {
    Note(DescribeEvent(applied->events, applied->event));
  } else if (std::holds_alternative<sim::KeyboardDelivered>(record)) {
    Note(sim::DescribeRecord(record));
  } else if (const auto* wait = std::get_if<sim::ScriptWaited>(&record)) {
    // Waits of zero ms are not told.
    if (wait->ms != 0) Note(sim::DescribeRecord(record));
  } else if (const auto* call = std::get_if<sim::NativeCalled>(&record)) {
    // A native call does not make the frame notable by itself; EndFrame decides from what it
    // gathered.
    Native(*call);
  }
}

void RunDescriber::Note(std::string line) {
  if (line.empty()) return;
  Add(std::move(line));
  frame_.notable = true;
}

void RunDescriber::Add(std::string line) {
  // Lines past the cap are only counted and are written as "… and N more".
  if (frame_.lines.size() < kMaxFrameLines) {
    frame_.lines.push_back(std::move(line));
  } else {
    ++frame_.untold;
  }
}

void RunDescriber::Native(const sim::NativeCalled& call) {
  const sim::NativeInfo* native = sim::FindNative(call.hash);
  // Natives the table does not know are ignored.
  if (native == nullptr) return;
  // Within a frame, the last such call with a non-zero text argument decides what is drawn.
  if (call.hash == sim::kAddTextHash && call.arguments.size() == 1 &&
      call.arguments[sim::kAddedTextArgument] != 0) {
    frame_.drew = true;
    frame_.drawn = sim::TextArgument(call.arguments[sim::kAddedTextArgument]);
  }
  switch (native->role) {
    case sim::NativeRole::kSet:
      // Settings and questions have caps of their own, apart from the frame's lines.
      if (frame_.sets.size() < kMaxFrameLines) {
        frame_.sets.push_back({call.hash, {call.arguments.begin(), call.arguments.end()}});
      } else {
        ++frame_.untoldSets;
      }
      return;
    case sim::NativeRole::kQuery:
      if (frame_.queries.size() < kMaxFrameLines) {
        frame_.queries.push_back(sim::DescribeNative(call.hash, call.arguments));
      } else {
        ++frame_.untoldQueries;
      }
      return;
    case sim::NativeRole::kDraw:
      return;
  }
}

void RunDescriber::EndFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  // A frame that draws nothing counts as showing nothing.
  const std::string now = frame_.drew ? frame_.drawn : "";
  if (now != onScreen_) {
    // The change of screen goes first among the frame's lines.
    frame_.lines.insert(frame_.lines.begin(), now.empty() ? "on screen: nothing"
                                                          : "on screen: " + sim::QuotedInFull(now));
    // Counted only when the text changes, so a message held over many frames counts once.
    if (!now.empty()) ++messages_;
    if (now == plugin::kEnableMessage) ++spells_;
    onScreen_ = now;
    frame_.notable = true;
  }
  // A flight frame's questions are routine; its settings show when they change. A frame that
  // asks but sets nothing shows its questions.
  if (!frame_.sets.empty() && (frame_.sets != lastSets_ || frame_.untoldSets != lastUntoldSets_)) {
    std::string line;
    for (const Setting& set : frame_.sets) {
      line += (line.empty() ? "" : "; ") + sim::DescribeNative(set.hash, set.arguments);
    }
    if (frame_.untoldSets != 0) line += "; … and " + std::to_string(frame_.untoldSets) + " more";
    Add(std::move(line));
    frame_.notable = true;
  }
  if (frame_.sets.empty() && !frame_.queries.empty()) {
    for (std::string& query : frame_.queries) Add(std::move(query));
    frame_.untold += frame_.untoldQueries;
    frame_.notable = true;
  }
  // A frame without settings leaves lastSets_ as it was, so the next comparison is still with the
  // last frame that set something.
  if (!frame_.sets.empty()) {
    lastSets_ = std::move(frame_.sets);
    lastUntoldSets_ = frame_.untoldSets;
  }
  // A frame with nothing notable is not written at all, head included.
  if (frame_.notable) {
    write_(frame_.head + "\n");
    for (const std::string& line : frame_.lines) write_("  " + line + "\n");
    if (frame_.untold != 0) write_("  … and " + std::to_string(frame_.untold) + " more\n");
  }
}

void RunDescriber::Finish(const sim::GameModel& end, std::uint64_t framesRun) {
  // No later FrameBegun will come to write the last frame, so it is written here.
  EndFrame();
  // One spell gives "1 flight spell"; zero or several take the plural.
  write_("\nsummary: " + std::to_string(framesRun) + " frames of " + std::to_string(frameMs_) +
         " ms, " + std::to_string(spells_) + " flight spell" + (spells_ == 1 ? "" : "s") + ", " +
         std::to_string(messages_) + " message" + (messages_ == 1 ? "" : "s") + " shown\n");
  write_("at the end: pitch " + ShortNumber(end.orientation.pitch) + ", roll " +
         ShortNumber(end.orientation.roll) + ", yaw " + ShortNumber(end.orientation.yaw) +
         ", speed " + ShortNumber(end.speed) + "; " + ShortNumber(end.position.east) + " m east, " +
         ShortNumber(end.position.north) + " m north, " + ShortNumber(end.position.height) +
         " m up\n");
}

}  // namespace airdrift::tools
