/*
 * Turns the simulated host's trace into a per-frame account. Line splits each trace line at spaces
 * and dispatches on its first word: "frame" closes the previous frame and opens the next,
 * "keyboard" lines and non-zero "scriptWait" lines are kept as text, and "native" lines are
 * decoded by hash into drawn text, settings or questions. EndFrame prints a frame only when
 * something in it counts as notable. That can be a screen change, new settings, questions without
 * settings, a scenario event with text, a key or a wait. Finish closes the last frame and prints
 * the totals.
 */
#include "tools/sim_report.h"

#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "tools/short_number.h"

namespace airdrift::tools {

namespace {

// Splits at each single space and keeps empty words for doubled or trailing spaces, so word
// positions match the trace's columns. An empty line gives one empty word, which keeps words[0]
// valid in Line.
std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t end = line.find(' ', start);
    // When no space follows, the length passed is npos and substr takes the rest of the line.
    words.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return words;
}

// Every number in a trace cell is read as hexadecimal; a token with no hex digits gives 0.
std::uint64_t Cell(std::string_view token) {
  return std::strtoull(std::string(token).c_str(), nullptr, 16);
}

std::string Float(std::string_view token) {
  // A float arrives as its IEEE bit pattern in the low 32 bits of the cell; for example, cell
  // 3f800000 becomes 1.0f before ShortNumber formats it.
  return ShortNumber(std::bit_cast<float>(static_cast<std::uint32_t>(Cell(token))));
}

// Shows a hexadecimal cell in decimal, so "1a" becomes "26".
std::string Integer(std::string_view token) { return std::to_string(Cell(token)); }

// A vehicle native by name, with its arguments decoded; empty for the text natives.
std::string DescribeNative(const std::vector<std::string_view>& words) {
  const std::uint64_t hash = Cell(words[1]);
  // Argument i is words[i+2], after "native" and the hash; a missing argument reads as "0" rather
  // than indexing past the end.
  auto arg = [&](std::size_t i) { return i + 2 < words.size() ? words[i + 2] : "0"; };
  switch (hash) {
    case sim::kQueryPlayerCharacterHash:
      return "QueryPlayerCharacter()";
    case sim::kIsCharacterInVehicleHash:
      return "IsCharacterInVehicle(character " + Integer(arg(0)) + ", " + Integer(arg(1)) + ")";
    case sim::kQueryCharacterVehicleHash:
      return "QueryCharacterVehicle(character " + Integer(arg(0)) + ")";
    case sim::kQueryVehicleOrientationHash:
      return "QueryVehicleOrientation(vehicle " + Integer(arg(0)) + ", " + Integer(arg(1)) + ")";
    case sim::kSetVehicleOrientationHash:
      return "SetVehicleOrientation(vehicle " + Integer(arg(0)) + ", pitch " + Float(arg(1)) +
             ", roll " + Float(arg(2)) + ", yaw " + Float(arg(3)) + ", " + Integer(arg(4)) + ", " +
             Integer(arg(5)) + ")";
    case sim::kSetVehicleForwardSpeedHash:
      return "SetVehicleForwardSpeed(vehicle " + Integer(arg(0)) + ", speed " + Float(arg(1)) + ")";
    default:
      // An unknown hash gives empty text, which Line then keeps out of the frame's questions.
      return "";
  }
}

// Reads words[1] to words[7] without checking the count, so a keyboard line must have at least
// eight words. The six fields after the key are compared as text; the host's two patterns become
// "key K down" or "key K up", and anything else is shown raw.
std::string DescribeKeyboard(const std::vector<std::string_view>& words) {
  // The host's own press and release: (k, 1, 0, 0, 0, 0, 0) and (k, 1, 0, 0, 0, 1, 1).
  const std::string rest = std::string(words[2]) + " " + std::string(words[3]) + " " +
                           std::string(words[4]) + " " + std::string(words[5]) + " " +
                           std::string(words[6]) + " " + std::string(words[7]);
  if (rest == "1 0 0 0 0 0") return "key " + std::string(words[1]) + " down";
  if (rest == "1 0 0 0 1 1") return "key " + std::string(words[1]) + " up";
  return "keyboard " + std::string(words[1]) + " " + rest;
}

// Keyboard events give empty text, so they neither make a frame notable nor print beside the
// trace's own keyboard line.
std::string DescribeEvent(const sim::Timeline& events, const sim::ScenarioEvent& event) {
  switch (event.kind) {
    case sim::EventKind::kKeyboard:
      return "";  // shown from the trace, as the handler received it
    case sim::EventKind::kSeat:
      return events.seated(event) ? "the character gets in" : "the character gets out";
    case sim::EventKind::kOrientation: {
      const sim::Orientation& to = events.orientation(event);
      return "the game turns the vehicle to pitch " + ShortNumber(to.pitch) + ", roll " +
             ShortNumber(to.roll) + ", yaw " + ShortNumber(to.yaw);
    }
    case sim::EventKind::kInVehicleAnswers: {
      std::string text = "the next in-vehicle answers:";
      for (std::uint32_t answer : events.answers(event)) text += " " + std::to_string(answer);
      return text;
    }
    case sim::EventKind::kIniBytes:
      return "Airdrift_MK.ini now holds " + std::to_string(events.bytes(event).size()) + " bytes";
    case sim::EventKind::kIniNone:
      return "Airdrift_MK.ini is removed";
    case sim::EventKind::kScriptRestart:
      return "the script hook starts the script afresh";
    case sim::EventKind::kUnload:
      return "the script hook unloads the plug-in";
    case sim::EventKind::kLoad:
      return "the script hook loads the plug-in";
  }
  // Reached only when event.kind holds a value outside the listed enumerators.
  return "";
}

// These two natives change the vehicle; every other decoded native is a question.
bool IsSetter(std::uint64_t hash) {
  return hash == sim::kSetVehicleOrientationHash || hash == sim::kSetVehicleForwardSpeedHash;
}

}  // namespace

RunDescriber::RunDescriber(const sim::Scenario& scenario, std::ostream& out)
    : scenario_(scenario), out_(out) {}

void RunDescriber::Line(std::string_view line) {
  const std::vector<std::string_view> words = Split(line);
  // A frame line first writes out the frame before it; words[1] is the new frame's number and
  // words[3] its tick.
  if (words[0] == "frame") {
    EndFrame();
    BeginFrame(words[1], words[3]);
  } else if (words[0] == "keyboard") {
    frame_.lines.push_back(DescribeKeyboard(words));
    frame_.notable = true;
  } else if (words[0] == "native") {
    const std::uint64_t hash = Cell(words[1]);
    // The drawn text is taken from just after the first '"' up to the byte before the line's last
    // one. A later add-text in the same frame replaces an earlier one.
    if (hash == sim::kAddTextHash) {
      frame_.drew = true;
      const std::string_view quoted = line.substr(line.find('"'));
      frame_.drawn = std::string(quoted.substr(1, quoted.size() - 2));
    }
    const std::string text = DescribeNative(words);
    if (IsSetter(hash)) {
      // All setter calls of a frame are joined with "; ", so that EndFrame can compare them as one
      // string with the previous frame's.
      frame_.sets += (frame_.sets.empty() ? "" : "; ") + text;
    } else if (!text.empty()) {
      frame_.queries.push_back(text);
    }
  } else if (words[0] == "scriptWait") {
    // A scriptWait(0) is left out; waits with any other argument are shown.
    if (words[1] != "0") {
      frame_.lines.push_back("scriptWait(" + std::string(words[1]) + ")");
      frame_.notable = true;
    }
  }
}

// The event scan relies on the scenario's events being in frame order. It skips events of earlier
// frames, then marks the run of events whose frame equals this one.
void RunDescriber::BeginFrame(std::string_view number, std::string_view tick) {
  frame_ = Frame{};
  inFrame_ = true;
  frame_.head = "frame " + std::string(number) + " (tick " + std::string(tick) + ")";
  // The frame number is read as decimal here, unlike the hexadecimal cells.
  const std::uint64_t frame = std::strtoull(std::string(number).c_str(), nullptr, 10);
  const sim::Timeline& events = scenario_.events;
  while (nextEvent_ < events.size() && events[nextEvent_].frame < frame) ++nextEvent_;
  // Described as the frame is written, not held: a frame may have a million events.
  frame_.firstEvent = nextEvent_;
  for (; nextEvent_ < events.size() && events[nextEvent_].frame == frame; ++nextEvent_) {
    // Only whether some event has text is kept here; EndFrame describes the events again when it
    // prints.
    if (!DescribeEvent(events, events[nextEvent_]).empty()) frame_.notable = true;
  }
  frame_.endEvent = nextEvent_;
}

void RunDescriber::EndFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  // A frame that drew nothing counts as an empty screen, so a message vanishing shows as "on
  // screen: nothing".
  const std::string now = frame_.drew ? frame_.drawn : "";
  std::string screen;
  if (now != onScreen_) {
    screen = now.empty() ? "on screen: nothing" : "on screen: \"" + now + "\"";
    if (!now.empty()) ++messages_;
    // This runs only when the screen changes, so the exact text held over many frames counts as
    // one spell.
    if (now == "Airdrift_MK(Enable)") ++spells_;
    onScreen_ = now;
    frame_.notable = true;
  }
  // A flight frame's questions are routine; its settings show when they change. A frame that
  // asks but sets nothing shows its questions.
  if (!frame_.sets.empty() && frame_.sets != lastSets_) {
    frame_.lines.push_back(frame_.sets);
    frame_.notable = true;
  }
  if (frame_.sets.empty() && !frame_.queries.empty()) {
    frame_.lines.insert(frame_.lines.end(), frame_.queries.begin(), frame_.queries.end());
    frame_.notable = true;
  }
  // lastSets_ is kept through frames that set nothing, so the same settings after a gap are not
  // shown again.
  if (!frame_.sets.empty()) lastSets_ = frame_.sets;
  if (frame_.notable) {
    out_ << frame_.head << "\n";
    if (!screen.empty()) out_ << "  " << screen << "\n";
    for (std::size_t i = frame_.firstEvent; i < frame_.endEvent; ++i) {
      const std::string text = DescribeEvent(scenario_.events, scenario_.events[i]);
      if (!text.empty()) out_ << "  " << text << "\n";
    }
    for (const std::string& line : frame_.lines) out_ << "  " << line << "\n";
  }
}

// Closes the pending frame first, so its lines come before the summary.
void RunDescriber::Finish(const sim::GameModel& end, std::uint64_t framesRun) {
  EndFrame();
  out_ << "\nsummary: " << framesRun << " frames of " << scenario_.frameMs << " ms, " << spells_
       << " flight spell" << (spells_ == 1 ? "" : "s") << ", " << messages_ << " message"
       << (messages_ == 1 ? "" : "s") << " shown\n";
  out_ << "at the end: pitch " << ShortNumber(end.orientation.pitch) << ", roll "
       << ShortNumber(end.orientation.roll) << ", yaw " << ShortNumber(end.orientation.yaw)
       << ", speed " << ShortNumber(end.speed) << "; " << ShortNumber(end.position.east)
       << " m east, " << ShortNumber(end.position.north) << " m north, "
       << ShortNumber(end.position.height) << " m up\n";
}

}  // namespace airdrift::tools
