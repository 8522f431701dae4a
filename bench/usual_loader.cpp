/*
 * Reads the key file line by line through a stream, a string and a string stream, as the ordinary
 * way to load it, for the benchmark to compare with the plug-in's loader.
 */
#include "usual_loader.h"

#include <fstream>
#include <sstream>
#include <string>

using namespace airdrift::plugin;

void UsualLoadKeyBindings(KeyBindings& bindings) {
  std::ifstream file(kKeyBindingFileName);
  if (!file) return;
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty()) continue;
    const std::size_t colon = line.find(':');
    // A line with no colon is parsed whole, so a name with no number before it leaves its field
    // unchanged.
    const std::string valueText = colon == std::string::npos ? line : line.substr(colon + 1);
    for (const KeyEntry& entry : kKeys) {
      // The first entry whose name appears anywhere in the line is taken; later entries are not
      // tried, even when its number fails to parse.
      if (line.find(entry.name) == std::string::npos) continue;
      std::istringstream value(valueText);
      long long code = 0;
      // A value outside the int32 range is dropped, leaving the binding as it was.
      if (value >> code && code >= -2147483648LL && code <= 2147483647LL) {
        bindings.*entry.field = static_cast<std::int32_t>(code);
      }
      break;
    }
  }
}
