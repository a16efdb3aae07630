// The merged corridor held against constructions that share none of its code: GEOS
// buffers in an azimuthal equidistant projection (GeographicLib) for its area, and
// GeographicLib's geodesics for its distances and its crossing points. Native only.
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/Gnomonic.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "geo/geodesic.h"
#include "geo/gnomonic_frame.h"
#include "geo/merged_corridor.h"
#include "geo/merged_corridor_reference.h"
#include "gps_logs.h"
#include "support/grid_crossings.h"
#include "support/ring_crossings.h"

namespace brellum {
namespace {

using GeographicLib::Geodesic;
using testing::D;
using testing::Extended;
using testing::FarthestCorner;
using testing::Geos;
using testing::GeosBufferArea;
using testing::GridCrossings;
using testing::LocalView;
using testing::Merged;
using testing::PointsOutside;
using testing::ReadTrackPoints;
using testing::Ring;
using testing::RingArea;
using testing::RingsOf;
using testing::SegmentGrid;
using testing::Segments;
using testing::Wgs84;

const char* const kTracks[] = {"vezelay-short.plt", "bike-nyc.plt", "bike-power.plt", "dg100-logger.plt",
                               "mtk-multi.plt"};
const double kWidths[] = {25, 250};  // metres

// One case per track, so that the long ones spread over the test run's jobs.
class MergedCorridorOnRealTrack : public ::testing::TestWithParam<const char*> {};
using MergedCorridorOnTrackWithLoops = MergedCorridorOnRealTrack;

TEST_P(MergedCorridorOnTrackWithLoops, no_crossings_every_corner_at_the_width_every_track_point_inside) {
  const Geos geos;
  const char* const file = GetParam();
  {
    const geo::tEarthShape track = ReadTrackPoints(file);
    const LocalView view(track);
    const std::vector<geo::tEarthShape> segments = Segments(track);
    for (double width : kWidths)
      for (bool buffer : {false, true}) {
        const std::vector<geo::tEarthShape> reachOf = buffer ? Extended(segments, width) : segments;
        const SegmentGrid grid(reachOf, width + 1);
        for (std::int32_t shape : {geo::kFlat, geo::kRound, geo::kPointed}) {
          SCOPED_TRACE(::testing::Message() << file << " W " << width << " shape " << shape << " buffer " << buffer);
          const geo::tEarthShape merged = Merged(track, shape, width, buffer);
          const std::vector<Ring> rings = RingsOf(merged);
          EXPECT_EQ(GridCrossings(rings), 0u) << "crossings as the file holds the corridor";
          const double farthest = FarthestCorner(grid, rings);
          // An extended corner lies W along the end heading from the side point, which on
          // a long end edge is up to a centimetre more than W from the extended line.
          EXPECT_LE(farthest, width + (buffer ? 0.02 : 0.01)) << "metres from the track";
          EXPECT_EQ(PointsOutside(geos, view, rings, track), 0u);
        }
      }
  }
}

TEST_P(MergedCorridorOnRealTrack, area_agrees_with_a_geos_buffer) {
  const Geos geos;
  const char* const file = GetParam();
  {
    const geo::tEarthShape track = ReadTrackPoints(file);
    const LocalView view(track);
    for (double width : kWidths) {
      SCOPED_TRACE(::testing::Message() << file << " W " << width);
      const geo::tEarthShape merged = Merged(track, geo::kRound, width, false);
      const double ours = RingArea(view, RingsOf(merged));
      const double reference = GeosBufferArea(geos, view, Segments(track), width);
      EXPECT_NEAR(ours / reference, 1, 0.005) << ours << " m² against " << reference << " m²";
      std::printf("area %s W %g: %.6f of the GEOS buffer\n", file, width, ours / reference);
      std::fflush(stdout);
    }
  }
}

// A case's name: the track's file without its extension, in letters, digits and underscores.
std::string TrackCaseName(const ::testing::TestParamInfo<const char*>& info) {
  std::string name = info.param;
  name = name.substr(0, name.find('.'));
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Tracks, MergedCorridorOnRealTrack, ::testing::ValuesIn(kTracks), TrackCaseName);
INSTANTIATE_TEST_SUITE_P(Tracks, MergedCorridorOnTrackWithLoops,
                         ::testing::Values("vezelay-short.plt", "bike-nyc.plt", "mtk-multi.plt"), TrackCaseName);

// At 5 m, corners of this track's corridor lie a few centimetres from edges that rounding
// to the file's six decimals once made them cross.
TEST(MergedCorridorOnRealTracks, rings_do_not_cross_once_rounded_to_six_decimals) {
  for (const char* file : {"mtk-multi.plt", "bike-power.plt"}) {
    SCOPED_TRACE(file);
    const std::vector<Ring> rings = RingsOf(Merged(ReadTrackPoints(file), geo::kRound, 5, false));
    EXPECT_EQ(GridCrossings(rings), 0u);
  }
}

TEST(MergedCorridorOnRealTracks, a_loop_with_an_island_agrees_with_a_geos_buffer) {
  const Geos geos;
  geo::tEarthShape loop;
  const geo::tGeoPoint centre{45.8L, 6.9L, 0};
  for (int i = 0; i <= 150; ++i) loop.push_back(geo::ReachOnWgs84(centre, -360.0 * i / 150, 1500));
  const LocalView view(loop);
  const geo::tEarthShape merged = Merged(loop, geo::kRound, 250, false);
  const std::vector<Ring> rings = RingsOf(merged);
  ASSERT_EQ(rings.size(), 1u);
  const double ours = RingArea(view, rings);
  const double reference = GeosBufferArea(geos, view, {loop}, 250);
  EXPECT_NEAR(ours / reference, 1, 0.005) << ours << " m² against " << reference << " m²";
  EXPECT_LT(ours, 0.9 * M_PI * 1750 * 1750);  // the island is left out
}

TEST(MergedCorridorOnRealTracks, several_recordings_give_a_ring_each_and_no_edge_joins_them) {
  const geo::tEarthShape track = ReadTrackPoints("mtk-multi.plt");
  const std::vector<geo::tEarthShape> segments = Segments(track);
  double longestSegment = 0;
  for (const auto& s : segments)
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
      double s12;
      Wgs84().Inverse(D(s[i].Lat), D(s[i].Lon), D(s[i + 1].Lat), D(s[i + 1].Lon), s12);
      longestSegment = std::max(longestSegment, s12);
    }
  for (double width : kWidths) {
    SCOPED_TRACE(width);
    const std::vector<Ring> rings = RingsOf(Merged(track, geo::kRound, width, false));
    EXPECT_GE(rings.size(), 1u);
    EXPECT_LE(rings.size(), segments.size());
    double longestEdge = 0;
    for (const Ring& ring : rings)
      for (std::size_t i = 0; i < ring.size(); ++i) {
        const geo::tGeoPoint &a = ring[i], &b = ring[(i + 1) % ring.size()];
        double s12;
        Wgs84().Inverse(D(a.Lat), D(a.Lon), D(b.Lat), D(b.Lon), s12);
        longestEdge = std::max(longestEdge, s12);
      }
    EXPECT_LE(longestEdge, longestSegment + 2 * width) << "metres";
  }
}

// A receiver at rest for 20,000 fixes over a 20 m square: the corridor holds every fix,
// no corner lies beyond W + 1 cm, and its area is GEOS's, though most of the edges'
// pieces are left out as lying inside what the union already covers. At widths beyond
// the cloud's, the pieces' arcs lie nearly along each other, where every way of
// Boost.Geometry's to some of their unions comes out wrong.
class MergedCorridorAtRest : public ::testing::TestWithParam<double> {};

TEST_P(MergedCorridorAtRest, agrees_with_a_geos_buffer) {
  const double kWidth = GetParam();
  const Geos geos;
  const geo::tEarthShape track = bench::RestingReceiver(20'000);
  const LocalView view(track);
  const std::vector<Ring> rings = RingsOf(Merged(track, geo::kRound, kWidth, false));
  EXPECT_EQ(GridCrossings(rings), 0u) << "crossings as the file holds the corridor";
  EXPECT_EQ(PointsOutside(geos, view, rings, track), 0u);

  std::vector<std::pair<double, double>> fixes;
  for (const geo::tGeoPoint& p : track) fixes.push_back(view(p));
  double farthest = 0;
  for (const Ring& ring : rings)
    for (const geo::tGeoPoint& corner : ring) {
      const auto [x, y] = view(corner);
      double nearest = 1e300;
      for (std::size_t i = 0; i + 1 < fixes.size(); ++i) {
        const auto [ax, ay] = fixes[i];
        const auto [bx, by] = fixes[i + 1];
        const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
        const double t = length2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / length2, 0.0, 1.0) : 0;
        nearest = std::min(nearest, std::hypot(x - ax - t * dx, y - ay - t * dy));
      }
      farthest = std::max(farthest, nearest);
    }
  EXPECT_LE(farthest, kWidth + 0.01) << "metres from the track";

  const double ours = RingArea(view, rings);
  const double reference = GeosBufferArea(geos, view, {track}, kWidth);
  EXPECT_NEAR(ours / reference, 1, 0.005) << ours << " m² against " << reference << " m²";
  std::printf("area of the receiver at rest at %g m: %.6f of the GEOS buffer\n", kWidth, ours / reference);
}

INSTANTIATE_TEST_SUITE_P(Widths, MergedCorridorAtRest, ::testing::Values(1, 25, 200),
                         [](const ::testing::TestParamInfo<double>& info) {
                           return "width_" + std::to_string(static_cast<int>(info.param)) + "_m";
                         });

// Where the union finds two edges crossing, the crossing is that of the great-circle
// arcs through the frame. Against the crossing of the geodesics, found by GeographicLib
// (iterating gnomonic projections about the estimate, on the ellipsoid):
TEST(MergedCorridorCrossings, lie_within_a_tenth_of_a_millimetre_of_the_geodesic_crossing_for_edges_up_to_1_km) {
  const GeographicLib::Gnomonic gnomonic(Wgs84());
  const double lengths[] = {10, 100, 1000, 10000, 100000};  // metres
  for (double length : lengths) {
    double worst = 0;
    for (double lat : {0.0, 30.0, 60.0, 80.0, 89.0})
      for (double lon : {7.0, 179.999})
        for (const auto& [az1, az2] : {std::pair{30.0, 120.0}, std::pair{10.0, 25.0}, std::pair{170.0, 260.0}}) {
          auto ends = [&](double az) {
            double lat1, lon1, lat2, lon2;
            Wgs84().Direct(lat, lon, az + 180, length / 2, lat1, lon1);
            Wgs84().Direct(lat, lon, az, length / 2, lat2, lon2);
            return std::pair{geo::tGeoPoint{lat1, lon1, 0}, geo::tGeoPoint{lat2, lon2, 0}};
          };
          const auto [a, b] = ends(az1);
          const auto [c, d] = ends(az2);
          const geo::GnomonicFrame frame = geo::GnomonicFrame::AboutPoints({&a, &b, &c, &d});
          const geo::FramePoint pa = frame.Forward(a.Lat, a.Lon), pb = frame.Forward(b.Lat, b.Lon),
                                pc = frame.Forward(c.Lat, c.Lon), pd = frame.Forward(d.Lat, d.Lon);
          const double denominator = (pb.x - pa.x) * (pd.y - pc.y) - (pb.y - pa.y) * (pd.x - pc.x);
          const double t = ((pc.x - pa.x) * (pd.y - pc.y) - (pc.y - pa.y) * (pd.x - pc.x)) / denominator;
          const geo::tGeoPoint found =
              frame.Reverse({pa.x + t * (pb.x - pa.x), pa.y + t * (pb.y - pa.y), geo::kNoSource});
          double s12;
          Wgs84().Inverse(lat, lon, D(found.Lat), D(found.Lon), s12);
          worst = std::max(worst, s12);
        }
    std::printf("crossing of edges of %g m: at most %.3g m from the geodesic crossing\n", length, worst);
    std::fflush(stdout);
    if (length <= 1000) {
      EXPECT_LT(worst, 0.0001) << "metres, edges of " << length << " m";
    }
  }
}

}  // namespace
}  // namespace brellum
