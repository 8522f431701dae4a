#include "sim/scenario_reader.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

namespace airdrift::sim {

ScenarioError::ScenarioError(const std::string& file, std::size_t line, const std::string& what)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + what), line_(line) {}

ScenarioError::ScenarioError(const std::string& file, const std::string& what)
    : std::runtime_error(file + ": " + what), line_(0) {}

namespace {

std::vector<std::string_view> SplitWords(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  return text;
}

// Files larger than this are refused rather than read: a scenario or a key binding file is small.
// The key files that one scenario's `ini-file` lines read are held to the same total, since a short
// scenario can name one large file on every line.
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

// A whole file's bytes, or why it cannot be read (`problem`, in the system's words if it has any).
struct FileBytes {
  std::string bytes;
  std::string problem;  // empty when the file was read
};

FileBytes ReadBytes(const std::filesystem::path& path) {
  std::error_code ignored;
  if (std::filesystem::is_directory(path, ignored)) return {"", "is a folder, not a file"};
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) {
    return {"", errno != 0 ? std::generic_category().message(errno) : "cannot be opened"};
  }
  FileBytes read;
  char buffer[65536];
  while (file.read(buffer, sizeof buffer) || file.gcount() > 0) {
    read.bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
    if (read.bytes.size() > kMaxFileBytes) {
      return {"", "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"};
    }
  }
  if (file.bad()) return {"", "could not be read to the end"};
  return read;
}

class Reader {
 public:
  Reader(std::string_view text, const std::string& name, const std::filesystem::path& folder)
      : name_(name), folder_(folder) {
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) {
        lines_.push_back(text.substr(start));
        break;
      }
      lines_.push_back(text.substr(start, end - start));
      start = end + 1;
    }
  }

  Scenario Read() {
    bool haveFrames = false;
    std::size_t scriptStartLine = 0;
    std::vector<std::size_t> eventLines;
    while (index_ < lines_.size()) {
      const std::size_t lineNumber = ++index_;
      std::string_view line = Trim(lines_[lineNumber - 1]);
      if (line.empty() || line.front() == '#') continue;
      line_ = lineNumber;
      std::vector<std::string_view> words = SplitWords(line);
      const std::string_view command = words[0];
      if (command == "at") {
        Expect(words.size() >= 3, "'at' needs a frame and an event: at F EVENT ...");
        ScenarioEvent event;
        event.frame = Unsigned(words[1], std::numeric_limits<std::uint64_t>::max(), "frame");
        ReadEvent(words, line, event);
        scenario_.events.push_back(std::move(event));
        eventLines.push_back(lineNumber);
      } else if (command == "start-tick") {
        Count(words, 2, "start-tick N");
        scenario_.startTick = Unsigned32(words[1], "start tick");
      } else if (command == "frame-ms") {
        Count(words, 2, "frame-ms N");
        scenario_.frameMs = Unsigned32(words[1], "frame-ms");
        Expect(scenario_.frameMs >= 1, "frame-ms must be at least 1");
      } else if (command == "player") {
        Count(words, 2, "player N");
        scenario_.player = Unsigned32(words[1], "player handle");
      } else if (command == "vehicle") {
        Count(words, 2, "vehicle N");
        scenario_.vehicle = Unsigned32(words[1], "vehicle handle");
      } else if (command == "orientation") {
        Count(words, 4, "orientation P R Y");
        scenario_.orientation = ReadOrientation(words, 1);
      } else if (command == "seat") {
        Count(words, 2, "seat in|out");
        scenario_.seated = SeatWord(words[1]);
      } else if (command == "ini" || command == "ini-file" || command == "ini-none") {
        scenario_.ini = ReadIni(words, line, 0);
      } else if (command == "script-start") {
        Count(words, 2, "script-start F");
        scenario_.scriptStart =
            Unsigned(words[1], std::numeric_limits<std::uint64_t>::max(), "frame");
        scriptStartLine = lineNumber;
      } else if (command == "frames") {
        Count(words, 2, "frames N");
        Expect(!haveFrames, "'frames' is given twice");
        scenario_.frames = Unsigned(words[1], std::numeric_limits<std::uint64_t>::max(), "frames");
        haveFrames = true;
      } else {
        Fail("unknown command '" + std::string(command) + "'");
      }
    }
    line_ = lines_.size();
    Expect(haveFrames, "no 'frames N' line: the number of frames to run is required");
    for (std::size_t i = 0; i < scenario_.events.size(); ++i) {
      line_ = eventLines[i];
      Expect(scenario_.events[i].frame < scenario_.frames,
             "frame " + std::to_string(scenario_.events[i].frame) +
                 " is past the last frame (frames " + std::to_string(scenario_.frames) + ")");
    }
    if (scriptStartLine != 0) {
      line_ = scriptStartLine;
      Expect(scenario_.scriptStart < scenario_.frames,
             "frame " + std::to_string(scenario_.scriptStart) + " is past the last frame (frames " +
                 std::to_string(scenario_.frames) + ")");
    }
    CheckHookEvents(eventLines);
    return std::move(scenario_);
  }

 private:
  // The script hook's own events must make sense in the order they happen (by frame, then as
  // written): no load while loaded, no unload or restart while unloaded.
  void CheckHookEvents(const std::vector<std::size_t>& eventLines) {
    std::vector<std::size_t> order(scenario_.events.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
      return scenario_.events[a].frame < scenario_.events[b].frame;
    });
    bool loaded = true;
    for (std::size_t i : order) {
      const EventKind kind = scenario_.events[i].kind;
      line_ = eventLines[i];
      if (kind == EventKind::kLoad) {
        Expect(!loaded, "'load' while the plug-in is loaded");
        loaded = true;
      } else if (kind == EventKind::kUnload) {
        Expect(loaded, "'unload' while the plug-in is not loaded");
        loaded = false;
      } else if (kind == EventKind::kScriptRestart) {
        Expect(loaded, "'script-restart' while the plug-in is not loaded");
      }
    }
  }

  [[noreturn]] void Fail(const std::string& what) const { throw ScenarioError(name_, line_, what); }
  void Expect(bool condition, const std::string& what) const {
    if (!condition) Fail(what);
  }
  void Count(const std::vector<std::string_view>& words, std::size_t count,
             const std::string& form) const {
    Expect(words.size() == count, "expected '" + form + "'");
  }

  // A whole number, decimal or 0x hexadecimal, from 0 to `max`; `range` names the values allowed
  // where the number is too big (or, for an unsigned value, negative).
  std::uint64_t Magnitude(std::string_view word, std::uint64_t max, const std::string& what,
                          const std::string& range) const {
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
      word.remove_prefix(2);
      base = 16;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    const bool whole = end == word.data() + word.size();
    Expect(!whole || (error != std::errc::result_out_of_range && value <= max),
           what + " is out of range (" + range + ")");
    Expect(whole && error == std::errc{},
           what + " must be a decimal or 0x hexadecimal number, not '" + std::string(word) + "'");
    return value;
  }

  std::uint64_t Unsigned(std::string_view word, std::uint64_t max, const std::string& what) const {
    const std::string range = "0.." + std::to_string(max);
    const bool negative =
        word.size() > 1 && word[0] == '-' &&
        std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; });
    Expect(!negative, what + " is out of range (" + range + ")");
    return Magnitude(word, max, what, range);
  }

  std::uint32_t Unsigned32(std::string_view word, const std::string& what) const {
    return static_cast<std::uint32_t>(Unsigned(word, 0xFFFFFFFFu, what));
  }

  std::int32_t Signed32(std::string_view word, const std::string& what) const {
    const bool negative = !word.empty() && word[0] == '-';
    if (negative) word.remove_prefix(1);
    const std::uint64_t magnitude =
        Magnitude(word, negative ? 2147483648u : 2147483647u, what, "-2147483648..2147483647");
    return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                              : static_cast<std::int64_t>(magnitude));
  }

  float Float(std::string_view word, const std::string& what) const {
    bool plain = !word.empty();
    for (char c : word) {
      if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E')) {
        plain = false;
      }
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    const bool whole = plain && end == word.data() + word.size();
    if (whole && error == std::errc::result_out_of_range) {
      const bool large = std::abs(std::strtod(std::string(word).c_str(), nullptr)) >= 1.0;
      Fail(what + " is out of range: a 32-bit float " +
           (large ? "goes up to about 3.4e38" : "holds nothing between 0 and about 1.4e-45"));
    }
    Expect(whole && error == std::errc{},
           what + " must be a decimal number, not '" + std::string(word) + "'");
    return value;
  }

  Orientation ReadOrientation(const std::vector<std::string_view>& words, std::size_t first) const {
    return {Float(words[first], "pitch"), Float(words[first + 1], "roll"),
            Float(words[first + 2], "yaw")};
  }

  bool SeatWord(std::string_view word) const {
    Expect(word == "in" || word == "out", "seat must be 'in' or 'out'");
    return word == "in";
  }

  void ReadEvent(const std::vector<std::string_view>& words, std::string_view line,
                 ScenarioEvent& event) {
    const std::string_view kind = words[2];
    if (kind == "key") {
      Expect(words.size() == 5 && (words[4] == "down" || words[4] == "up"),
             "expected 'at F key CODE down' or 'at F key CODE up'");
      const std::uint32_t key = Unsigned32(words[3], "key code");
      event = words[4] == "down" ? KeyDown(event.frame, key) : KeyUp(event.frame, key);
    } else if (kind == "keyboard") {
      Expect(words.size() == 10,
             "expected 'at F keyboard key secondValue thirdValue fourthValue fifthValue "
             "sixthValue released'");
      event.kind = EventKind::kKeyboard;
      event.keyboard.key = Unsigned32(words[3], "key");
      event.keyboard.secondValue =
          static_cast<std::uint16_t>(Unsigned(words[4], 0xFFFF, "secondValue"));
      event.keyboard.thirdValue = static_cast<std::uint8_t>(Unsigned(words[5], 0xFF, "thirdValue"));
      event.keyboard.fourthValue = Signed32(words[6], "fourthValue");
      event.keyboard.fifthValue = Signed32(words[7], "fifthValue");
      event.keyboard.sixthValue = Signed32(words[8], "sixthValue");
      event.keyboard.released = Signed32(words[9], "released");
    } else if (kind == "seat") {
      Expect(words.size() == 4, "expected 'at F seat in' or 'at F seat out'");
      event.kind = EventKind::kSeat;
      event.seated = SeatWord(words[3]);
    } else if (kind == "orientation") {
      Expect(words.size() == 6, "expected 'at F orientation P R Y'");
      event.kind = EventKind::kOrientation;
      event.orientation = ReadOrientation(words, 3);
    } else if (kind == "in-vehicle-answers") {
      Expect(words.size() >= 4, "expected 'at F in-vehicle-answers V ...'");
      event.kind = EventKind::kInVehicleAnswers;
      for (std::size_t i = 3; i < words.size(); ++i) {
        event.answers.push_back(Unsigned32(words[i], "answer"));
      }
    } else if (kind == "script-restart" || kind == "unload" || kind == "load") {
      Expect(words.size() == 3, "'" + std::string(kind) + "' takes nothing more");
      event.kind = kind == "load"     ? EventKind::kLoad
                   : kind == "unload" ? EventKind::kUnload
                                      : EventKind::kScriptRestart;
    } else if (kind == "ini" || kind == "ini-file" || kind == "ini-none") {
      const std::size_t offset = static_cast<std::size_t>(kind.data() - line.data());
      std::optional<std::string> bytes =
          ReadIni(SplitWords(line.substr(offset)), line.substr(offset), 0);
      event.kind = bytes ? EventKind::kIniBytes : EventKind::kIniNone;
      if (bytes) event.bytes = std::move(*bytes);
    } else {
      Fail("unknown event '" + std::string(kind) + "'");
    }
  }

  // `ini <<WORD` ... `WORD`, `ini-file PATH` or `ini-none`, starting at words[first].
  std::optional<std::string> ReadIni(const std::vector<std::string_view>& words,
                                     std::string_view line, std::size_t first) {
    const std::string_view kind = words[first];
    if (kind == "ini-none") {
      Expect(words.size() == first + 1, "'ini-none' takes nothing more");
      return std::nullopt;
    }
    if (kind == "ini-file") {
      const std::string_view path = Trim(line.substr(line.find("ini-file") + 8));
      Expect(!path.empty(), "expected 'ini-file PATH'");
      FileBytes read = ReadBytes(folder_ / std::filesystem::path(std::string(path)));
      Expect(read.problem.empty(), "cannot read '" + std::string(path) + "': " + read.problem);
      keyFileBytes_ += read.bytes.size();
      Expect(keyFileBytes_ <= kMaxFileBytes,
             "the files that 'ini-file' reads add up to more than " +
                 std::to_string(kMaxFileBytes >> 20) + " MiB");
      return std::move(read.bytes);
    }
    Expect(words.size() == first + 2 && words[first + 1].starts_with("<<") &&
               words[first + 1].size() > 2,
           "expected 'ini <<WORD' followed by the content and a line that is exactly WORD");
    const std::string_view word = words[first + 1].substr(2);
    const std::size_t openedAt = line_;
    std::string bytes;
    for (;;) {
      if (index_ >= lines_.size()) {
        line_ = openedAt;
        Fail("'ini <<" + std::string(word) + "' is not closed by a line '" + std::string(word) +
             "'");
      }
      line_ = ++index_;
      std::string_view content = lines_[index_ - 1];
      if (!content.empty() && content.back() == '\r') content.remove_suffix(1);
      if (content == word) break;
      AppendUnescaped(content, bytes);
      bytes.push_back('\n');
    }
    line_ = openedAt;
    return bytes;
  }

  void AppendUnescaped(std::string_view content, std::string& bytes) const {
    for (std::size_t i = 0; i < content.size(); ++i) {
      if (content[i] != '\\') {
        bytes.push_back(content[i]);
        continue;
      }
      Expect(i + 1 < content.size(), "a lone '\\' ends the line; write '\\\\' for a backslash");
      const char escape = content[++i];
      if (escape == 'r') {
        bytes.push_back('\r');
      } else if (escape == 'n') {
        bytes.push_back('\n');
      } else if (escape == 't') {
        bytes.push_back('\t');
      } else if (escape == '\\') {
        bytes.push_back('\\');
      } else if (escape == 'x') {
        unsigned value = 0;
        const char* begin = content.data() + i + 1;
        const char* end = begin + std::min<std::size_t>(2, content.size() - i - 1);
        const auto result = std::from_chars(begin, end, value, 16);
        Expect(end - begin == 2 && result.ec == std::errc{} && result.ptr == end,
               "'\\x' needs two hexadecimal digits");
        bytes.push_back(static_cast<char>(value));
        i += 2;
      } else {
        Fail(std::string("unknown escape '\\") + escape + "' (use \\r \\n \\t \\\\ \\xHH)");
      }
    }
  }

  std::string name_;
  std::filesystem::path folder_;
  std::vector<std::string_view> lines_;
  std::size_t index_ = 0;
  std::size_t line_ = 0;
  std::size_t keyFileBytes_ = 0;  // read by `ini-file` lines so far
  Scenario scenario_;
};

}  // namespace

Scenario ParseScenario(std::string_view text, const std::string& name,
                       const std::filesystem::path& folder) {
  if (text.starts_with("\xEF\xBB\xBF")) {
    throw ScenarioError(name, 1,
                        "the file starts with a UTF-8 byte-order mark; save it without one");
  }
  return Reader(text, name, folder).Read();
}

Scenario ReadScenarioFile(const std::filesystem::path& path) {
  const FileBytes read = ReadBytes(path);
  if (!read.problem.empty()) throw ScenarioError(path.string(), read.problem);
  return ParseScenario(read.bytes, path.string(), path.parent_path());
}

}  // namespace airdrift::sim
