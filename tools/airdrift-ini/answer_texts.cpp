/*
 * Builds the messages airdrift-ini prints about its command line and about a run that cannot
 * finish. Each goes through WrapForConsole, so no line is wider than kConsoleColumns, and each
 * ends with a line end except the Enter prompt.
 */
#include "tools/airdrift-ini/answer_texts.h"

#include <cstring>

#include "tools/airdrift-ini/console_text.h"
#include "tools/airdrift-ini/key_file_place.h"

namespace airdrift::tools {

std::string UsageText() {
  // Each line of the usage is wrapped on its own, so the exit-status line always starts a fresh
  // line however far the first part runs.
  return WrapForConsole(
      "usage: airdrift-ini [--] [FILE or FOLDER]\n"
      "Checks the key file of the Airdrift_MK plug-in (default: " +
      kKeyFile +
      " in the current folder) the way the plug-in reads it: the keys, then anything that will "
      "not do what was meant, and a verdict. -h or --help shows this; put -- before a name that "
      "starts with -.\n"
      "Exit status: 0 no problems (control keys may be left out), 1 problems, 2 no file read.");
}

std::string UnknownOptionText(const std::string& shownOption) {
  return WrapForConsole("airdrift-ini: there is no option " + shownOption +
                        " (to check a file whose name starts with -, put -- before it)");
}

std::string EmptyNameText() {
  return WrapForConsole(
      "airdrift-ini: the name given is empty: give a file or folder, or nothing for " + kKeyFile +
      " in the current folder");
}

// The command to type goes on a line of its own, where no wrapping can break it.
std::string TooManyArgumentsText(int count, const std::optional<std::filesystem::path>& joined) {
  const std::string text = "airdrift-ini: give one file or folder, not " + std::to_string(count);
  if (!joined) return WrapForConsole(text);
  // WrapForConsole already ends with a line end, so the added one leaves an empty line before the
  // usage that Render puts after this; three words joined as My Keys.ini give the line `
  // airdrift-ini "My Keys.ini"`.
  return WrapForConsole(text + "; a name with spaces needs quotes:") + "\n" +
         WrapForConsole("    " + Unbroken("airdrift-ini \"" + Shown(*joined) + "\"")) + "\n";
}

std::string CheckStoppedText(const char* why) {
  return "\n" + WrapForConsole("airdrift-ini: the check stopped: " + std::string(why) + ".") +
         "\nVerdict: no key file was checked.\n";
}

std::string ReportNotWrittenText(int error) {
  return WrapForConsole(
      "airdrift-ini: the report could not be written: " + std::string(std::strerror(error)) + ".");
}

// The prompt ends its line without a line end: the Enter typed ends it.
std::string PressEnterText() {
  std::string text = "\n" + WrapForConsole("Press Enter to close this window.");
  // Only the last line end that WrapForConsole adds is dropped; a prompt wrapped onto two lines
  // keeps the one between them.
  text.pop_back();
  return text;
}

}  // namespace airdrift::tools
