#include "geo/corridor_guard.h"

#include <boost/geometry/algorithms/area.hpp>
#include <boost/geometry/algorithms/correct.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "geo/ellipsoid.h"
#include "geo/geodesic.h"

namespace brellum {
namespace {

namespace bg = boost::geometry;

constexpr double kWidth = 25;

// A track of one edge, 200 m east, and the band around it with its corners `width`
// metres to either side of its two points (flat ends), and `beyond` metres past its
// end at ends pushed out.
struct Band {
  geo::tEarthShape track;
  geo::TrackSegments segments;
  geo::GnomonicFrame frame;
  geo::FrameMultiPolygon corridor;

  Band(double width, double beyond)
      : track{{45.0L, 7.0L, 0}, geo::ReachOnWgs84({45.0L, 7.0L, 0}, 90, 200)},
        segments{{{&track[0], &track[1]}, 0}},
        frame(geo::GnomonicFrame::AboutPoints(segments[0].points)) {
    const double east = geo::SolveLineOnWgs84(track[0], track[1]).Fwd,
                 west = geo::SolveLineOnWgs84(track[1], track[0]).Fwd;
    const geo::tGeoPoint start = geo::ReachOnWgs84(track[0], west, beyond),
                         end = geo::ReachOnWgs84(track[1], east, beyond);
    geo::FramePolygon band;
    for (const auto& [from, bearing] :
         {std::pair{start, geo::BearingSum(east, 90)}, std::pair{end, geo::BearingSum(east, 90)},
          std::pair{end, geo::BearingSum(east, -90)}, std::pair{start, geo::BearingSum(east, -90)}})
      Corner(band, geo::ReachOnWgs84(from, bearing, width));
    bg::correct(band);
    corridor.push_back(band);
  }

  void Corner(geo::FramePolygon& polygon, const geo::tGeoPoint& p) const {
    polygon.outer().push_back(frame.Forward(p.Lat, p.Lon));
  }

  double Area() const { return bg::area(corridor); }

  // Raises what the guard raises, or returns "" when the band passes.
  std::string Guard(bool bufferEnds, geo::PieceAreas pieces) const {
    try {
      geo::GuardMergedCorridor(
          corridor, [&](const geo::FramePoint& p) { return frame.Reverse(p); }, segments, frame,
          {kWidth, geo::EndShape::Round, bufferEnds, true}, pieces, 2);
      return "";
    } catch (const geo::MergedCorridorError& e) {
      return e.what();
    }
  }
};

TEST(MergedCorridorGuard, passes_a_sound_corridor_and_names_what_is_wrong_with_a_faulty_one) {
  const struct Case {
    const char* what;
    double width;   // corners this far to the side
    double beyond;  // and this far past the ends
    bool bufferEnds;
    double areaFactor;  // the pieces' sum against the band's area
    const char* fault;  // a part of the message, or "" to pass
  } cases[] = {
      {"a sound band", kWidth, 0, false, 1, ""},
      {"corners 5 mm beyond the width", kWidth + 0.005, 0, false, 1, ""},
      {"corners 5 cm beyond the width", kWidth + 0.05, 0, false, 1, "lies farther than the width from the track"},
      {"ends pushed out", kWidth, kWidth, true, 1, ""},
      {"ends pushed out, where they are not", kWidth, kWidth, false, 1, "lies farther than the width"},
      {"ends pushed out twice as far", kWidth, 2 * kWidth, true, 1, "lies farther than the width"},
      {"ends pulled in 1 m", kWidth, -1, false, 1, "the track point at 45.000000, 7.000000 lies outside it"},
      {"more area than the pieces hold", kWidth, 0, false, 0.99, "its area"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Band band(c.width, c.beyond);
    const double area = band.Area();
    const std::string message = band.Guard(c.bufferEnds, {area * c.areaFactor / 2, area * c.areaFactor});
    if (*c.fault == 0)
      EXPECT_EQ(message, "");
    else
      EXPECT_NE(message.find(c.fault), std::string::npos) << message;
  }
}

TEST(MergedCorridorGuard, refuses_a_corridor_smaller_than_its_largest_piece) {
  const Band band(kWidth, 0);
  const std::string message = band.Guard(false, {band.Area() * 1.01, band.Area() * 2});
  EXPECT_NE(message.find("lies outside what its pieces allow"), std::string::npos) << message;
}

// An L-shaped part with a square hole, in frame metres, about a frame fixed by the band.
geo::FrameMultiPolygon LWithHole() {
  geo::FramePolygon l;
  l.outer() = {{0, 0}, {100, 0}, {100, 40}, {40, 40}, {40, 100}, {0, 100}, {0, 0}};
  l.inners().push_back({{10, 10}, {10, 25}, {25, 25}, {25, 10}, {10, 10}});
  return {l};
}

// Inside or outside by the point's nearest edge or corner, whichever ring it is on:
// the inside of a reflex corner, the notch beside it, a hole, an edge within rounding;
// as the track's first point, and after a point deep inside, whose place it may take
// over only where no edge comes near the way between them.
TEST(MergedCorridorGuard, finds_a_track_point_inside_or_outside_by_what_lies_nearest) {
  const struct Case {
    const char* what;
    geo::FramePoint at;
    bool inside;
  } cases[] = {
      {"inside, nearest a reflex corner", {38, 38}, true},
      {"in the notch, nearest that corner", {42, 42}, false},
      {"in the hole", {17, 17}, false},
      {"in the hole, nearest its corner", {11, 24}, false},
      {"inside, nearest a convex corner", {1, 1}, true},
      {"outside, nearest that corner", {-1, -1}, false},
      {"just outside an edge, within rounding", {50, -0.05}, true},
      {"far outside", {150, 150}, false},
  };
  const Band band(kWidth, 0);
  const geo::FrameMultiPolygon shape = LWithHole();
  for (const Case& c : cases)
    for (const bool first : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (first ? ", first" : ", after a point inside"));
      const geo::tGeoPoint point = band.frame.Reverse(c.at), deepInside = band.frame.Reverse({20, 60});
      geo::tEarthShape track = first ? geo::tEarthShape{point, deepInside} : geo::tEarthShape{deepInside, point};
      const geo::TrackSegments segments{{{&track[0], &track[1]}, 0}};
      std::string message;
      try {
        geo::GuardMergedCorridor(
            shape, [&](const geo::FramePoint& p) { return band.frame.Reverse(p); }, segments, band.frame,
            {kWidth, geo::EndShape::Round, false, true}, {1, 1e9}, 1);
      } catch (const geo::MergedCorridorError& e) {
        message = e.what();
      }
      EXPECT_EQ(message.find("lies outside it") == std::string::npos, c.inside) << message;
    }
}

}  // namespace
}  // namespace brellum
