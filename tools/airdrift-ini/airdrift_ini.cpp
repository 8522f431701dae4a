// airdrift-ini [FILE or FOLDER]: explains a key binding file the way the plug-in reads it, and
// says in the end, in plain words, whether the game will do what the file asks. The command line
// and the check make one record (check_outcome.h); it is put in words once and printed once.
#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/airdrift-ini/answer_texts.h"
#include "tools/airdrift-ini/check_outcome.h"
#include "tools/airdrift-ini/console_text.h"
#include "tools/airdrift-ini/key_file_place.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace airdrift::tools;

// The tool's text is UTF-8. A Windows console shows bytes by its code page, which may hold none
// of a path's characters (and under Wine, a console switched to UTF-8 still shows "ZÃ¶rbelwink"
// for "Zörbelwink"): there the text goes out as UTF-16, which every console shows as it is.
void Say(std::ostream& stream, std::string_view text) {
#ifdef _WIN32
  const HANDLE console = GetStdHandle(&stream == &std::cerr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (!text.empty() && GetConsoleMode(console, &mode)) {
    try {
      const auto bytes = static_cast<int>(text.size());
      const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, nullptr, 0);
      std::wstring wide(static_cast<std::size_t>(length), L'\0');
      MultiByteToWideChar(CP_UTF8, 0, text.data(), bytes, wide.data(), length);
      DWORD written = 0;
      stream.flush();
      if (length > 0 &&
          WriteConsoleW(console, wide.data(), static_cast<DWORD>(length), &written, nullptr)) {
        return;
      }
    } catch (const std::bad_alloc&) {
      // Out of memory (the one message then says so): the bytes as they are.
    }
  }
#endif
  stream << text;
}

template <typename Char>
bool Is(const Char* argument, const char* text) {
  return fs::path(argument).native() == fs::path(text).native();
}

// The file or folder an argument names; none for an empty one. Windows' command prompt keeps the
// closing quote after a backslash ("D:\Game\" arrives as D:\Game"), and no Windows name holds a
// quote: one at the end of a name that is not there is taken off.
template <typename Char>
std::optional<fs::path> Named(const Char* argument) {
  std::basic_string<Char> name(argument);
  if (name.ends_with(Char('"')) && !Exists(fs::path(name))) name.pop_back();
  if (name.empty()) return std::nullopt;
  return fs::path(name);
}

// Several words that name one file or folder when joined by spaces: a name with spaces given
// without quotes.
template <typename Char>
std::optional<fs::path> Joined(const std::vector<Char*>& words) {
  std::basic_string<Char> joined;
  for (const Char* word : words) {
    if (!joined.empty()) joined += Char(' ');
    joined += word;
  }
  std::optional<fs::path> name = Named(joined.c_str());
  if (!name || !Exists(*name)) return std::nullopt;
  // Without a separator at its end: before the closing quote, a backslash would keep the quote.
  auto text = name->native();
  while (text.size() > 3 && (text.back() == Char('/') || text.back() == Char('\\'))) {
    text.pop_back();
  }
  return fs::path(text);
}

// The arguments after the program's name: -h, --help or /? for the usage, and at most one file or
// folder. "--" ends the options wherever it stands, so "-- -h" checks a file named -h; any other
// word that starts with "-" before it is an option this tool does not have.
template <typename Char>
Outcome FromArguments(int count, Char** arguments) {
  bool optionsEnded = false;
  std::vector<Char*> names;
  Outcome outcome;
  for (int i = 0; i < count; ++i) {
    Char* const argument = arguments[i];
    if (!optionsEnded && Is(argument, "--")) {
      optionsEnded = true;
    } else if (!optionsEnded &&
               (Is(argument, "-h") || Is(argument, "--help") || Is(argument, "/?"))) {
      outcome.kind = OutcomeKind::kUsage;
      return outcome;
    } else if (!optionsEnded && argument[0] == Char('-')) {
      outcome.kind = OutcomeKind::kUnknownOption;
      outcome.word = Shown(argument);
      return outcome;
    } else {
      names.push_back(argument);
    }
  }
  if (names.size() > 1) {
    outcome.kind = OutcomeKind::kTooManyNames;
    outcome.count = static_cast<int>(names.size());
    outcome.joined = Joined(names);
    return outcome;
  }
  if (names.empty()) return CheckGiven(std::nullopt);
  const std::optional<fs::path> name = Named(names.front());
  if (!name) {
    outcome.kind = OutcomeKind::kEmptyName;
    return outcome;
  }
  return CheckGiven(name);
}

// A player who double-clicked the program reads its window, not a crash: whatever goes wrong
// (memory, or a name that cannot be shown as UTF-8) still ends in a sentence and a verdict.
template <typename Char>
int Run(int count, Char** arguments) {
  try {
    const Outcome outcome = FromArguments(count, arguments);
    const bool commandLine =
        outcome.kind != OutcomeKind::kChecked && outcome.kind != OutcomeKind::kUsage;
    Say(commandLine ? std::cerr : std::cout, Render(outcome));
    return StatusOf(outcome);
  } catch (const std::bad_alloc&) {
    Say(std::cout, kNoMemoryText);
  } catch (const std::exception& error) {
    Say(std::cout, CheckStoppedText(error.what()));
  }
  return kBindingsUnreadable;
}

// A report that did not reach its reader (a full disk, a closed pipe) is no check at all: the
// status says so, whatever the report said.
int Written(int status) {
  std::cout.flush();
  if (std::cout && std::fflush(stdout) == 0 && std::ferror(stdout) == 0) return status;
  Say(std::cerr, ReportNotWrittenText(errno));
  return kBindingsUnreadable;
}

#ifdef _WIN32
// Started by a double click, the program has a console window of its own, which closes with it:
// keep it open until the player has read the verdict. Not when input or output is a file or a
// pipe: then a program, not a person, is reading.
void WaitIfOwnWindow() {
  DWORD processes[2];
  DWORD mode = 0;
  if (GetConsoleProcessList(processes, 2) == 1 &&
      GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) &&
      GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) {
    Say(std::cout, PressEnterText());
    std::cout.flush();
    std::cin.get();
  }
}
#endif

}  // namespace

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
  // Paths are printed as UTF-8; the player's command prompt gets its own code page back after.
  const UINT previousCodePage = GetConsoleOutputCP();
  SetConsoleOutputCP(CP_UTF8);
  const int status = Written(Run(argc - 1, argv + 1));
  WaitIfOwnWindow();
  if (previousCodePage != 0) SetConsoleOutputCP(previousCodePage);
  return status;
}
#else
int main(int argc, char** argv) { return Written(Run(argc - 1, argv + 1)); }
#endif
