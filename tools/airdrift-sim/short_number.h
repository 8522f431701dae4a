// A number as airdrift-sim prints it, in its report and its picture: six significant digits.
#pragma once

#include <cstdio>
#include <string>

namespace airdrift::tools {

inline std::string ShortNumber(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  return text;
}

}  // namespace airdrift::tools
