#include "geo/corridor.h"

#include <gtest/gtest.h>

namespace brellum {
namespace {

TEST(BuildCorridor, placeholder_two_points) {
  const tEarthShape track{{50, 10, 0}, {50.01L, 10, 0}};
  const tEarthShape outline = BuildCorridor(track, 1, kFlat, 100, false);
  EXPECT_TRUE(IsTerminator(outline[4]));
}

}  // namespace
}  // namespace brellum
