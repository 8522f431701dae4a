/*
 * Turns host records into readable lines, one per record. DescribeRecord dispatches on the
 * record's alternative. Native calls go to DescribeNative, which looks the hash up in the natives
 * table and decodes each argument cell by the kind the table declares for it. Keyboard deliveries
 * go to DescribeKeyboard, frames and waits get fixed wording, and anything else reuses the trace's
 * own line with its final LF dropped.
 */
#include "sim/record_text.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>

#include "sim/key_press.h"
#include "sim/natives.h"
#include "sim/trace.h"

namespace airdrift::sim {

namespace {

// Always 16 upper-case hex digits after 0x, so 255 gives "0x00000000000000FF"; that is 18
// characters plus the NUL, within the 24 bytes.
std::string Hex(std::uint64_t cell) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%016" PRIX64, cell);
  return text;
}

std::string ShortestFloat(float value) {
  char text[32];
  // With no format argument, to_chars writes the shortest text that reads back to the same float:
  // 1.5f gives "1.5" and 0.1f gives "0.1".
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  return std::string(text, end);
}

std::string DescribeArgument(const NativeArgument& argument, std::uint64_t cell) {
  switch (argument.kind) {
    case ArgumentKind::kHandle:
      return std::to_string(cell);
    case ArgumentKind::kInteger:
      // Only the low 32 bits count, read as signed: a cell of 0xFFFFFFFF shows as -1.
      return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(cell)));
    case ArgumentKind::kFloat:
      return ShortestFloat(FloatArgument(cell));
    case ArgumentKind::kText:
      // A zero cell is shown as null and is never read as text.
      return cell == 0 ? "null" : QuotedInFull(TextArgument(cell));
  }
  // A kind outside the cases above shows the raw cell.
  return Hex(cell);
}

}  // namespace

std::string DescribeNative(std::uint64_t hash, std::span<const std::uint64_t> arguments) {
  const NativeInfo* native = FindNative(hash);
  std::string text = native != nullptr ? std::string(native->name) : Hex(hash);
  text.push_back('(');
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    if (i > 0) text.append(", ");
    // An unknown native, or a cell beyond the count the table declares, is shown raw: a native
    // declaring 2 arguments called with 3 shows its third in hex.
    if (native == nullptr || i >= native->count) {
      text.append(Hex(arguments[i]));
      continue;
    }
    const NativeArgument& argument = native->arguments[i];
    // An unnamed argument shows its value alone, with no leading blank.
    if (!argument.name.empty()) text.append(argument.name).push_back(' ');
    text.append(DescribeArgument(argument, arguments[i]));
  }
  text.push_back(')');
  return text;
}

std::string DescribeKeyboard(const KeyboardCall& call) {
  switch (MotionOf(call)) {
    case KeyMotion::kPress:
      return "key " + std::to_string(call.key) + " down";
    case KeyMotion::kRelease:
      return "key " + std::to_string(call.key) + " up";
    case KeyMotion::kOther:
      break;
  }
  std::string line;
  // Any other motion is spelled as the trace spells a keyboard delivery.
  AppendTraceLine(line, KeyboardDelivered{call});
  line.pop_back();  // its LF
  return line;
}

std::string DescribeRecord(const HostRecord& record) {
  if (const auto* call = std::get_if<NativeCalled>(&record)) {
    return DescribeNative(call->hash, call->arguments);
  }
  if (const auto* delivered = std::get_if<KeyboardDelivered>(&record)) {
    return DescribeKeyboard(delivered->call);
  }
  if (const auto* frame = std::get_if<FrameBegun>(&record)) {
    return "frame " + std::to_string(frame->frame) + " (tick " + std::to_string(frame->tick) + ")";
  }
  if (const auto* wait = std::get_if<ScriptWaited>(&record)) {
    return "scriptWait(" + std::to_string(wait->ms) + ")";
  }
  std::string line;
  AppendTraceLine(line, record);
  // An applied event gives an empty trace line, which stays "" instead of popping from an empty
  // string.
  if (!line.empty()) line.pop_back();
  return line;
}

}  // namespace airdrift::sim
