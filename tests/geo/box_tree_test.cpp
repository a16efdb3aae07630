// The packed search tree: nearest first by the things' boxes, or by their own distance
// where that is given, across leaves and levels; and every box that meets a search box.
#include "geo/box_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace brellum {
namespace {

struct Segment {
  geo::FrameCorner a, b;
};

// Long diagonal segments and short ones: a segment's box may lie much nearer a point than
// the segment does.
std::vector<Segment> Segments(std::size_t count) {
  // The fixed seed gives the same segments on each run with one standard library. Another
  // library's distribution may draw others, which does no harm because the tests work out what
  // they expect from the segments themselves.
  std::mt19937_64 random(3);
  std::uniform_real_distribution<double> at(-1000, 1000), length(-300, 300);
  std::vector<Segment> segments;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = at(random), y = at(random);
    segments.push_back({{x, y}, {x + length(random), y + length(random)}});
  }
  return segments;
}

// Projects p onto the segment's line and clamps the fraction t to the ends. For p (13, 4) and a
// segment from (0, 0) to (10, 0), t is 1.3, clamped to 1, and the result is 9 + 16 = 25. The two
// ends must differ, since their squared distance is the divisor.
double SquaredDistance(const geo::FrameCorner& p, const Segment& s) {
  const double dx = s.b.get<0>() - s.a.get<0>(), dy = s.b.get<1>() - s.a.get<1>();
  const double px = p.get<0>() - s.a.get<0>(), py = p.get<1>() - s.a.get<1>();
  const double t = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return (px - t * dx) * (px - t * dx) + (py - t * dy) * (py - t * dy);
}

TEST(BoxTree, visits_the_nearest_first_by_box_or_by_the_things_own_distance) {
  const std::vector<Segment> segments = Segments(2000);
  const geo::BoxTree tree(segments.size(), [&](std::size_t i) { return geo::SegmentBox(segments[i].a, segments[i].b); });
  const geo::FrameCorner p(12.5, -40);

  std::vector<double> own;
  std::vector<std::size_t> seen;
  tree.ForEachNearest(
      p, segments.size(),
      [&](std::size_t i, double distance) {
        EXPECT_DOUBLE_EQ(distance, SquaredDistance(p, segments[i]));
        own.push_back(distance);
        seen.push_back(i);
        return true;
      },
      [&](std::size_t i) { return SquaredDistance(p, segments[i]); });
  std::vector<double> expected;
  for (const Segment& s : segments) expected.push_back(SquaredDistance(p, s));
  std::sort(expected.begin(), expected.end());
  // The visited distances are compared unsorted, so a wrong order fails as well as a wrong value.
  EXPECT_EQ(own, expected) << "every segment once, nearest first";
  // Equal distances could hide one segment visited twice in place of another; 2000 visits with no
  // index repeated rule that out.
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end());

  std::vector<double> byBox;
  // With no distance function given, boxes alone set the order. The visit returns false at the
  // 30th call, below the limit of 50, so a count of 30 shows that the visit ended the search.
  tree.ForEachNearest(p, 50, [&](std::size_t, double distance) {
    byBox.push_back(distance);
    return byBox.size() < 30;
  });
  EXPECT_EQ(byBox.size(), 30u) << "until the visit says stop";
  EXPECT_TRUE(std::is_sorted(byBox.begin(), byBox.end()));
}

TEST(BoxTree, finds_every_box_that_meets_a_search_box) {
  const std::vector<Segment> segments = Segments(2000);
  const auto boxOf = [&](std::size_t i) { return geo::SegmentBox(segments[i].a, segments[i].b); };
  const geo::BoxTree tree(segments.size(), boxOf);
  const geo::FrameBox search{{-100, -50}, {150, 20}};
  std::vector<std::size_t> found;
  tree.ForEachMeeting(search, [&](std::size_t i) { found.push_back(i); });
  // Sorted because the expected indices are gathered in ascending order.
  std::sort(found.begin(), found.end());
  std::vector<std::size_t> expected;
  for (std::size_t i = 0; i < segments.size(); ++i)
    if (boost::geometry::intersects(boxOf(i), search)) expected.push_back(i);
  EXPECT_EQ(found, expected);
  EXPECT_TRUE(tree.AnyMeets(search));
  // Segments start within 1000 of the origin on each axis and extend at most 300 more, so none
  // reaches 5000.
  EXPECT_FALSE(tree.AnyMeets({{5000, 5000}, {5001, 5001}}));
}

}  // namespace
}  // namespace brellum
