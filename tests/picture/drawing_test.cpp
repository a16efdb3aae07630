// What the drawing holds: rings and segments kept apart where a point's Code starts a
// new one, the track's first and last points, the caption, and sound drawings of
// outlines with no or one point.
#include <gtest/gtest.h>

#include <cmath>

#include "picture/corridor_drawing.h"
#include "picture/corridor_scene.h"
#include "support/flat_corridor.h"

namespace brellum {
namespace {

using testing::CorridorOf;
using testing::TrackOf;

// Points are {latitude, longitude, Code}. The expected counts follow from where a Code of 1 stands
// in the two inputs.
TEST(CorridorDrawing, a_code_starts_a_new_ring_or_segment) {
  // The 1 on the third point closes a segment of 2 points and opens one of 3.
  const geo::tEarthShape track{{50, 8, 0}, {50.001, 8, 0}, {50.002, 8.001, 1}, {50.003, 8.001, 0}, {50.004, 8.002, 10}};
  // The 1 on the fourth point splits the six points into two rings of 3.
  const geo::tEarthShape outline{{50, 7.999, 0},      {50.004, 7.999, 0},  {50.004, 8.003, 0},
                                 {50.001, 8.0005, 1}, {50.001, 8.0006, 0}, {50.0011, 8.0006, 0}};
  const geo::Corridor corridor = CorridorOf(outline);
  const picture::CorridorDrawing drawing(TrackOf(track), &corridor);
  // Code 10 continues a segment.
  ASSERT_EQ(drawing.TrackSegments().size(), 2u);
  EXPECT_EQ(drawing.TrackSegments()[0].size(), 2u);
  EXPECT_EQ(drawing.TrackSegments()[1].size(), 3u);
  // ASSERT rather than EXPECT: it leaves the test on a wrong count, before the lines below index
  // past the end.
  ASSERT_EQ(drawing.CorridorRings().size(), 2u);
  EXPECT_EQ(drawing.CorridorRings()[0].size(), 3u);
  EXPECT_EQ(drawing.CorridorRings()[1].size(), 3u);
  // The ends are compared through the drawing's own projection, so the test does not depend on
  // where the plane has its origin.
  const picture::LocalProjection& projection = drawing.Projection();
  EXPECT_NEAR(drawing.TrackStart()->y, projection.ToPlane(track.front()).y, 1e-9);
  EXPECT_NEAR(drawing.TrackEnd()->x, projection.ToPlane(track.back()).x, 1e-9);
  // The totals run over the rings and segments together: 3 + 3 outline points and 2 + 3 track
  // points.
  EXPECT_EQ(drawing.OutlinePointCount(), 6u);
  EXPECT_EQ(drawing.TrackPointCount(), 5u);
}

TEST(CorridorDrawing, caption_names_width_end_shape_and_points) {
  struct Case {
    // Width, end shape, extended, merged. A flag adds its word to the caption only when true, and
    // 40 is written without decimals while 12.5 keeps its own.
    geo::CorridorChoices choices;
    const char* caption;
  };
  const Case cases[] = {
      {{40, geo::EndShape::Round, false, false}, "40 m, round ends \u00B7 2 track points \u00B7 3 outline points"},
      {{12.5, geo::EndShape::Flat, true, false},
       "12.5 m, flat ends, extended \u00B7 2 track points \u00B7 3 outline points"},
      {{100, geo::EndShape::Pointed, true, true},
       "100 m, pointed ends, extended, merged \u00B7 2 track points \u00B7 3 outline points"},
      {{0, geo::EndShape::None, false, false}, "0 m, no end shape \u00B7 2 track points \u00B7 3 outline points"},
  };
  const geo::Track track = TrackOf({{1, 1, 0}, {1, 1.001, 0}});
  const geo::tEarthShape outline{{1, 1, 0}, {1.001, 1, 0}, {1, 1.001, 0}};
  for (const Case& c : cases) {
    const geo::Corridor corridor = CorridorOf(outline, c.choices);
    EXPECT_EQ(picture::CorridorDrawing(track, &corridor).Caption(), c.caption);
  }
  // With a null corridor the caption drops the width, the end shape and the outline count.
  EXPECT_EQ(picture::CorridorDrawing(track, nullptr).Caption(), "2 track points") << "the track alone";
}

// Every number in a scene is finite, so any front end can paint it.
void ExpectFinite(const picture::CorridorScene& scene) {
  // The list holds pointers, so the two path lists are walked without being copied.
  for (const auto* paths : {&scene.corridorRings, &scene.trackSegments})
    for (const picture::ViewPath& path : *paths)
      for (const picture::ViewPoint& p : path) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  EXPECT_TRUE(std::isfinite(scene.scaleBar.to.x));
  // The bar must have a length even when the drawing has no extent to derive a scale from.
  EXPECT_GT(scene.scaleBar.to.x, scene.scaleBar.from.x);
  EXPECT_FALSE(scene.scaleBar.label.empty());
}

TEST(CorridorDrawing, no_points_or_one_point_give_a_sound_scene) {
  const geo::tEarthShape one{{45, 7, 0}};
  const geo::tEarthShape none;
  // The four pairs are all combinations of no point and one point for track and outline.
  for (const auto& [track, outline] :
       {std::pair{none, none}, std::pair{one, none}, std::pair{one, one}, std::pair{none, one}}) {
    const geo::Corridor corridor = CorridorOf(outline);
    const picture::CorridorDrawing drawing(TrackOf(track), &corridor);
    for (const picture::PathDetail detail : {picture::PathDetail::Full, picture::PathDetail::Screen}) {
      const picture::CorridorScene scene =
          picture::SceneFor(drawing, picture::FittedView(drawing, {640, 480}, picture::PictureLook{}), detail);
      ExpectFinite(scene);
      // A single track point is enough for a start mark; only an empty track has none.
      EXPECT_EQ(scene.start.has_value(), !track.empty());
      if (!outline.empty()) {
        ASSERT_EQ(scene.corridorRings.size(), 1u);
        // 320 is half the 640 pixel width of the view.
        EXPECT_NEAR(scene.corridorRings[0][0].x, 320, 1e-6) << "a lone point is in the middle";
      }
    }
  }
}

}  // namespace
}  // namespace brellum
