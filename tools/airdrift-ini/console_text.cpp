#include "tools/airdrift-ini/console_text.h"

#include <vector>

#include "common/quoted_text.h"
#include "common/utf8.h"
#include "tools/airdrift-ini/unicode/characters.h"

namespace airdrift::tools {

namespace {

// Around a span that no line break may split. Shown escapes these bytes in any name, so only
// Unbroken puts them in a text.
constexpr char kKeepStart = '\x0E';
constexpr char kKeepEnd = '\x0F';
constexpr std::size_t kGoOnIndent = 2;

struct Word {
  std::string text;  // without the marks
  std::size_t columns;
  bool unbroken;
};

// The words of one line, split at each space outside the marked spans: a run of spaces leaves
// empty words between, so that a line that fits keeps its spaces.
std::vector<Word> WordsOf(std::string_view line) {
  std::vector<Word> words;
  Word word{"", 0, false};
  bool kept = false;
  const auto end = [&] {
    word.columns = Columns(word.text);
    words.push_back(word);
    word = {"", 0, false};
  };
  for (const char c : line) {
    if (c == kKeepStart || c == kKeepEnd) {
      kept = c == kKeepStart;
      word.unbroken = word.unbroken || kept;
    } else if (c == ' ' && !kept) {
      end();
    } else {
      word.text += c;
    }
  }
  end();
  return words;
}

bool StartsWithDigit(const Word& word) {
  return !word.text.empty() && word.text[0] >= '0' && word.text[0] <= '9';
}

// The bytes of `text`'s first characters that fill `columns`, at least one character.
std::size_t BytesForColumns(std::string_view text, std::size_t columns) {
  std::size_t at = 0;
  std::size_t used = 0;
  while (at < text.size()) {
    const std::size_t bytes = std::max<std::size_t>(common::Utf8CharacterBytes(text.substr(at)), 1);
    const std::size_t width = Columns(text.substr(at, bytes));
    if (at > 0 && used + width > columns) break;
    used += width;
    at += bytes;
  }
  return at;
}

std::string WrapLine(std::string_view line) {
  const std::size_t indent =
      line.find_first_not_of(' ') == std::string_view::npos ? 0 : line.find_first_not_of(' ');
  std::vector<Word> words = WordsOf(line.substr(indent));
  std::vector<std::vector<Word>> lines(1);
  std::size_t used = indent;
  for (std::size_t i = 0; i < words.size();) {
    Word& word = words[i];
    std::vector<Word>& current = lines.back();
    // Spaces where a line breaks are not carried to the next one.
    if (current.empty() && lines.size() > 1 && word.text.empty() && !word.unbroken) {
      ++i;
      continue;
    }
    const std::size_t needed = used + (current.empty() ? 0 : 1) + word.columns;
    if (needed <= kConsoleColumns || (current.empty() && word.unbroken)) {
      used = needed;
      current.push_back(word);
      ++i;
      continue;
    }
    if (current.empty()) {
      // A word longer than a whole line is cut where the line ends.
      const std::size_t room = kConsoleColumns > used ? kConsoleColumns - used : 1;
      const std::size_t bytes = BytesForColumns(word.text, room);
      Word rest{word.text.substr(bytes), Columns(word.text.substr(bytes)), false};
      word.text.resize(bytes);
      word.columns = Columns(word.text);
      words.insert(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(rest));
      continue;
    }
    // The word goes on on the next line, and a number with the word before it.
    std::vector<Word> next;
    if (StartsWithDigit(word) && current.size() > 1) {
      next.push_back(current.back());
      current.pop_back();
    }
    used = indent + kGoOnIndent + (next.empty() ? 0 : next.front().columns);
    lines.push_back(std::move(next));
  }
  std::string wrapped;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string text(n == 0 ? indent : indent + kGoOnIndent, ' ');
    for (std::size_t i = 0; i < lines[n].size(); ++i) {
      if (i > 0) text += ' ';
      text += lines[n][i].text;
    }
    if (lines[n].empty()) text.clear();
    wrapped += text + "\n";
  }
  return wrapped;
}

}  // namespace

// East Asian wide characters take two columns, marks and invisible characters none.
std::size_t Columns(std::string_view text) { return unicode::Columns(text); }

std::string WrapForConsole(std::string_view text) {
  std::string wrapped;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find('\n', at);
    wrapped += WrapLine(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos || end + 1 == text.size()) return wrapped;
    at = end + 1;
  }
}

std::string Unbroken(std::string_view text) { return kKeepStart + std::string(text) + kKeepEnd; }

std::string PathLine(const std::filesystem::path& path) {
  return WrapForConsole("  " + Unbroken(Shown(path)));
}

std::string Shown(const std::filesystem::path& path) { return common::Escaped(common::Utf8(path)); }

}  // namespace airdrift::tools
