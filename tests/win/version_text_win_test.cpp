// The caption's version text from this executable's own version resource; the build
// makes one executable of this suite per resource, each with its expected text.
#include <gtest/gtest.h>

#include "shell/version_text.h"

namespace brellum {
namespace {

TEST(VersionTextWin, comes_from_the_executables_version_resource) {
  EXPECT_EQ(shell::GetVersionText(), BRELLUM_EXPECTED_VERSION_TEXT);
}

}  // namespace
}  // namespace brellum
