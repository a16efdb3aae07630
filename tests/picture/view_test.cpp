// The local view: where track points land, the scale bar's length, fitting, zooming and
// panning. Geodesic distances come from our Vincenty solutions (held against
// GeographicLib to well under a millimetre by the geodesy suite).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geo/geodesic.h"
#include "picture/corridor_drawing.h"
#include "picture/corridor_scene.h"
#include "picture/scale_bar.h"
#include "support/flat_corridor.h"

namespace brellum {
namespace {

using testing::CorridorOf;
using testing::TrackOf;

constexpr double kPi = 3.141592653589793;

struct MappingCase {
  std::string name;
  double lat, lon;  // the point the track's points surround (degrees)
  double distance;  // of those points from it (metres)
};

const std::vector<MappingCase> kMappingCases = {
    {"Amsterdam", 52.37, 4.90, 3000},
    {"the equator at the prime meridian", 0, 0, 3000},
    {"across the 180 degree meridian (Fiji)", -16.8, 180, 3000},
    {"across the 180 degree meridian, given as -180", 65.5, -180, 3000},
    {"near 80 degrees north (Svalbard)", 79.9, 16.0, 2000},
    {"near 80 degrees south", -79.5, -150.0, 2000},
};

// The track: the centre, then a point at each of eight bearings from it.
geo::tEarthShape StarTrack(const MappingCase& c) {
  geo::tEarthShape track{{c.lat, c.lon, 0}};
  for (int bearing = 0; bearing < 360; bearing += 45) track.push_back(geo::ReachOnWgs84(track[0], bearing, c.distance));
  return track;
}

TEST(LocalView, points_land_at_their_distance_and_bearing_from_the_centre_north_up) {
  for (const MappingCase& c : kMappingCases) {
    SCOPED_TRACE(c.name);
    const geo::tEarthShape track = StarTrack(c);
    const picture::CorridorDrawing drawing(TrackOf(track), nullptr);
    const picture::LocalProjection& projection = drawing.Projection();
    const picture::PlanePoint centre = projection.ToPlane(track[0]);
    for (std::size_t i = 1; i < track.size(); ++i) {
      const double bearing = (static_cast<double>(i) - 1) * 45 * kPi / 180;
      const picture::PlanePoint p = projection.ToPlane(track[i]);
      // Lengths are true within 1 % this close to the centre (metres).
      EXPECT_NEAR(p.x - centre.x, c.distance * std::sin(bearing), 0.01 * c.distance) << "bearing " << (i - 1) * 45;
      EXPECT_NEAR(p.y - centre.y, c.distance * std::cos(bearing), 0.01 * c.distance) << "bearing " << (i - 1) * 45;
    }
    // The view puts north up and east to the right, everything within the margin.
    const picture::PictureLook look;
    const picture::ViewSize size{800, 600};
    const picture::ViewTransform view = picture::FittedView(drawing, size, look);
    const picture::ViewPoint middle = view.ToView(centre);
    const picture::ViewPoint north = view.ToView(projection.ToPlane(track[1]));
    const picture::ViewPoint east = view.ToView(projection.ToPlane(track[3]));
    EXPECT_NEAR(north.x, middle.x, 0.01 * (middle.y - north.y));
    EXPECT_LT(north.y, middle.y);
    EXPECT_GT(east.x, middle.x);
    EXPECT_NEAR(east.y, middle.y, 0.01 * (east.x - middle.x));
    for (const geo::tGeoPoint& point : track) {
      const picture::ViewPoint v = view.ToView(projection.ToPlane(point));
      EXPECT_GE(v.x, look.margin - 1e-6);
      EXPECT_LE(v.x, size.width - look.margin + 1e-6);
      EXPECT_GE(v.y, look.margin - 1e-6);
      EXPECT_LE(v.y, size.height - look.margin + 1e-6);
    }
  }
}

TEST(LocalView, a_corridor_across_the_180_degree_meridian_stays_kilometres_wide) {
  // Outline longitudes a little beyond 180, as corridor files there hold, sit beside
  // the track's points just west of -180.
  const geo::tEarthShape track{{-16.80, 179.99, 0}, {-16.80, -179.99, 0}};
  const geo::tEarthShape outline{{-16.81, 179.98, 0}, {-16.81, 180.02, 0}, {-16.79, 180.02, 0}, {-16.79, 179.98, 0}};
  const geo::Corridor corridor = CorridorOf(outline);
  const picture::CorridorDrawing drawing(TrackOf(track), &corridor);
  const picture::PlaneBox& box = drawing.Bounds();
  EXPECT_LT(box.maxX - box.minX, 5000) << "metres";
  EXPECT_GT(box.maxX - box.minX, 4000) << "metres";
  const picture::PlanePoint west = drawing.Projection().ToPlane(track[0]),
                            east = drawing.Projection().ToPlane(track[1]);
  EXPECT_NEAR(east.x - west.x, 2 * 0.01 * 111320 * std::cos(16.8 * kPi / 180), 30) << "metres";
}

TEST(LocalView, a_circle_round_a_pole_is_drawn_round_at_its_size) {
  // 11 km from the pole, every 10° of longitude, round the north pole and the south.
  for (const double lat : {89.9, -89.9}) {
    SCOPED_TRACE(lat);
    geo::tEarthShape track;
    for (int lon = -180; lon <= 180; lon += 10) track.push_back({lat, static_cast<double>(lon), 0});
    const picture::CorridorDrawing drawing(TrackOf(track), nullptr);
    const picture::PlaneBox& box = drawing.Bounds();
    const geo::tGeoPoint pole{lat > 0 ? 90.0 : -90.0, 0.0, 0};
    const double radius = geo::SolveLineOnWgs84(pole, track[0]).Length;
    EXPECT_NEAR(box.maxX - box.minX, 2 * radius, 0.01 * radius) << "metres east to west";
    EXPECT_NEAR(box.maxY - box.minY, 2 * radius, 0.01 * radius) << "metres south to north";
    const picture::PlanePoint centre = drawing.Projection().ToPlane(pole);
    for (const geo::tGeoPoint& p : track) {
      const picture::PlanePoint q = drawing.Projection().ToPlane(p);
      EXPECT_NEAR(std::hypot(q.x - centre.x, q.y - centre.y), radius, 0.01 * radius) << p.Lon;
    }
  }
}

TEST(ScaleBar, round_lengths_that_fit) {
  struct Case {
    double scale, longest;  // view units per metre, view units
    double metres;
    std::string label;
  };
  const std::vector<Case> cases = {
      {1, 300, 200, "200 m"},    {0.01, 300, 20000, "20 km"},    {0.1, 250, 2000, "2 km"},
      {1, 1000, 1000, "1 km"},   {1, 99.9, 50, "50 m"},          {100, 300, 2, "2 m"},
      {1000, 300, 0.2, "0.2 m"}, {0.001, 600, 500000, "500 km"}, {5000, 300, 0.05, "0.05 m"},
  };
  for (const Case& c : cases) {
    const picture::ScaleLength length = picture::RoundScaleLength(c.scale, c.longest);
    EXPECT_EQ(length.metres, c.metres) << c.scale << " " << c.longest;
    EXPECT_EQ(length.label, c.label) << c.scale << " " << c.longest;
  }
  // Over a sweep of scales the bar is never longer than allowed nor under 40 % of it.
  for (double scale = 1e-6; scale < 1e3; scale *= 1.37) {
    const picture::ScaleLength length = picture::RoundScaleLength(scale, 300);
    EXPECT_LE(length.metres * scale, 300 * (1 + 1e-12)) << scale;
    EXPECT_GE(length.metres * scale, 300 * 0.4) << scale;
  }
}

// The distance in the view (view units) between the view's centre of true scale and the
// point `metres` along the ground from it at `bearing` (degrees).
double ViewLengthOfGround(const picture::CorridorDrawing& drawing, const picture::ViewTransform& view, double bearing,
                          double metres) {
  const picture::LocalProjection& projection = drawing.Projection();
  const geo::tGeoPoint centre{projection.CentreLat(), projection.CentreLon(), 0};
  const picture::ViewPoint a = view.ToView(projection.ToPlane(centre));
  const picture::ViewPoint b = view.ToView(projection.ToPlane(geo::ReachOnWgs84(centre, bearing, metres)));
  return std::hypot(b.x - a.x, b.y - a.y);
}

TEST(ScaleBar, its_length_on_the_ground_is_its_label_within_one_percent) {
  for (const MappingCase& c : kMappingCases) {
    const picture::CorridorDrawing drawing(TrackOf(StarTrack(c)), nullptr);
    for (const double zoom : {1.0, 0.02, 30.0}) {
      SCOPED_TRACE(c.name + ", zoom " + std::to_string(zoom));
      picture::ViewTransform view = picture::FittedView(drawing, {1200, 800}, picture::PictureLook{});
      view.ZoomAbout(view.ToView({0, 0}), zoom);
      const picture::ScaleBar bar = picture::SceneFor(drawing, view, picture::PathDetail::Screen).scaleBar;
      const double length = bar.to.x - bar.from.x;  // view units
      EXPECT_EQ(bar.from.y, bar.to.y);
      // The bar's length on the ground, laid east and north from the view's centre of
      // true scale, spans the bar in the view.
      for (const double bearing : {90.0, 0.0})
        EXPECT_NEAR(ViewLengthOfGround(drawing, view, bearing, bar.metres), length, 0.01 * length) << bearing;
    }
  }
}

TEST(ViewTransform, fit_shows_the_whole_box_within_the_margin_and_fills_one_side) {
  picture::PlaneBox box;
  box.Add({-500, 200});
  box.Add({1500, 700});
  picture::ViewTransform view;
  view.Fit(box, {1000, 600}, 50);
  const picture::ViewPoint lowLeft = view.ToView({box.minX, box.minY}), highRight = view.ToView({box.maxX, box.maxY});
  EXPECT_NEAR(lowLeft.x, 50, 1e-9);
  EXPECT_NEAR(highRight.x, 950, 1e-9);
  EXPECT_NEAR((lowLeft.y + highRight.y) / 2, 300, 1e-9);
  EXPECT_GT(lowLeft.y, highRight.y) << "north up";
  // A single point is shown as if 100 metres across.
  picture::PlaneBox point;
  point.Add({10, 10});
  view.Fit(point, {1000, 600}, 50);
  EXPECT_NEAR(view.Scale(), 500.0 / 100, 1e-12);
  EXPECT_NEAR(view.ToView({10, 10}).x, 500, 1e-9);
  view.Fit(picture::PlaneBox{}, {1000, 600}, 50);
  EXPECT_TRUE(std::isfinite(view.Scale()));
}

TEST(ViewTransform, zoom_keeps_the_point_under_the_anchor_and_pan_moves_by_view_units) {
  picture::ViewTransform view;
  picture::PlaneBox box;
  box.Add({0, 0});
  box.Add({4000, 3000});
  view.Fit(box, {800, 600}, 20);
  const picture::ViewPoint anchor{123, 456};
  const picture::PlanePoint under = view.ToPlane(anchor);
  const double scale = view.Scale();
  view.ZoomAbout(anchor, 2.5);
  EXPECT_NEAR(view.Scale(), 2.5 * scale, 1e-12);
  EXPECT_NEAR(view.ToView(under).x, anchor.x, 1e-9);
  EXPECT_NEAR(view.ToView(under).y, anchor.y, 1e-9);
  const picture::ViewPoint before = view.ToView({1000, 1000});
  view.Pan(30, -20);
  EXPECT_NEAR(view.ToView({1000, 1000}).x, before.x + 30, 1e-9);
  EXPECT_NEAR(view.ToView({1000, 1000}).y, before.y - 20, 1e-9);
  // Resizing keeps the plane point at the view's centre there.
  const picture::PlanePoint middle = view.ToPlane({400, 300});
  view.Resize({1000, 200});
  EXPECT_NEAR(view.ToView(middle).x, 500, 1e-9);
  EXPECT_NEAR(view.ToView(middle).y, 100, 1e-9);
  // Zooming stops at its limits.
  view.ZoomAbout(anchor, 1e30);
  EXPECT_EQ(view.Scale(), picture::ViewTransform::kMaxScale);
  view.ZoomAbout(anchor, 1e-60);
  EXPECT_EQ(view.Scale(), picture::ViewTransform::kMinScale);
}

}  // namespace
}  // namespace brellum
