// UTF-8 to and from the ANSI code page (held against code page 1252, Western European).
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/ansi_text.h"

namespace brellum {
namespace {

class AnsiTextWin : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GetACP() != 1252) GTEST_SKIP() << "needs the Western European code page 1252";
  }
};

TEST_F(AnsiTextWin, converts_both_ways_where_the_code_page_holds_every_character) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"C:\\Tracks\\out.plt", "C:\\Tracks\\out.plt"},
      {"Zürich–Genève", "Z\xFCrich\x96Gen\xE8ve"},
      {"€ 5", "\x80 5"},
  };
  for (const auto& [utf8, ansi] : cases) {
    EXPECT_EQ(AnsiFromUtf8(utf8), ansi) << utf8;
    EXPECT_EQ(Utf8FromAnsi(ansi), utf8) << utf8;
  }
}

TEST_F(AnsiTextWin, refuses_characters_without_an_exact_counterpart) {
  // "Ł" and "東" have none; "ā" and "ĕ" would pass as "a" and "e" by best fit; the last
  // is not UTF-8 at all.
  for (const char* text : {"Łódź.plt", "東京.plt", "Māori.plt", "Ĕ.plt", "\xC3(.plt"}) {
    EXPECT_THROW(AnsiFromUtf8(text), AnsiTextError) << text;
  }
}

TEST(AnsiTextError, names_the_text_it_could_not_convert) {
  EXPECT_STREQ(AnsiTextError("Łódź.plt").what(),
               "'Łódź.plt' has characters that the system's ANSI code page cannot hold");
}

}  // namespace
}  // namespace brellum
