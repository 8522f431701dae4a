#include "tools/key_binding_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "input/key_bindings.h"
#include "input/key_state.h"
#include "tools/virtual_keys.h"

namespace airdrift::tools {

namespace {

struct Finding {
  std::uint64_t line;  // 0: about the whole file
  std::string text;
  bool note;
};

std::string Describe(ValueStatus status, bool hasColon) {
  switch (status) {
    case ValueStatus::kEmpty:
      return "nothing but blanks follows the first colon";
    case ValueStatus::kNotANumber:
      return hasColon ? "the text after the first colon does not begin with a number"
                      : "the line has no colon, so its value is the whole line, which does not "
                        "begin with a number; write NAME: CODE";
    case ValueStatus::kSignWithoutDigit:
      return "the sign is not directly followed by a digit";
    case ValueStatus::kOutOfRange:
      return "the number is out of range (-2147483648 to 2147483647)";
    case ValueStatus::kValid:
      break;
  }
  return "";
}

std::string CodeText(std::int32_t code) {
  std::string text = std::to_string(code);
  const std::string name = VirtualKeyName(code);
  if (!name.empty()) text += "  # " + name;
  return text;
}

bool CanBeHeld(std::int32_t code) { return static_cast<std::uint32_t>(code) < kKeySlotCount; }

// What the raw bytes hold that the lines alone do not tell.
void ExamineBytes(std::string_view bytes, std::vector<Finding>& findings) {
  if (bytes.starts_with("\xEF\xBB\xBF")) {
    findings.push_back({1,
                        "the file starts with a UTF-8 byte-order mark, which is read as part of "
                        "the first line: keep a line without a key name first, or save "
                        "without the mark",
                        false});
  }
  const bool utf16Mark = bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF");
  std::size_t zeros = 0;
  for (char byte : bytes) zeros += byte == '\0' ? 1 : 0;
  if (utf16Mark || (bytes.size() >= 4 && zeros * 4 >= bytes.size())) {
    findings.push_back({0,
                        "the file looks like UTF-16: no key name can be found in it; save it as "
                        "plain text (ASCII or UTF-8)",
                        false});
  }
  std::uint64_t line = 1;
  bool loneCrReported = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char byte = bytes[i];
    if (byte == 0x1A) {
      const std::size_t rest = bytes.size() - i - 1;
      findings.push_back({line,
                          "a 0x1A byte ends the file here: it and the " + std::to_string(rest) +
                              " bytes after it are ignored",
                          false});
      break;
    }
    // A CR at the very end of the file joins nothing to its line.
    if (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] != '\n' && !loneCrReported) {
      findings.push_back({line,
                          "a line ends with CR alone: only LF ends a line, so what follows is "
                          "read as part of this line; save with CR LF or LF line ends",
                          false});
      loneCrReported = true;
    }
    if (byte == '\n') ++line;
  }
}

}  // namespace

int ExplainKeyBindings(std::string_view bytes, std::string& report) {
  std::vector<KeyBindingLine> lines;
  ParseKeyBindings(bytes, [&lines](const KeyBindingLine& line) { lines.push_back(line); });

  std::vector<Finding> findings;
  ExamineBytes(bytes, findings);

  std::array<std::optional<std::int32_t>, kKeyCount> codes;
  std::array<std::uint64_t, kKeyCount> setBy{};
  for (const KeyBindingLine& line : lines) {
    if (!line.key) {
      findings.push_back({line.number, "names no key; ignored", true});
      continue;
    }
    const auto key = static_cast<std::size_t>(*line.key);
    const std::string name(kKeys[key].name);
    for (std::size_t other = key + 1; other < kKeyCount; ++other) {
      if (line.namesFound & (1u << other)) {
        findings.push_back({line.number,
                            "also names " + std::string(kKeys[other].name) +
                                ", which it does not set: a line sets only the "
                                "first of the names in the order bEnableDisable, "
                                "bForward, ..., bHandBrake (here " +
                                name + ")",
                            false});
      }
    }
    if (line.status != ValueStatus::kValid) {
      findings.push_back(
          {line.number, name + " is not set by this line: " + Describe(line.status, line.hasColon),
           false});
      continue;
    }
    if (setBy[key] != 0) {
      findings.push_back({setBy[key],
                          name + " = " + std::to_string(*codes[key]) + " is overridden by line " +
                              std::to_string(line.number),
                          false});
    }
    codes[key] = line.value;
    setBy[key] = line.number;
    if (!CanBeHeld(line.value)) {
      findings.push_back({line.number,
                          name + " = " + std::to_string(line.value) +
                              " can never be held: key codes run from 0 to 254",
                          false});
    }
  }

  const std::optional<std::int32_t> toggle = codes[0];
  for (std::size_t key = 1; key < kKeyCount; ++key) {
    if (toggle && codes[key] == toggle && CanBeHeld(*toggle)) {
      findings.push_back({setBy[key],
                          std::string(kKeys[key].name) + " shares code " + std::to_string(*toggle) +
                              " with bEnableDisable: in flight mode that key "
                              "switches flight off instead",
                          false});
    }
  }
  for (std::size_t key = 0; key < kKeyCount; ++key) {
    if (!codes[key]) {
      findings.push_back(
          {0,
           std::string(kKeys[key].name) + " is unset: " +
               (key == 0 ? "flight mode cannot be switched on" : "that control has no key"),
           false});
    }
  }

  for (std::size_t key = 0; key < kKeyCount; ++key) {
    report +=
        std::string(kKeys[key].name) + " " + (codes[key] ? CodeText(*codes[key]) : "unset") + "\n";
  }
  // In file order; what concerns the file as a whole comes last.
  std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
    return (a.line == 0 ? UINT64_MAX : a.line) < (b.line == 0 ? UINT64_MAX : b.line);
  });
  bool anyFinding = false;
  if (!findings.empty()) report += "\n";
  for (const Finding& finding : findings) {
    if (finding.line != 0) report += "line " + std::to_string(finding.line) + ": ";
    if (finding.note) report += "note: ";
    report += finding.text + "\n";
    anyFinding = anyFinding || !finding.note;
  }
  return anyFinding ? kBindingsHaveFindings : kBindingsFine;
}

}  // namespace airdrift::tools
