#include "picture/map_positions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "picture/local_view.h"
#include "trackfile/fixed_text.h"

namespace brellum::picture {
namespace {

double SixDecimals(long double value) {
  std::string text;
  trackfile::AppendFixed(text, value, 6, 0);
  double rounded = 0;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return rounded;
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
  for (MapPosition& p : line) {
    // Exact in binary, so the six decimals stay as they were.
    p.lon = std::remainder(p.lon, 360.0);
    if (p.lon >= 180) p.lon -= 360;
  }
}

}  // namespace brellum::picture
