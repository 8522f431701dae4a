#include "tools/key_binding_lines.h"

#include <algorithm>

#include "tools/key_line_text.h"

namespace airdrift::tools {

namespace {

// Where the parser's digits stopped at a byte other than a blank: found again in the line's head by
// reading the value text as the parser does.
std::size_t FindNumberCut(const plugin::KeyBindingLine& parsed, std::string_view head) {
  if (parsed.status != plugin::ValueStatus::kValid ||
      parsed.numberEnd != plugin::NumberEnd::kOtherByte) {
    return std::string_view::npos;
  }
  std::size_t at = 0;
  if (parsed.hasColon) {
    at = head.find(':');
    if (at == std::string_view::npos) return at;
    ++at;
  }
  while (at < head.size() && plugin::IsKeyFileBlank(static_cast<unsigned char>(head[at]))) ++at;
  if (at < head.size() && (head[at] == '+' || head[at] == '-')) ++at;
  while (at < head.size() && head[at] >= '0' && head[at] <= '9') ++at;
  return at < head.size() ? at : std::string_view::npos;
}

void ReportLine(const plugin::KeyBindingLine& parsed, void* context) {
  auto& feed = *static_cast<KeyLineFeed*>(context);
  CheckedLine line{};
  line.parsed = parsed;
  line.headIsWholeLine = feed.lineLength == feed.headLength;
  std::size_t length = feed.headLength;
  // The parser drops a CR only together with its LF; a line cut by 0x1A or the file's end keeps it.
  if (line.headIsWholeLine && length > 0 && feed.head[length - 1] == '\r' && feed.lineFeedComing) {
    --length;
  }
  line.head = std::string_view(feed.head.data(), length);
  line.numberCutAt = FindNumberCut(parsed, line.head);
  feed.sink(line, feed.context);
}

}  // namespace

void BeginKeyLines(KeyLineFeed& feed, CheckedLineSink sink, void* context) {
  feed.sink = sink;
  feed.context = context;
  feed.headLength = 0;
  feed.lineLength = 0;
  feed.lineFeedComing = false;
  feed.parser = plugin::KeyBindingParser(ReportLine, &feed);
}

bool FeedKeyLines(KeyLineFeed& feed, std::span<const unsigned char> bytes) {
  // Fed one line at a time, so that the head holds the line that the parser reports.
  while (!bytes.empty()) {
    const auto end = std::find_if(bytes.begin(), bytes.end(),
                                  [](unsigned char byte) { return byte == '\n' || byte == 0x1A; });
    const auto length = static_cast<std::size_t>(end - bytes.begin());
    const std::size_t kept = std::min(length, kLineHeadBytes - feed.headLength);
    std::copy_n(bytes.begin(), kept,
                feed.head.begin() + static_cast<std::ptrdiff_t>(feed.headLength));
    feed.headLength += kept;
    feed.lineLength += length;
    const std::size_t fed = end == bytes.end() ? length : length + 1;
    feed.lineFeedComing = end != bytes.end() && *end == '\n';
    if (!feed.parser.Feed(bytes.first(fed))) return false;
    if (end != bytes.end()) {
      feed.headLength = 0;
      feed.lineLength = 0;
    }
    bytes = bytes.subspan(fed);
  }
  return true;
}

void EndKeyLines(KeyLineFeed& feed) {
  feed.lineFeedComing = false;
  feed.parser.End();
}

}  // namespace airdrift::tools
