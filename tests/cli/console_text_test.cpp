#include "cli/console_text.h"

#include <gtest/gtest.h>

#include <string>

namespace brellum {
namespace {

// Whole characters pass; a character cut short at the end waits for its other bytes.
TEST(ConsoleText, the_whole_prefix_ends_before_a_character_cut_short) {
  const struct {
    std::string bytes;
    std::size_t whole;
  } cases[] = {
      {"", 0},
      {"plain", 5},
      {"C\xC3\xB4te", 5},       // ô whole
      {"C\xC3", 1},             // ô missing its second byte
      {"\xE6\x9D\xB1", 3},      // 東 whole
      {"a\xE6\x9D", 1},         // 東 missing its last byte
      {"a\xE6", 1},             // 東 with its first byte only
      {"\xF0\x9F\x97\xBA", 4},  // a four-byte character whole
      {"a\xF0\x9F\x97", 1},     // and missing its last byte
      {"line\n", 5},
  };
  for (const auto& each : cases) EXPECT_EQ(cli::WholeUtf8Prefix(each.bytes), each.whole) << each.bytes;
}

}  // namespace
}  // namespace brellum
