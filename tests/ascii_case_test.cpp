// Small letters as file names and the key file's words are compared: A to Z and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "common/ascii_case.h"

namespace airdrift::test {
namespace {

TEST(AsciiCaseTest, EachCapitalLetterHasItsSmallOne) {
  constexpr std::string_view kCapitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  constexpr std::string_view kSmall = "abcdefghijklmnopqrstuvwxyz";
  for (std::size_t i = 0; i < kCapitals.size(); ++i) {
    EXPECT_EQ(common::LowerAscii(kCapitals[i]), kSmall[i]) << kCapitals[i];
  }
  EXPECT_EQ(common::LowerAscii(std::string(kCapitals)), kSmall);
}

TEST(AsciiCaseTest, EveryOtherByteStaysAsItIs) {
  // The neighbours of A and Z, small letters, digits, and the bytes of UTF-8 characters (Ä is
  // C3 84, and C3 - 'A' + 'a' would be another byte).
  const std::string others = "@[`{az09_.\xC3\x84\xE2\x82\xAC\x7F";
  for (const char byte : others) EXPECT_EQ(common::LowerAscii(byte), byte) << int{byte};
  EXPECT_EQ(common::LowerAscii(others), others);
}

}  // namespace
}  // namespace airdrift::test
