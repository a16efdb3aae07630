// Paths as a view paints them: every point at full detail; at screen detail only what
// shows, with the fill inside the view unchanged.
#include <gtest/gtest.h>

#include <cmath>

#include "picture/view_path.h"

namespace brellum {
namespace {

constexpr double kPi = 3.141592653589793;

// A wavy ring of `count` points about the plane's origin (metres).
picture::PlanePath WavyRing(std::size_t count, double radius) {
  picture::PlanePath ring;
  for (std::size_t i = 0; i < count; ++i) {
    const double a = 2 * kPi * static_cast<double>(i) / static_cast<double>(count);
    const double r = radius * (1 + 0.2 * std::sin(40 * a));
    ring.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return ring;
}

picture::ViewTransform FittedTo(const picture::PlanePath& path, picture::ViewSize size, double margin) {
  picture::PlaneBox box;
  for (const picture::PlanePoint& p : path) box.Add(p);
  picture::ViewTransform view;
  view.Fit(box, size, margin);
  return view;
}

// Nonzero winding number of the closed path about p.
int Winding(const picture::ViewPath& path, picture::ViewPoint p) {
  int winding = 0;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const picture::ViewPoint a = path[i], b = path[(i + 1) % path.size()];
    const double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    if (a.y <= p.y && b.y > p.y && cross > 0) ++winding;
    if (a.y > p.y && b.y <= p.y && cross < 0) --winding;
  }
  return winding;
}

double DistanceToSegment(picture::ViewPoint p, picture::ViewPoint a, picture::ViewPoint b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  const double t = length2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0);
  return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

TEST(ViewPath, full_detail_keeps_every_point_where_the_view_puts_it) {
  const picture::PlanePath ring = WavyRing(1000, 500);
  picture::ViewTransform view;
  view.Resize({400, 300});
  const picture::ViewPath path = picture::ToViewPath(ring, view, picture::PathDetail::Full);
  ASSERT_EQ(path.size(), ring.size());
  for (std::size_t i = 0; i < ring.size(); ++i) {
    EXPECT_EQ(path[i].x, view.ToView(ring[i]).x);
    EXPECT_EQ(path[i].y, view.ToView(ring[i]).y);
  }
}

TEST(ViewPath, a_million_points_fitted_are_painted_as_a_few_thousand_within_a_pixel) {
  const picture::PlanePath ring = WavyRing(1'000'000, 5000);
  const picture::ViewTransform view = FittedTo(ring, {800, 600}, 20);
  const picture::ViewPath path = picture::ToViewPath(ring, view, picture::PathDetail::Screen);
  EXPECT_LT(path.size(), 20'000u);
  EXPECT_EQ(path.front().x, view.ToView(ring.front()).x);
  EXPECT_EQ(path.back().y, view.ToView(ring.back()).y);
  // Every point left out lies within a view unit of the painted line (points kept are
  // in order, so each lies near the segment between the kept points around it).
  std::size_t k = 0;
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const picture::ViewPoint p = view.ToView(ring[i]);
    while (k + 1 < path.size() && DistanceToSegment(p, path[k], path[k + 1]) > 1 &&
           DistanceToSegment(p, path[k + 1], path[std::min(k + 2, path.size() - 1)]) <= 1)
      ++k;
    ASSERT_LE(DistanceToSegment(p, path[k], path[std::min(k + 1, path.size() - 1)]), 1.0) << "point " << i;
  }
}

// Lines of 3,000 points a tenth of a view unit apart, in a view of one unit a metre:
// a straight run or one that wavers within the tolerance is one segment; one that turns
// back keeps its tip; one that wavers by a unit keeps its waves.
TEST(ViewPath, a_straight_run_is_one_segment_and_a_turn_back_keeps_its_tip) {
  picture::ViewTransform view;
  view.Resize({400, 300});
  struct Case {
    const char* name;
    double (*x)(int i);  // metres east at point i; north is sideways wobble
    double (*y)(int i);
    std::size_t least, most;  // points kept
  };
  const Case cases[] = {
      {"straight", [](int i) { return -150 + 0.1 * i; }, [](int) { return 0.0; }, 2, 2},
      {"turning back", [](int i) { return i < 2000 ? -150 + 0.1 * i : 50 - 0.1 * (i - 2000); }, [](int) { return 0.0; },
       3, 3},
      {"wavering a fifth", [](int i) { return -150 + 0.1 * i; }, [](int i) { return 0.2 * std::sin(i); }, 2, 2},
      {"wavering a unit", [](int i) { return -150 + 0.1 * i; }, [](int i) { return 1.0 * std::sin(i * 0.5); }, 200,
       3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    picture::PlanePath line;
    for (int i = 0; i < 3000; ++i) line.push_back({c.x(i), c.y(i)});
    const picture::ViewPath path = picture::ToViewPath(line, view, picture::PathDetail::Screen);
    EXPECT_GE(path.size(), c.least);
    EXPECT_LE(path.size(), c.most);
    if (c.least == 3 && path.size() == 3) {
      EXPECT_NEAR(path[1].x, view.ToView(line[1999]).x, 0.5) << "the tip";
    }
  }
}

TEST(ViewPath, zoomed_in_it_leaves_out_what_lies_beyond_the_view_and_fills_the_same) {
  const picture::PlanePath ring = WavyRing(50'000, 5000);
  picture::ViewTransform view = FittedTo(ring, {400, 300}, 0);
  // About a point on the ring's edge, where the view is partly inside it.
  view.ZoomAbout(view.ToView(ring[1234]), 200);
  const picture::ViewPath full = picture::ToViewPath(ring, view, picture::PathDetail::Full);
  const picture::ViewPath screen = picture::ToViewPath(ring, view, picture::PathDetail::Screen);
  EXPECT_LT(screen.size(), 2'000u);
  int inside = 0;
  for (double y = 0.5; y < 300; y += 9)
    for (double x = 0.5; x < 400; x += 9) {
      const picture::ViewPoint p{x, y};
      bool nearLine = false;
      for (std::size_t i = 0; i + 1 < screen.size() && !nearLine; ++i)
        nearLine = DistanceToSegment(p, screen[i], screen[i + 1]) < 1;
      if (nearLine) continue;
      ASSERT_EQ(Winding(screen, p), Winding(full, p)) << x << "," << y;
      inside += Winding(full, p) != 0;
    }
  EXPECT_GT(inside, 0) << "the view must show some of the inside";
}

}  // namespace
}  // namespace brellum
