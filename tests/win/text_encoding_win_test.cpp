// UTF-8 to and from UTF-16 and the ANSI code page (held against code page 1252, Western
// European).
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/text_encoding.h"

namespace brellum {
namespace {

class AnsiTextWin : public ::testing::Test {
 protected:
  // A skip in SetUp keeps the test's body from running. The expected bytes below are those of page
  // 1252; another page gives the same letters other bytes or none.
  void SetUp() override {
    if (GetACP() != 1252) GTEST_SKIP() << "needs the Western European code page 1252";
  }
};

TEST_F(AnsiTextWin, converts_both_ways_where_the_code_page_holds_every_character) {
  // The en dash takes three bytes in UTF-8 and the single byte 0x96 in 1252, so the two texts
  // differ in length as well as in bytes.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"C:\\Tracks\\out.plt", "C:\\Tracks\\out.plt"},
      {"Zürich–Genève", "Z\xFCrich\x96Gen\xE8ve"},
      {"€ 5", "\x80 5"},
  };
  for (const auto& [utf8, ansi] : cases) {
    EXPECT_EQ(platform::AnsiFromUtf8(utf8), ansi) << utf8;
    // Where each character has an exact byte, the lenient conversion must give the same text as
    // the strict one.
    EXPECT_EQ(platform::NearestAnsiFromUtf8(utf8), ansi) << utf8;
    EXPECT_EQ(platform::Utf8FromAnsi(ansi), utf8) << utf8;
  }
}

TEST_F(AnsiTextWin, refuses_characters_without_an_exact_counterpart) {
  // "Ł" and "東" have none; "ā" and "ĕ" would pass as "a" and "e" by best fit; the last
  // is not UTF-8 at all.
  for (const char* text : {"Łódź.plt", "東京.plt", "Māori.plt", "Ĕ.plt", "\xC3(.plt"}) {
    // In the last text 0xC3 announces a two-byte character, but "(" cannot be its second byte.
    EXPECT_THROW(platform::AnsiFromUtf8(text), platform::AnsiTextError) << text;
  }
}

TEST_F(AnsiTextWin, the_nearest_text_takes_the_best_fit_or_a_question_mark) {
  const std::pair<const char*, const char*> cases[] = {
      {"Łowicz–Kraków.plt", "Lowicz\x96Krak\xF3w.plt"},
      {"Māori.plt", "Maori.plt"},
      {"ĕ.plt", "e.plt"},
      {"東京.plt", "??.plt"},
  };
  for (const auto& [utf8, ansi] : cases) EXPECT_EQ(platform::NearestAnsiFromUtf8(utf8), ansi) << utf8;
}

TEST_F(AnsiTextWin, keeps_the_first_bytes_up_to_the_limit) {
  // The limit counts bytes of the ANSI text, not of the UTF-8: "Zürich" has 7 bytes in UTF-8 and 6
  // in 1252, so a limit of 6 keeps it whole and a limit of 2 still holds the complete "ü".
  const struct {
    const char* utf8;
    std::size_t maxBytes;
    const char* ansi;
  } cases[] = {
      {"Zürich", 0, ""},
      {"Zürich", 2, "Z\xFC"},
      {"Zürich", 6, "Z\xFCrich"},
      {"Zürich", 7, "Z\xFCrich"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::AnsiFromUtf8(c.utf8, c.maxBytes), c.ansi) << c.utf8 << " in " << c.maxBytes;
    EXPECT_EQ(platform::NearestAnsiFromUtf8(c.utf8, c.maxBytes), c.ansi) << c.utf8 << " in " << c.maxBytes;
  }
  // Best fit and limit together: "Ł" gives "L", "ó" gives 0xF3, and the two bytes are full. The
  // strict conversion is left out because it refuses "Ł".
  EXPECT_EQ(platform::NearestAnsiFromUtf8("Łódź", 2), "L\xF3");
}

TEST(AnsiTextError, names_the_text_it_could_not_convert) {
  EXPECT_STREQ(platform::AnsiTextError("Łódź.plt").what(),
               "'Łódź.plt' has characters that the system's ANSI code page cannot hold");
}

TEST(WideText, converts_both_ways) {
  // The last pair turns four UTF-8 bytes into two UTF-16 units, so neither length can be taken for
  // the count of characters.
  const std::pair<const char*, const wchar_t*> cases[] = {
      {"", L""},
      {"C:\\Tracks\\out.plt", L"C:\\Tracks\\out.plt"},
      {"Łódź–東京", L"\u0141\u00F3d\u017A\u2013\u6771\u4EAC"},
      {"\xF0\x9F\x97\xBA", L"\xD83D\xDDFA"},  // U+1F5FA, a surrogate pair
  };
  for (const auto& [utf8, wide] : cases) {
    EXPECT_EQ(platform::WideFromUtf8(utf8), wide) << utf8;
    EXPECT_EQ(platform::Utf8FromWide(wide), utf8) << utf8;
  }
}

TEST(WideText, replaces_what_is_no_character_with_the_replacement_character) {
  // The literals are split before "b" because a hex escape takes in all hex digits that follow,
  // and "b" is one: unsplit, the escape would name another value.
  EXPECT_EQ(platform::Utf8FromWide(L"a\xD800"
                                   L"b"),
            "a\xEF\xBF\xBD"
            "b");                                              // a lone surrogate
  EXPECT_EQ(platform::WideFromUtf8("a\xC3(b"), L"a\xFFFD(b");  // a lead byte without its trail
}

}  // namespace
}  // namespace brellum
