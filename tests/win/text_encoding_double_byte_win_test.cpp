// The ANSI code page as a double-byte page: 932 (Japanese), where "日本" is the four
// bytes 93 FA 96 7B. Wine makes it the active code page under a Japanese user locale,
// which this suite runs under.
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/text_encoding.h"

namespace brellum {
namespace {

class DoubleByteAnsiTextWin : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(GetACP(), 932u) << "needs the Japanese code page 932"; }
};

TEST_F(DoubleByteAnsiTextWin, converts_both_ways) {
  EXPECT_EQ(platform::AnsiFromUtf8("a日本.plt"), "a\x93\xFA\x96\x7B.plt");
  EXPECT_EQ(platform::Utf8FromAnsi("a\x93\xFA\x96\x7B.plt"), "a日本.plt");
  EXPECT_THROW(platform::AnsiFromUtf8("Łódź.plt"), platform::AnsiTextError);
}

TEST_F(DoubleByteAnsiTextWin, a_cut_never_parts_a_lead_byte_from_its_trail_byte) {
  const std::pair<std::size_t, const char*> cases[] = {
      {1, "a"}, {2, "a"}, {3, "a\x93\xFA"}, {4, "a\x93\xFA"}, {5, "a\x93\xFA\x96\x7B"},
  };
  for (const auto& [maxBytes, ansi] : cases) {
    EXPECT_EQ(platform::AnsiFromUtf8("a日本", maxBytes), ansi) << maxBytes;
    EXPECT_EQ(platform::NearestAnsiFromUtf8("a日本", maxBytes), ansi) << maxBytes;
  }
}

TEST_F(DoubleByteAnsiTextWin, a_lead_byte_without_its_trail_byte_reads_as_the_default_character) {
  EXPECT_EQ(platform::Utf8FromAnsi("a\x93"), "a・");  // U+30FB, the page's default character
}

}  // namespace
}  // namespace brellum
