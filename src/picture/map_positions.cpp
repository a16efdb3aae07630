#include "picture/map_positions.h"

#include <boost/geometry/algorithms/intersection.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/multi_polygon.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "geo/six_decimals.h"
#include "picture/local_view.h"

namespace brellum::picture {
namespace {

namespace bg = boost::geometry;

// Longitude (x) and latitude (y) in degrees, longitudes continuous across the 180°
// meridian; polygons counterclockwise and closed, as MapLine rings are.
using DegreePoint = bg::model::d2::point_xy<double>;
using DegreePolygon = bg::model::polygon<DegreePoint, false, true>;
using DegreePolygons = bg::model::multi_polygon<DegreePolygon>;
using DegreeBox = bg::model::box<DegreePoint>;

// The value as the .plt file's six decimals read back: the double nearest the rounded
// decimal, with the file's minus sign on a zero.
double SixDecimals(long double value) {
  const std::int64_t millionths = geo::InMillionths(value);
  return millionths == 0 ? std::copysign(0.0, static_cast<double>(value)) : static_cast<double>(millionths) / 1e6;
}

// Twice the ring's area in square degrees, positive when it runs counterclockwise;
// longitudes are taken about the first one's, so a ring across 180° is measured whole.
double SignedArea(const MapLine& ring) {
  double area = 0;
  for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
    const double x0 = LongitudeOffset(ring[i].lon, ring[0].lon), x1 = LongitudeOffset(ring[i + 1].lon, ring[0].lon);
    area += x0 * ring[i + 1].lat - x1 * ring[i].lat;
  }
  return area;
}

// The longitude folded into -180…180, 180 itself becoming -180; exact in binary.
double Folded(double lon) {
  lon = std::remainder(lon, 360.0);
  return lon >= 180 ? lon - 360 : lon;
}

// The whole turns east of −180…180 that a longitude lies (0 within it, 180 excluded).
int Turn(double lon) { return static_cast<int>(std::floor((lon + 180) / 360)); }

// Turns each longitude by whole turns to lie within 180° of the one before it, the
// first within 180° of `previousLon`, so that each edge goes the short way round.
void ContinueLongitudes(MapLine& line, double previousLon) {
  for (MapPosition& p : line) {
    while (p.lon - previousLon > 180) p.lon -= 360;
    while (p.lon - previousLon < -180) p.lon += 360;
    previousLon = p.lon;
  }
}

// The line moved `turns` whole turns west and its positions rounded again to six
// decimals, which the turn (and a cut) leaves a few ulps away.
void MoveAndRound(MapLine& line, int turns) {
  for (MapPosition& p : line) p = {SixDecimals(p.lon - 360.0 * turns), SixDecimals(p.lat)};
}

// Makes a closed ring continuous from its start in −180…180; raises PoleRingError for
// one that ends a turn away from where it starts.
void ContinueRing(MapLine& ring, double startLon) {
  ContinueLongitudes(ring, startLon);
  if (std::fabs(ring.back().lon - ring.front().lon) > 180)
    throw PoleRingError("The corridor goes round a pole, where no polygon of longitudes and latitudes can hold it");
}

std::pair<double, double> LongitudeRange(const MapLine& ring) {
  const auto [west, east] =
      std::minmax_element(ring.begin(), ring.end(), [](MapPosition a, MapPosition b) { return a.lon < b.lon; });
  return {west->lon, east->lon};
}

DegreePolygon AsDegreePolygon(const MapPolygon& polygon) {
  DegreePolygon out;
  out.inners().resize(polygon.size() - 1);
  for (std::size_t r = 0; r < polygon.size(); ++r) {
    DegreePolygon::ring_type& ring = r == 0 ? out.outer() : out.inners()[r - 1];
    for (const MapPosition& p : polygon[r]) ring.push_back({p.lon, p.lat});
  }
  return out;
}

MapPolygon AsMapPolygon(const DegreePolygon& polygon, int turns) {
  MapPolygon out;
  const auto add = [&](const DegreePolygon::ring_type& ring) {
    MapLine& line = out.emplace_back();
    for (const DegreePoint& p : ring) line.push_back({p.x(), p.y()});
    MoveAndRound(line, turns);
  };
  add(polygon.outer());
  for (const DegreePolygon::ring_type& hole : polygon.inners()) add(hole);
  return out;
}

// Whether the ring, rid of positions that repeat the one before (corners closer than
// the rounding), still encloses an area: a sliver hole of a few centimetres can round
// to a line, which no polygon may hold. A repeated position itself is harmless.
bool HoldsArea(MapLine ring) {
  ring.erase(std::unique(ring.begin(), ring.end()), ring.end());
  return ring.size() >= 4 && SignedArea(ring) != 0;
}

// The polygon (its rings closed and turned) as pieces within −180…180: itself, moved
// by whole turns, where it lies within one turn, else its intersections with each turn
// it reaches, each moved there.
std::vector<MapPolygon> CutPolygon(MapPolygon polygon) {
  MapLine& outer = polygon.front();
  ContinueRing(outer, Folded(outer.front().lon));
  const auto [west, east] = LongitudeRange(outer);
  for (std::size_t r = 1; r < polygon.size(); ++r) {
    // A hole lies within its outer ring's longitudes, a turn of which holds its start.
    MapLine& hole = polygon[r];
    const double turns = std::floor((hole.front().lon - west) / 360);
    ContinueRing(hole, hole.front().lon - 360 * turns);
  }
  const int firstTurn = Turn(west), lastTurn = static_cast<int>(std::ceil((east - 180) / 360));
  if (firstTurn >= lastTurn) {
    for (MapLine& ring : polygon) MoveAndRound(ring, firstTurn);
    return {std::move(polygon)};
  }
  const DegreePolygon whole = AsDegreePolygon(polygon);
  std::vector<MapPolygon> pieces;
  for (int turn = firstTurn; turn <= lastTurn; ++turn) {
    // Latitudes reach ±90 at most; the box reaches beyond, so that it cuts nothing there.
    const DegreeBox box({-180 + 360.0 * turn, -91}, {180 + 360.0 * turn, 91});
    DegreePolygons inside;
    bg::intersection(whole, box, inside);
    for (const DegreePolygon& piece : inside) pieces.push_back(AsMapPolygon(piece, turn));
  }
  return pieces;
}

}  // namespace

MapLine MapPositions(std::span<const geo::tGeoPoint> points) {
  MapLine out;
  out.reserve(points.size() + 1);
  for (const geo::tGeoPoint& p : points) out.push_back({SixDecimals(p.Lon), SixDecimals(p.Lat)});
  return out;
}

std::optional<MapLine> ClosedRing(std::span<const geo::tGeoPoint> points) {
  if (points.size() < 3) return std::nullopt;
  MapLine ring = MapPositions(points);
  if (ring.front() != ring.back()) ring.push_back(ring.front());
  if (ring.size() < 4) return std::nullopt;
  return ring;
}

void Orient(MapLine& ring, bool counterclockwise) {
  if ((SignedArea(ring) > 0) != counterclockwise) std::reverse(ring.begin() + 1, ring.end() - 1);
}

std::vector<MapLine> PartRings(const geo::CorridorPart& part) {
  std::vector<MapLine> rings;
  std::optional<MapLine> outer = ClosedRing(part.Outer);
  if (!outer) return rings;
  Orient(*outer, true);
  rings.push_back(std::move(*outer));
  for (const geo::GeoRing& hole : part.Holes) {
    std::optional<MapLine> ring = ClosedRing(hole);
    if (!ring) continue;
    Orient(*ring, false);
    rings.push_back(std::move(*ring));
  }
  return rings;
}

std::vector<MapLine> TrackLines(const geo::Track& track) {
  std::vector<MapLine> lines;
  for (const auto segment : track.Segments())
    if (segment.size() >= 2) lines.push_back(MapPositions(segment));
  return lines;
}

void WrapLongitudes(MapLine& line) {
  for (MapPosition& p : line) p.lon = Folded(p.lon);
}

// A line that stays on one side of the 180° meridian, moved and rounded where it lies:
// an outline of millions of points is not copied point by point.
std::optional<std::vector<MapLine>> Uncut(MapLine& line) {
  const int turn = Turn(line.front().lon);
  if (!std::all_of(line.begin(), line.end(), [&](const MapPosition& p) { return Turn(p.lon) == turn; }))
    return std::nullopt;
  MoveAndRound(line, turn);
  if (std::all_of(line.begin(), line.end(), [&](MapPosition p) { return p == line.front(); }))
    return std::vector<MapLine>{};  // all one point: a line that goes nowhere
  std::vector<MapLine> whole;
  whole.push_back(std::move(line));
  return whole;
}

std::vector<MapLine> CutAtMeridian(MapLine line) {
  if (line.empty()) return {};
  ContinueLongitudes(line, Folded(line.front().lon));
  if (std::optional<std::vector<MapLine>> whole = Uncut(line)) return std::move(*whole);
  std::vector<MapLine> pieces(1);
  for (std::size_t i = 0; i < line.size(); ++i) {
    const MapPosition& p = line[i];
    const int turn = Turn(p.lon);
    if (i > 0 && turn != Turn(line[i - 1].lon)) {
      // Continuous, the edge spans less than 180°: it crosses a single meridian.
      const MapPosition& q = line[i - 1];
      const int before = Turn(q.lon);
      const double meridian = 180 + 360.0 * std::min(before, turn);
      const double lat = q.lat + (meridian - q.lon) / (p.lon - q.lon) * (p.lat - q.lat);
      pieces.back().push_back({meridian - 360.0 * before, lat});
      pieces.emplace_back().push_back({meridian - 360.0 * turn, lat});
    }
    pieces.back().push_back({p.lon - 360.0 * turn, p.lat});
  }
  for (MapLine& piece : pieces) MoveAndRound(piece, 0);
  // A point on the meridian itself leaves a piece that goes nowhere.
  std::erase_if(pieces, [](const MapLine& piece) {
    return std::all_of(piece.begin(), piece.end(), [&](MapPosition p) { return p == piece.front(); });
  });
  return pieces;
}

std::vector<MapPolygon> AreaPolygons(const geo::Corridor& corridor) {
  std::vector<MapPolygon> polygons;
  for (const geo::CorridorPart& part : corridor.Parts) {
    std::vector<MapLine> rings = PartRings(part);
    if (rings.empty() || !HoldsArea(rings.front())) continue;
    rings.erase(std::remove_if(rings.begin() + 1, rings.end(), [](const MapLine& hole) { return !HoldsArea(hole); }),
                rings.end());
    for (MapPolygon& piece : CutPolygon(std::move(rings))) polygons.push_back(std::move(piece));
  }
  return polygons;
}

std::optional<std::vector<MapPolygon>> CoveredAreaPolygons(const geo::Corridor& corridor,
                                                           const geo::Corridor* coveredArea) {
  const geo::Corridor* area = corridor.Choices.Merged ? &corridor : coveredArea;
  if (area == nullptr) return std::nullopt;
  return AreaPolygons(*area);
}

std::vector<MapLine> RingLines(const geo::Corridor& corridor) {
  std::vector<MapLine> lines;
  for (const geo::CorridorPart& part : corridor.Parts)
    for (MapLine& ring : PartRings(part))
      for (MapLine& piece : CutAtMeridian(std::move(ring))) lines.push_back(std::move(piece));
  return lines;
}

std::vector<MapLine> CutTrackLines(const geo::Track& track) {
  std::vector<MapLine> lines;
  for (MapLine& line : TrackLines(track))
    for (MapLine& piece : CutAtMeridian(std::move(line))) lines.push_back(std::move(piece));
  return lines;
}

}  // namespace brellum::picture
