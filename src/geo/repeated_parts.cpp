#include "geo/repeated_parts.h"

#include <algorithm>
#include <array>

namespace brellum::geo {
namespace {

using PointRef = const tGeoPoint*;

bool Before(PointRef a, PointRef b) {
  const long double latA = a->Lat, latB = b->Lat;
  if (latA != latB) return latA < latB;
  return static_cast<long double>(a->Lon) < static_cast<long double>(b->Lon);
}

bool Same(PointRef a, PointRef b) { return a->Lat == b->Lat && a->Lon == b->Lon; }

// A part named by the points that make it (in an order that does not depend on the
// way the track walks it), and where the track draws it: segment and edge, or for a
// cap, segment and 0 at its start, 1 at its end.
template <std::size_t N>
struct Part {
  std::array<PointRef, N> points;
  std::size_t segment;
  std::size_t place;
};

// Calls `repeated` for every part whose points an earlier part has too.
template <std::size_t N, typename Repeated>
void FindRepeats(std::vector<Part<N>>& parts, Repeated repeated) {
  const auto keyBefore = [](const Part<N>& a, const Part<N>& b) {
    return std::lexicographical_compare(a.points.begin(), a.points.end(), b.points.begin(), b.points.end(), Before);
  };
  const auto trackBefore = [](const Part<N>& a, const Part<N>& b) {
    return a.segment != b.segment ? a.segment < b.segment : a.place < b.place;
  };
  std::sort(parts.begin(), parts.end(), [&](const Part<N>& a, const Part<N>& b) {
    return keyBefore(a, b) || (!keyBefore(b, a) && trackBefore(a, b));
  });
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (std::equal(parts[i].points.begin(), parts[i].points.end(), parts[i - 1].points.begin(), Same))
      repeated(parts[i]);
}

std::array<PointRef, 2> Unordered(PointRef a, PointRef b) { return Before(b, a) ? std::array{b, a} : std::array{a, b}; }

void MarkBands(const TrackSegments& segments, std::vector<DrawnBefore>& drawn) {
  std::vector<Part<2>> bands;
  for (std::size_t s = 0; s < segments.size(); ++s)
    for (std::size_t e = 0; e + 1 < segments[s].points.size(); ++e)
      bands.push_back({Unordered(segments[s].points[e], segments[s].points[e + 1]), s, e});
  FindRepeats(bands, [&](const Part<2>& band) { drawn[band.segment].bands[band.place] = true; });
}

// A bend walked back is the same bend: its middle point, then its two others.
void MarkBends(const TrackSegments& segments, std::vector<DrawnBefore>& drawn) {
  std::vector<Part<3>> bends;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    const auto& points = segments[s].points;
    for (std::size_t e = 0; e + 2 < points.size(); ++e) {
      const auto [a, b] = Unordered(points[e], points[e + 2]);
      bends.push_back({{points[e + 1], a, b}, s, e});
    }
  }
  FindRepeats(bends, [&](const Part<3>& bend) { drawn[bend.segment].bends[bend.place] = true; });
}

// A cap is named by its end point, then the point next to it.
void MarkCaps(const TrackSegments& segments, std::vector<DrawnBefore>& drawn) {
  std::vector<Part<2>> caps;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    const auto& points = segments[s].points;
    caps.push_back({{points[0], points[1]}, s, 0});
    caps.push_back({{points.back(), points[points.size() - 2]}, s, 1});
  }
  FindRepeats(caps, [&](const Part<2>& cap) {
    (cap.place == 0 ? drawn[cap.segment].startCap : drawn[cap.segment].endCap) = true;
  });
}

}  // namespace

std::vector<DrawnBefore> RepeatedParts(const TrackSegments& segments) {
  std::vector<DrawnBefore> drawn(segments.size());
  for (std::size_t s = 0; s < segments.size(); ++s) {
    drawn[s].bands.assign(segments[s].points.size() - 1, false);
    drawn[s].bends.assign(segments[s].points.size() - 1, false);
  }
  MarkBands(segments, drawn);
  MarkBends(segments, drawn);
  MarkCaps(segments, drawn);
  return drawn;
}

}  // namespace brellum::geo
