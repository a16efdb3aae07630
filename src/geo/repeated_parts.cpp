#include "geo/repeated_parts.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <tuple>

namespace brellum::geo {
namespace {

// Each distinct point's number in the order of latitude, then longitude: equal points,
// compared by their exact coordinates, share one. Parts are then named by numbers,
// which sort far faster than the points' extended coordinates.
using PointId = std::uint32_t;  // a track holds fewer than 2^31 points
using SegmentIds = std::vector<std::vector<PointId>>;

SegmentIds NumberedPoints(const TrackSegments& segments) {
  struct Place {
    long double lat, lon;  // unpacked once: a sort compares each point many times
    PointId* id;
  };
  SegmentIds ids(segments.size());
  std::vector<Place> places;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    ids[s].resize(segments[s].points.size());
    for (std::size_t i = 0; i < ids[s].size(); ++i)
      places.push_back({segments[s].points[i]->Lat, segments[s].points[i]->Lon, &ids[s][i]});
  }
  const auto before = [](const Place& a, const Place& b) { return a.lat != b.lat ? a.lat < b.lat : a.lon < b.lon; };
  std::sort(places.begin(), places.end(), before);
  PointId next = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (i > 0 && before(places[i - 1], places[i])) ++next;
    *places[i].id = next;
  }
  return ids;
}

// A part named by the points that make it (in an order that does not depend on the
// way the track walks it), and where the track draws it: segment and edge, or for a
// cap, segment and 0 at its start, 1 at its end.
template <std::size_t N>
struct Part {
  std::array<PointId, N> points;
  std::size_t segment;
  std::size_t place;
};

// Calls `repeated` for every part whose points an earlier part has too.
template <std::size_t N, typename Repeated>
void FindRepeats(std::vector<Part<N>>& parts, Repeated repeated) {
  std::sort(parts.begin(), parts.end(), [](const Part<N>& a, const Part<N>& b) {
    return std::tie(a.points, a.segment, a.place) < std::tie(b.points, b.segment, b.place);
  });
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (parts[i].points == parts[i - 1].points) repeated(parts[i]);
}

std::array<PointId, 2> Unordered(PointId a, PointId b) { return {std::min(a, b), std::max(a, b)}; }

void MarkBands(const SegmentIds& segments, std::vector<DrawnBefore>& drawn) {
  std::vector<Part<2>> bands;
  for (std::size_t s = 0; s < segments.size(); ++s)
    for (std::size_t e = 0; e + 1 < segments[s].size(); ++e)
      bands.push_back({Unordered(segments[s][e], segments[s][e + 1]), s, e});
  FindRepeats(bands, [&](const Part<2>& band) { drawn[band.segment].bands[band.place] = true; });
}

// A bend walked back is the same bend: its middle point, then its two others.
void MarkBends(const SegmentIds& segments, std::vector<DrawnBefore>& drawn) {
  std::vector<Part<3>> bends;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    const auto& points = segments[s];
    for (std::size_t e = 0; e + 2 < points.size(); ++e) {
      const auto [a, b] = Unordered(points[e], points[e + 2]);
      bends.push_back({{points[e + 1], a, b}, s, e});
    }
  }
  FindRepeats(bends, [&](const Part<3>& bend) { drawn[bend.segment].bends[bend.place] = true; });
}

// A cap is named by its end point, then the point next to it.
void MarkCaps(const SegmentIds& segments, std::vector<DrawnBefore>& drawn) {
  std::vector<Part<2>> caps;
  for (std::size_t s = 0; s < segments.size(); ++s) {
    const auto& points = segments[s];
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
  const SegmentIds ids = NumberedPoints(segments);
  MarkBands(ids, drawn);
  MarkBends(ids, drawn);
  MarkCaps(ids, drawn);
  return drawn;
}

}  // namespace brellum::geo
