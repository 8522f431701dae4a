#include "tools/sim_report.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

namespace airdrift::tools {

namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

std::vector<std::string_view> Split(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  while (start <= line.size()) {
    const std::size_t end = line.find(' ', start);
    words.push_back(line.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return words;
}

std::uint64_t Cell(std::string_view token) {
  return std::strtoull(std::string(token).c_str(), nullptr, 16);
}

std::string Float(std::string_view token) {
  return Number(std::bit_cast<float>(static_cast<std::uint32_t>(Cell(token))));
}

std::string Integer(std::string_view token) { return std::to_string(Cell(token)); }

// A vehicle native by name, with its arguments decoded; empty for the text natives.
std::string DescribeNative(const std::vector<std::string_view>& words) {
  const std::uint64_t hash = Cell(words[1]);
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
      return "";
  }
}

std::string DescribeKeyboard(const std::vector<std::string_view>& words) {
  // The host's own press and release: (k, 1, 0, 0, 0, 0, 0) and (k, 1, 0, 0, 0, 1, 1).
  const std::string rest = std::string(words[2]) + " " + std::string(words[3]) + " " +
                           std::string(words[4]) + " " + std::string(words[5]) + " " +
                           std::string(words[6]) + " " + std::string(words[7]);
  if (rest == "1 0 0 0 0 0") return "key " + std::string(words[1]) + " down";
  if (rest == "1 0 0 0 1 1") return "key " + std::string(words[1]) + " up";
  return "keyboard " + std::string(words[1]) + " " + rest;
}

std::string DescribeEvent(const sim::ScenarioEvent& event) {
  switch (event.kind) {
    case sim::EventKind::kKeyboard:
      return "";  // shown from the trace, as the handler received it
    case sim::EventKind::kSeat:
      return event.seated ? "the character gets in" : "the character gets out";
    case sim::EventKind::kOrientation:
      return "the game turns the vehicle to pitch " + Number(event.orientation.pitch) + ", roll " +
             Number(event.orientation.roll) + ", yaw " + Number(event.orientation.yaw);
    case sim::EventKind::kInVehicleAnswers: {
      std::string text = "the next in-vehicle answers:";
      for (std::uint32_t answer : event.answers) text += " " + std::to_string(answer);
      return text;
    }
    case sim::EventKind::kIniBytes:
      return "Airdrift_MK.ini now holds " + std::to_string(event.bytes.size()) + " bytes";
    case sim::EventKind::kIniNone:
      return "Airdrift_MK.ini is removed";
    case sim::EventKind::kScriptRestart:
      return "the script hook starts the script afresh";
    case sim::EventKind::kUnload:
      return "the script hook unloads the plug-in";
    case sim::EventKind::kLoad:
      return "the script hook loads the plug-in";
  }
  return "";
}

struct Frame {
  std::string head;
  std::vector<std::string> lines;
  std::vector<std::string> queries;  // the frame's vehicle questions
  std::string sets;                  // the frame's vehicle settings, on one line
  std::string drawn;
  bool drew = false;
  bool notable = false;
};

bool IsSetter(std::uint64_t hash) {
  return hash == sim::kSetVehicleOrientationHash || hash == sim::kSetVehicleForwardSpeedHash;
}

}  // namespace

std::string DescribeRun(const sim::Scenario& scenario, const std::string& trace,
                        const sim::GameModel& end, std::uint64_t framesRun) {
  std::multimap<std::uint64_t, const sim::ScenarioEvent*> events;
  for (const sim::ScenarioEvent& event : scenario.events) events.emplace(event.frame, &event);

  std::string out;
  std::string onScreen;
  std::string lastSets;
  std::uint64_t spells = 0;
  std::uint64_t messages = 0;
  Frame frame;
  bool inFrame = false;
  auto flush = [&]() {
    if (!inFrame) return;
    const std::string now = frame.drew ? frame.drawn : "";
    if (now != onScreen) {
      frame.lines.insert(frame.lines.begin(),
                         now.empty() ? "on screen: nothing" : "on screen: \"" + now + "\"");
      if (!now.empty()) ++messages;
      if (now == "Airdrift_MK(Enable)") ++spells;
      onScreen = now;
      frame.notable = true;
    }
    // A flight frame's questions are routine; its settings show when they change. A frame that
    // asks but sets nothing shows its questions.
    if (!frame.sets.empty() && frame.sets != lastSets) {
      frame.lines.push_back(frame.sets);
      frame.notable = true;
    }
    if (frame.sets.empty() && !frame.queries.empty()) {
      frame.lines.insert(frame.lines.end(), frame.queries.begin(), frame.queries.end());
      frame.notable = true;
    }
    if (!frame.sets.empty()) lastSets = frame.sets;
    if (frame.notable) {
      out += frame.head + "\n";
      for (const std::string& line : frame.lines) out += "  " + line + "\n";
    }
  };

  std::size_t start = 0;
  while (start < trace.size()) {
    const std::size_t stop = trace.find('\n', start);
    const std::string_view line(trace.data() + start, stop - start);
    start = stop + 1;
    const std::vector<std::string_view> words = Split(line);
    if (words[0] == "frame") {
      flush();
      frame = Frame{};
      inFrame = true;
      const std::uint64_t number = std::stoull(std::string(words[1]));
      frame.head = "frame " + std::string(words[1]) + " (tick " + std::string(words[3]) + ")";
      const auto [first, last] = events.equal_range(number);
      for (auto it = first; it != last; ++it) {
        const std::string text = DescribeEvent(*it->second);
        if (!text.empty()) {
          frame.lines.push_back(text);
          frame.notable = true;
        }
      }
    } else if (words[0] == "keyboard") {
      frame.lines.push_back(DescribeKeyboard(words));
      frame.notable = true;
    } else if (words[0] == "native") {
      const std::uint64_t hash = Cell(words[1]);
      if (hash == sim::kAddTextHash) {
        frame.drew = true;
        const std::string_view quoted = line.substr(line.find('"'));
        frame.drawn = std::string(quoted.substr(1, quoted.size() - 2));
      }
      const std::string text = DescribeNative(words);
      if (IsSetter(hash)) {
        frame.sets += (frame.sets.empty() ? "" : "; ") + text;
      } else if (!text.empty()) {
        frame.queries.push_back(text);
      }
    } else if (words[0] == "scriptWait") {
      if (words[1] != "0") {
        frame.lines.push_back("scriptWait(" + std::string(words[1]) + ")");
        frame.notable = true;
      }
    } else if (words[0] == "unload") {
      flush();
      inFrame = false;
    }
  }

  out += "\nsummary: " + std::to_string(framesRun) + " frames of " +
         std::to_string(scenario.frameMs) + " ms, " + std::to_string(spells) + " flight spell" +
         (spells == 1 ? "" : "s") + ", " + std::to_string(messages) + " message" +
         (messages == 1 ? "" : "s") + " shown\n";
  out += "at the end: pitch " + Number(end.orientation.pitch) + ", roll " +
         Number(end.orientation.roll) + ", yaw " + Number(end.orientation.yaw) + ", speed " +
         Number(end.speed) + "; " + Number(end.position.east) + " m east, " +
         Number(end.position.north) + " m north, " + Number(end.position.height) + " m up\n";
  return out;
}

std::string DrawFlightSvg(const std::vector<FlightSample>& samples, const sim::Scenario& scenario) {
  constexpr double kWidth = 960, kHeight = 420, kPanel = 360, kMargin = 40;
  double minEast = 0, maxEast = 0, minNorth = 0, maxNorth = 0, maxHeight = 1, maxSpeed = 1;
  double minSpeed = 0;
  for (const FlightSample& s : samples) {
    minEast = std::min(minEast, s.position.east);
    maxEast = std::max(maxEast, s.position.east);
    minNorth = std::min(minNorth, s.position.north);
    maxNorth = std::max(maxNorth, s.position.north);
    maxHeight = std::max(maxHeight, s.position.height);
    maxSpeed = std::max(maxSpeed, static_cast<double>(s.speed));
    minSpeed = std::min(minSpeed, static_cast<double>(s.speed));
  }
  const double span = std::max({maxEast - minEast, maxNorth - minNorth, 1.0});
  auto mapX = [&](double east) { return kMargin + (east - minEast) / span * kPanel; };
  auto mapY = [&](double north) { return kMargin + kPanel - (north - minNorth) / span * kPanel; };
  const double frames = std::max<double>(1, static_cast<double>(samples.size()));
  const double left2 = kMargin * 2 + kPanel + 20, width2 = kWidth - left2 - kMargin;
  auto timeX = [&](double i) { return left2 + i / frames * width2; };
  auto heightY = [&](double h) { return kMargin + kPanel - h / maxHeight * kPanel; };
  auto speedY = [&](double v) {
    return kMargin + kPanel - (v - minSpeed) / (maxSpeed - minSpeed) * kPanel;
  };

  std::string path, heights, speeds;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const FlightSample& s = samples[i];
    path += Number(mapX(s.position.east)) + "," + Number(mapY(s.position.north)) + " ";
    heights +=
        Number(timeX(static_cast<double>(i))) + "," + Number(heightY(s.position.height)) + " ";
    speeds += Number(timeX(static_cast<double>(i))) + "," + Number(speedY(s.speed)) + " ";
  }
  std::string svg;
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Number(kWidth) + "\" height=\"" +
         Number(kHeight) + "\" font-family=\"sans-serif\" font-size=\"12\">\n";
  svg += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  svg += "<text x=\"" + Number(kMargin) + "\" y=\"24\">Path from above (north up, " + Number(span) +
         " m across)</text>\n";
  svg += "<rect x=\"" + Number(kMargin) + "\" y=\"" + Number(kMargin) + "\" width=\"" +
         Number(kPanel) + "\" height=\"" + Number(kPanel) + "\" fill=\"none\" stroke=\"#999\"/>\n";
  svg +=
      "<polyline fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" points=\"" + path + "\"/>\n";
  if (!samples.empty()) {
    svg += "<circle cx=\"" + Number(mapX(samples.front().position.east)) + "\" cy=\"" +
           Number(mapY(samples.front().position.north)) + "\" r=\"4\" fill=\"green\"/>\n";
    svg += "<circle cx=\"" + Number(mapX(samples.back().position.east)) + "\" cy=\"" +
           Number(mapY(samples.back().position.north)) + "\" r=\"4\" fill=\"red\"/>\n";
  }
  svg += "<text x=\"" + Number(left2) + "\" y=\"24\">Height (blue, to " + Number(maxHeight) +
         " m), speed (orange, " + Number(minSpeed) + " to " + Number(maxSpeed) + "); " +
         std::to_string(samples.size()) + " frames of " + std::to_string(scenario.frameMs) +
         " ms</text>\n";
  svg += "<rect x=\"" + Number(left2) + "\" y=\"" + Number(kMargin) + "\" width=\"" +
         Number(width2) + "\" height=\"" + Number(kPanel) + "\" fill=\"none\" stroke=\"#999\"/>\n";
  svg += "<polyline fill=\"none\" stroke=\"#1f5fbf\" stroke-width=\"2\" points=\"" + heights +
         "\"/>\n";
  svg += "<polyline fill=\"none\" stroke=\"#e07b00\" stroke-width=\"1.5\" points=\"" + speeds +
         "\"/>\n";
  svg += "</svg>\n";
  return svg;
}

}  // namespace airdrift::tools
