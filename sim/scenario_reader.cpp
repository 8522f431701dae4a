#include "sim/scenario_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <limits>
#include <system_error>
#include <vector>

#include "sim/byte_order_marks.h"
#include "sim/key_press.h"
#include "sim/scenario_words.h"
#include "tools/shared/quoted_text.h"

namespace airdrift::sim {

ScenarioError::ScenarioError(const std::string& file, std::size_t line, const std::string& what)
    : std::runtime_error(Escaped(file) + ":" + std::to_string(line) + ": " + what), line_(line) {}

ScenarioError::ScenarioError(const std::string& file, const std::string& what)
    : std::runtime_error(Escaped(file) + ": " + what), line_(0) {}

namespace {

using namespace scenario_words;

// Files larger than this are refused rather than read: a scenario or a key binding file is small.
// The key files that one scenario's `ini-file` lines read are held to the same total, since a short
// scenario can name one large file on every line.
constexpr std::size_t kMaxFileBytes = 16 * 1024 * 1024;

const std::string kTooLarge = "is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB";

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
    if (read.bytes.size() > kMaxFileBytes) return {"", kTooLarge};
  }
  if (file.bad()) return {"", "could not be read to the end"};
  return read;
}

// What the lines outside `at` set. Each may be given once; the three lines that give the key
// binding file at the start share one.
enum Slot : std::size_t {
  kStartTick,
  kFrameMs,
  kPlayer,
  kVehicle,
  kOrientation,
  kSeat,
  kStartingKeyFile,
  kScriptStart,
  kFrames,
  kSlotCount
};

// At most the number of events in `text`: its lines that start with `at` (and some content lines
// of `ini <<WORD`).
std::size_t CountEventLines(std::string_view text) {
  std::size_t count = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    if (Trim(text.substr(start, end - start)).starts_with("at")) ++count;
    start = end + 1;
  }
  return count;
}

// Takes any number of words after the name (one at least).
constexpr std::size_t kAnyNumber = std::numeric_limits<std::size_t>::max();

constexpr const char* kNoCommands =
    "the file holds only blank lines and comments: a scenario needs at least a 'frames N' line";

class Reader {
 public:
  Reader(std::string_view text, const std::string& name, const std::filesystem::path& folder,
         const KeyFileCheck& check)
      : text_(text), name_(name), folder_(folder), check_(check) {}

  Scenario Read() {
    try {
      return ReadAll();
    } catch (const LineError& error) {
      throw ScenarioError(name_, line_, error.what());
    }
  }

  // Every line's form, from the tables.
  static std::vector<std::string_view> Forms();

 private:
  // A line outside `at`, and what it sets.
  struct Setting {
    std::string_view name;
    std::string_view form;  // how it is written, for the message when it is not
    std::size_t arguments;  // how many words follow the name
    Slot slot;
    void (*read)(Reader& reader, const Words& arguments);
  };
  // An event, `at F NAME ...`.
  struct Event {
    std::string_view name;
    std::string_view form;
    std::size_t arguments;
    void (*read)(Reader& reader, std::uint64_t frame, const Words& arguments);
  };
  static const Setting kSettings[];
  static const Event kEvents[];

  static void AddIniNone(Reader& reader, std::uint64_t frame, const Words&) {
    reader.scenario_.events.AddIniNone(frame, reader.Line());
  }
  template <Lifecycle step>
  static void AddLifecycle(Reader& reader, std::uint64_t frame, const Words&) {
    reader.scenario_.events.AddLifecycle(frame, step, reader.Line());
  }

  // The next line, without its LF; false after the last.
  bool NextLine(std::string_view& line) {
    if (next_ >= text_.size()) return false;
    const std::size_t end = std::min(text_.find('\n', next_), text_.size());
    line = text_.substr(next_, end - next_);
    next_ = end + 1;
    line_ = ++linesRead_;
    return true;
  }

  Scenario ReadAll() {
    // An answer takes two bytes of the file at least: a digit and a blank.
    scenario_.events.Reserve(CountEventLines(text_), text_.size() / 2);
    scenario_.events.SuspendOrder();
    std::string_view text;
    bool commands = false;
    while (NextLine(text)) {
      const std::string_view line = Trim(text);
      if (line.empty() || line.front() == '#') continue;
      commands = true;
      ReadLine(Words(line));
    }
    // No line of its own to blame then.
    if (!commands) throw ScenarioError(name_, kNoCommands);
    line_ = linesRead_;
    Expect(givenOn_[kFrames] != 0, "no 'frames N' line: the number of frames to run is required");
    scenario_.events.SortByFrame();
    CheckEvents();
    scenario_.name = name_;
    return std::move(scenario_);
  }

  // One line's command, found in the tables below.
  void ReadLine(const Words& words);

  // Whether a command has as many words after its name as it takes; `line` is the whole line.
  static void CheckCount(std::string_view name, std::string_view form, std::size_t count,
                         const Words& arguments, std::string_view line) {
    if (count == 0 && arguments.size() != 0) {
      Fail("'" + std::string(name) + "' takes nothing more, but " + Quoted(arguments.Rest(0)) +
           " follows");
    }
    const bool fits = count == kAnyNumber ? arguments.size() > 0 : arguments.size() == count;
    if (!fits) Fail("expected '" + std::string(form) + "', not " + Quoted(line));
  }

  std::uint32_t Line() const { return static_cast<std::uint32_t>(line_); }

  // Every event within the run, and the script hook's own in an order that makes sense (by frame,
  // then as written): no load while loaded, no unload or restart while unloaded.
  void CheckEvents() {
    if (givenOn_[kScriptStart] != 0) {
      line_ = givenOn_[kScriptStart];
      CheckWithinRun(scenario_.scriptStart);
    }
    bool loaded = true;
    for (const ScenarioEvent& event : scenario_.events) {
      line_ = event.line;
      CheckWithinRun(event.frame, event.kind == EventKind::kStatement);
      if (event.kind != EventKind::kLifecycle) continue;
      const Lifecycle step = scenario_.events.lifecycle(event);
      const std::string word(LifecycleWord(step));
      if (step == Lifecycle::kLoad) {
        if (loaded) Fail("'" + word + "' while the plug-in is loaded");
      } else if (!loaded) {
        Fail("'" + word + "' while the plug-in is not loaded");
      }
      loaded = step != Lifecycle::kUnload;
    }
  }

  // `statement`: the line states what the frame before did, so one just past the run speaks of
  // its last frame, which one more frame lets it do.
  void CheckWithinRun(std::uint64_t frame, bool statement = false) const {
    if (frame < scenario_.frames) return;
    std::string said = "frame " + std::to_string(frame) + " is past the last frame (frames " +
                       std::to_string(scenario_.frames) + ")";
    if (statement && frame == scenario_.frames &&
        frame != std::numeric_limits<std::uint64_t>::max()) {
      said += "; to state what the last frame did, run one frame more: frames " +
              std::to_string(frame + 1);
    }
    Fail(said);
  }

  // `ini <<WORD`: the lines up to one that is exactly WORD, unescaped, each ended by LF.
  std::string ReadHereDocument(const Words& arguments) {
    const std::string_view opener = arguments[0];
    Expect(opener.starts_with("<<") && opener.size() > 2,
           "expected 'ini <<WORD' followed by the content and a line that is exactly WORD");
    const std::string_view word = opener.substr(2);
    const std::size_t openedAt = line_;
    std::string bytes;
    std::string_view content;
    for (;;) {
      if (!NextLine(content)) {
        line_ = openedAt;
        Fail("'ini' is not closed by a line " + Quoted(word));
      }
      if (content.ends_with('\r')) content.remove_suffix(1);
      if (content == word) break;
      AppendUnescaped(content, bytes);
      bytes.push_back('\n');
    }
    line_ = openedAt;
    return bytes;
  }

  // `expect WHAT`: one of the statement's words, the message's text after "message", the number
  // after "speed".
  static Statement ReadStatement(const Words& arguments) {
    using What = Statement::What;
    for (const What what :
         {What::kFlying, What::kNotFlying, What::kMessage, What::kNoMessage, What::kSpeed}) {
      if (arguments[0] != StatementWord(what)) continue;
      const bool takesText = what == What::kMessage;
      const bool takesNumber = what == What::kSpeed;
      if (arguments.size() != (takesText || takesNumber ? 2u : 1u)) {
        Fail(takesText     ? std::string("'expect message' needs the message's text, one word")
             : takesNumber ? std::string("'expect speed' needs the speed, one number")
                           : "'expect " + std::string(arguments[0]) + "' takes nothing more");
      }
      if (takesNumber) return {what, "", scenario_words::Float(arguments[1], "the speed")};
      return {what, takesText ? arguments[1] : ""};
    }
    Fail("'expect' takes flying, not-flying, no-message, message TEXT or speed V, not " +
         Quoted(arguments[0]));
  }

  // `ini-file PATH`: the file's bytes. The path is the rest of the line, blanks inside it kept.
  std::string ReadKeyFile(const Words& arguments) {
    const std::string_view path = arguments.Rest(0);
    if (path.find('\0') != std::string_view::npos) {
      Fail("the path " + Quoted(path) + " holds a NUL byte, which no file name can");
    }
    const std::filesystem::path written(std::string{path});
    const std::filesystem::path tried = folder_ / written;
    if (check_) {
      if (std::string refused = check_(tried); !refused.empty()) Fail(refused);
    }
    FileBytes read = ReadBytes(tried);
    if (!read.problem.empty()) {
      // Where a relative path led, since that depends on where the scenario is.
      const std::string where = tried == written ? "" : " (tried " + Escaped(tried.string()) + ")";
      Fail("cannot read " + Quoted(path) + where + ": " + read.problem);
    }
    keyFileBytes_ += read.bytes.size();
    if (keyFileBytes_ > kMaxFileBytes) {
      Fail("the files that 'ini-file' reads add up to more than " +
           std::to_string(kMaxFileBytes >> 20) + " MiB");
    }
    return std::move(read.bytes);
  }

  std::string_view text_;
  std::string name_;
  std::filesystem::path folder_;
  const KeyFileCheck& check_;
  std::size_t next_ = 0;       // where the next line starts
  std::size_t linesRead_ = 0;  // the lines taken so far, the content of `ini <<WORD` too
  std::size_t line_ = 0;       // the line at fault if there is a fault, from 1
  std::array<std::size_t, kSlotCount> givenOn_{};  // the line each slot was set on; 0: not yet
  std::size_t keyFileBytes_ = 0;                   // read by `ini-file` lines so far
  Scenario scenario_;
};

const Reader::Setting Reader::kSettings[] = {
    {"start-tick", "start-tick N", 1, kStartTick,
     [](Reader& r, const Words& a) { r.scenario_.startTick = Unsigned32(a[0], "start tick"); }},
    {"frame-ms", "frame-ms N", 1, kFrameMs,
     [](Reader& r, const Words& a) {
       r.scenario_.frameMs = Unsigned32(a[0], "frame-ms");
       Expect(r.scenario_.frameMs >= 1, "frame-ms must be at least 1");
     }},
    {"player", "player N", 1, kPlayer,
     [](Reader& r, const Words& a) { r.scenario_.player = Unsigned32(a[0], "player handle"); }},
    {"vehicle", "vehicle N", 1, kVehicle,
     [](Reader& r, const Words& a) { r.scenario_.vehicle = Unsigned32(a[0], "vehicle handle"); }},
    {"orientation", "orientation P R Y", 3, kOrientation,
     [](Reader& r, const Words& a) { r.scenario_.orientation = ReadOrientation(a); }},
    {"seat", "seat in|out", 1, kSeat,
     [](Reader& r, const Words& a) { r.scenario_.seated = SeatWord(a[0]); }},
    {"ini", "ini <<WORD", 1, kStartingKeyFile,
     [](Reader& r, const Words& a) { r.scenario_.ini = r.ReadHereDocument(a); }},
    {"ini-file", "ini-file PATH", kAnyNumber, kStartingKeyFile,
     [](Reader& r, const Words& a) { r.scenario_.ini = r.ReadKeyFile(a); }},
    {"ini-none", "ini-none", 0, kStartingKeyFile,
     [](Reader& r, const Words&) { r.scenario_.ini.reset(); }},
    {"script-start", "script-start F", 1, kScriptStart,
     [](Reader& r, const Words& a) { r.scenario_.scriptStart = Frame(a[0]); }},
    {"frames", "frames N", 1, kFrames,
     [](Reader& r, const Words& a) {
       r.scenario_.frames = Unsigned(a[0], std::numeric_limits<std::uint64_t>::max(), "frames");
     }},
};

const Reader::Event Reader::kEvents[] = {
    {"key", "at F key CODE down|up", 2,
     [](Reader& r, std::uint64_t frame, const Words& a) {
       const std::uint32_t key = Unsigned32(a[0], "key code");
       if (a[1] != "down" && a[1] != "up") Fail("a key goes 'down' or 'up', not " + Quoted(a[1]));
       r.scenario_.events.AddKeyboard(frame, a[1] == "down" ? KeyPress(key) : KeyRelease(key),
                                      r.Line());
     }},
    {"keyboard",
     "at F keyboard key secondValue thirdValue fourthValue fifthValue sixthValue released", 7,
     [](Reader& r, std::uint64_t frame, const Words& a) {
       KeyboardCall call;
       call.key = Unsigned32(a[0], "key");
       call.secondValue = static_cast<std::uint16_t>(Unsigned(a[1], 0xFFFF, "secondValue"));
       call.thirdValue = static_cast<std::uint8_t>(Unsigned(a[2], 0xFF, "thirdValue"));
       call.fourthValue = Signed32(a[3], "fourthValue");
       call.fifthValue = Signed32(a[4], "fifthValue");
       call.sixthValue = Signed32(a[5], "sixthValue");
       call.released = Signed32(a[6], "released");
       r.scenario_.events.AddKeyboard(frame, call, r.Line());
     }},
    {"seat", "at F seat in|out", 1,
     [](Reader& r, std::uint64_t frame, const Words& a) {
       r.scenario_.events.AddSeat(frame, SeatWord(a[0]), r.Line());
     }},
    {"orientation", "at F orientation P R Y", 3,
     [](Reader& r, std::uint64_t frame, const Words& a) {
       r.scenario_.events.AddOrientation(frame, ReadOrientation(a), r.Line());
     }},
    {"in-vehicle-answers", "at F in-vehicle-answers V ...", kAnyNumber,
     [](Reader& r, std::uint64_t frame, const Words& a) {
       const std::span<std::uint32_t> answers =
           r.scenario_.events.AddInVehicleAnswers(frame, a.size(), r.Line());
       std::string_view rest = a.Rest(0);
       for (std::uint32_t& answer : answers) answer = Unsigned32(NextWord(rest), "answer");
     }},
    {"ini", "at F ini <<WORD", 1,
     [](Reader& r, std::uint64_t frame, const Words& a) {
       const std::uint32_t line = r.Line();  // the opening line's, not the content's
       r.scenario_.events.AddIniBytes(frame, r.ReadHereDocument(a), line);
     }},
    {"ini-file", "at F ini-file PATH", kAnyNumber,
     [](Reader& r, std::uint64_t frame, const Words& a) {
       r.scenario_.events.AddIniBytes(frame, r.ReadKeyFile(a), r.Line());
     }},
    {"ini-none", "at F ini-none", 0, AddIniNone},
#define AIRDRIFT_LIFECYCLE_STEP(Enumerator, scenarioWord, traceWord, told) \
  {scenarioWord, "at F " scenarioWord, 0, AddLifecycle<Lifecycle::Enumerator>},
#include "sim/lifecycle_steps.def"
    {"expect", "at F expect flying|not-flying|no-message|message TEXT|speed V", kAnyNumber,
     [](Reader& r, std::uint64_t frame, const Words& a) {
       r.scenario_.events.AddStatement(frame, ReadStatement(a), r.Line());
     }},
};

std::vector<std::string_view> Reader::Forms() {
  std::vector<std::string_view> forms;
  for (const Setting& setting : kSettings) forms.push_back(setting.form);
  for (const Event& event : kEvents) forms.push_back(event.form);
  return forms;
}

void Reader::ReadLine(const Words& words) {
  if (words[0] == "at") {
    if (words.size() < 3) {
      Fail("'at' needs a frame and an event: at F EVENT ..., not " + Quoted(words.Rest(0)));
    }
    const std::uint64_t frame = Frame(words[1]);
    for (const Event& event : kEvents) {
      if (words[2] != event.name) continue;
      const Words arguments = words.After(3);
      CheckCount(event.name, event.form, event.arguments, arguments, words.Rest(0));
      event.read(*this, frame, arguments);
      return;
    }
    Fail("unknown event " + Quoted(words[2]));
  }
  for (const Setting& setting : kSettings) {
    if (words[0] != setting.name) continue;
    const Words arguments = words.After(1);
    CheckCount(setting.name, setting.form, setting.arguments, arguments, words.Rest(0));
    std::size_t& given = givenOn_[setting.slot];
    if (given != 0) {
      Fail((setting.slot == kStartingKeyFile ? "the key binding file at the start"
                                             : "'" + std::string(setting.name) + "'") +
           " is given twice (first on line " + std::to_string(given) + ")");
    }
    given = line_;
    setting.read(*this, arguments);
    return;
  }
  Fail("unknown command " + Quoted(words[0]));
}

// How a file saved in a wide Unicode form starts, with a mark or without one: a scenario's text is
// ASCII, so its first character has zero bytes beside it. The name says where the common one, a
// Windows shell's `>` (UTF-16, little-endian), comes from. Empty when the file is not wide.
std::string WideEncodingOf(std::string_view text) {
  // Whether the text starts with a character of one byte in the row's code unit.
  const auto startsWithUnit = [&](const ByteOrderMarkRow& row) {
    if (text.size() < row.unitBytes) return false;
    const std::size_t holder = row.bigEndian ? row.unitBytes - 1 : 0;
    for (std::size_t i = 0; i < row.unitBytes; ++i) {
      if ((text[i] == '\0') == (i == holder)) return false;
    }
    return true;
  };
  const ByteOrderMarkRow* wide = RowOf(ByteOrderMarkAt(text));
  if (wide == nullptr) {
    // The widest unit first: a UTF-32 character starts the way a UTF-16 one does.
    for (const ByteOrderMarkRow& row : kByteOrderMarks) {
      if (row.unitBytes > 1 && startsWithUnit(row) &&
          (wide == nullptr || row.unitBytes > wide->unitBytes)) {
        wide = &row;
      }
    }
  }
  if (wide == nullptr || wide->unitBytes == 1) return {};
  std::string name =
      std::string(wide->encoding) + (wide->bigEndian ? " (big-endian)" : " (little-endian)");
  if (wide->mark == ByteOrderMark::kUtf16LittleEndian) {
    name += ", as a Windows shell's '>' writes text";
  }
  return name;
}

}  // namespace

Scenario ParseScenario(std::string_view text, const std::string& name,
                       const std::filesystem::path& folder, const KeyFileCheck& check) {
  if (text.empty()) {
    throw ScenarioError(name, "the file is empty: a scenario needs at least a 'frames N' line");
  }
  // Line numbers are kept in 32 bits; a file's size is held to the same limit anyway.
  if (text.size() > kMaxFileBytes) throw ScenarioError(name, kTooLarge);
  if (const std::string wide = WideEncodingOf(text); !wide.empty()) {
    throw ScenarioError(name, 1, "the file is saved as " + wide + "; save it as UTF-8 or ASCII");
  }
  if (ByteOrderMarkAt(text) == ByteOrderMark::kUtf8) {
    throw ScenarioError(name, 1,
                        "the file starts with a UTF-8 byte-order mark; save it without one");
  }
  // Saved with the line ends of classic Mac OS, a file is one long line to the reader.
  for (std::size_t cr = text.find('\r'); cr != std::string_view::npos;
       cr = text.find('\r', cr + 1)) {
    if (cr + 1 < text.size() && text[cr + 1] != '\n') {
      throw ScenarioError(
          name, 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + cr, '\n')),
          "the line ends in a CR alone, as classic Mac OS ended lines; save the "
          "scenario with LF or CR LF line ends");
    }
  }
  return Reader(text, name, folder, check).Read();
}

Scenario ReadScenarioFile(const std::filesystem::path& path, const KeyFileCheck& check) {
  const FileBytes read = ReadBytes(path);
  if (!read.problem.empty()) throw ScenarioError(path.string(), read.problem);
  // The folder of the file itself, not of a link to it: where the scenario and its key files live.
  std::error_code unresolved;
  std::filesystem::path file = std::filesystem::canonical(path, unresolved);
  if (unresolved) file = path;  // read all the same (a pipe, a current folder deleted)
  return ParseScenario(read.bytes, path.string(), file.parent_path(), check);
}

std::vector<std::string_view> ScenarioLineForms() { return Reader::Forms(); }

}  // namespace airdrift::sim
