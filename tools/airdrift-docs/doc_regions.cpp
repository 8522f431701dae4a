/*
 * Rebuilds a doc's text from the generated pieces while keeping every line outside a generated
 * region. Fill takes off a leading byte-order mark and splits the bytes into lines without their
 * CR. It then hands the lines to FillMarked or FillSections by the doc's form, or for a kWhole doc
 * takes one piece as the whole text. The first two copy hand-written lines, put a piece's lines in
 * place of each region they recognise, and record the pieces used, the problems and the
 * hand-written line numbers. Fill then writes the lines back with one line end and restores the
 * mark.
 */
#include "tools/airdrift-docs/doc_regions.h"

namespace airdrift::docs {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kStart = "<!-- generated: ";
constexpr std::string_view kEnd = "<!-- end generated: ";
constexpr std::string_view kClose = " -->";

// The loop stops once the text is empty, so a final '\n' adds no empty last line: "a\nb\n" gives
// "a" and "b", and "" gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// The NAME of `<!-- generated: NAME -->` (or of the end mark), or empty.
std::string MarkName(const std::string& line, std::string_view mark) {
  if (!line.starts_with(mark) || !line.ends_with(kClose)) return "";
  return line.substr(mark.size(), line.size() - mark.size() - kClose.size());
}

// "4. Controls" above a line of as many dashes: the title, or empty.
std::string SectionTitle(const std::vector<std::string>& lines, std::size_t at) {
  // A title needs a rule line under it, so the last line is never a title.
  if (at + 1 >= lines.size()) return "";
  const std::string& line = lines[at];
  const std::size_t dot = line.find(". ");
  // Only digits may come before ". ", and at least one: "4. Controls" gives "Controls", while ".
  // Controls" and "4a. Controls" give nothing.
  if (dot == 0 || dot == std::string::npos) return "";
  for (std::size_t i = 0; i < dot; ++i) {
    if (line[i] < '0' || line[i] > '9') return "";
  }
  const std::string& rule = lines[at + 1];
  // The rule must have the same byte length as the title line and hold nothing but dashes.
  if (rule.size() != line.size() || rule.find_first_not_of('-') != std::string::npos) return "";
  return line.substr(dot + 2);
}

void AddPiece(std::vector<std::string>& out, const std::string& piece) {
  for (std::string& line : SplitLines(piece)) out.push_back(std::move(line));
}

struct Made {
  std::vector<std::string> lines;
  std::vector<std::size_t> handWritten;
};

Made FillMarked(const std::vector<std::string>& lines, const Pieces& pieces, Filled& filled) {
  Made made;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    made.lines.push_back(lines[i]);
    const std::string name = MarkName(lines[i], kStart);
    if (name.empty()) {
      if (!MarkName(lines[i], kEnd).empty()) {
        filled.problems.push_back("line " + std::to_string(i + 1) + ": an end mark with no start");
      }
      // Numbers count from 1 in the input. Mark lines and region bodies are never counted.
      made.handWritten.push_back(i + 1);
      continue;
    }
    std::size_t end = i + 1;
    while (end < lines.size() && MarkName(lines[end], kEnd) != name) ++end;
    const auto piece = pieces.text.find(name);
    // With no matching end mark, only the start line is kept. The lines after it are then read as
    // usual and count as hand-written.
    if (end == lines.size()) {
      filled.problems.push_back("line " + std::to_string(i + 1) + ": no `" + std::string(kEnd) +
                                name + " -->`");
      continue;
    }
    if (piece == pieces.text.end()) {
      // Kept as it is, so that the check names the one mark at fault.
      filled.problems.push_back("line " + std::to_string(i + 1) + ": no piece is named " + name);
      made.lines.insert(made.lines.end(), lines.begin() + static_cast<std::ptrdiff_t>(i + 1),
                        lines.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
      AddPiece(made.lines, piece->second);
      filled.used.push_back(name);
    }
    made.lines.push_back(lines[end]);
    // The loop's increment then steps past the end mark.
    i = end;
  }
  return made;
}

Made FillSections(const std::vector<std::string>& lines, const Pieces& pieces, Filled& filled) {
  Made made;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string title = SectionTitle(lines, i);
    const auto piece = title.empty() ? pieces.text.end() : pieces.text.find("guide: " + title);
    if (piece == pieces.text.end()) {
      made.lines.push_back(lines[i]);
      // Headings of generated sections are kept but are not counted as hand-written.
      made.handWritten.push_back(i + 1);
      continue;
    }
    made.lines.push_back(lines[i]);
    made.lines.push_back(lines[i + 1]);
    std::size_t next = i + 2;
    while (next < lines.size() && SectionTitle(lines, next).empty()) ++next;
    std::size_t bodyEnd = next;
    while (bodyEnd > i + 2 && lines[bodyEnd - 1].empty()) --bodyEnd;
    AddPiece(made.lines, piece->second);
    for (std::size_t blank = bodyEnd; blank < next; ++blank) made.lines.emplace_back();
    filled.used.push_back(piece->first);
    // The loop's increment lands on the next title. When no title follows, next is the line count
    // and the loop ends.
    i = next - 1;
  }
  return made;
}

}  // namespace

Filled Fill(const Doc& doc, std::string_view current, const Pieces& pieces) {
  Filled filled;
  // The mark comes off so that a mark or title on the first line is still recognised. It is
  // written back at the start of the output.
  const bool mark = current.starts_with(kByteOrderMark);
  if (mark) current.remove_prefix(kByteOrderMark.size());
  // One CR LF anywhere makes every written line end in CR LF. A player file always gets CR LF.
  const bool crlf = current.find("\r\n") != std::string_view::npos;
  const std::vector<std::string> lines = SplitLines(current);
  Made made;
  switch (doc.form) {
    case DocForm::kMarked:
      made = FillMarked(lines, pieces, filled);
      break;
    case DocForm::kSections:
      made = FillSections(lines, pieces, filled);
      break;
    case DocForm::kWhole:
      // If no piece has that name, the text is empty apart from any mark, and no problem is
      // recorded.
      if (const auto piece = pieces.text.find(doc.wholePiece); piece != pieces.text.end()) {
        AddPiece(made.lines, piece->second);
        filled.used.emplace_back(doc.wholePiece);
      }
      break;
  }
  filled.handWritten = std::move(made.handWritten);
  if (mark) filled.text += kByteOrderMark;
  for (const std::string& line : made.lines)
    filled.text += line + (crlf || doc.playerFile ? "\r\n" : "\n");
  return filled;
}

}  // namespace airdrift::docs
