#include "geo/outline_crossing.h"

#include <boost/geometry/algorithms/correct.hpp>
#include <boost/geometry/algorithms/intersects.hpp>
#include <boost/geometry/algorithms/remove_spikes.hpp>
#include <boost/geometry/algorithms/unique.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <vector>

#include "geo/box_tree.h"
#include "geo/frame_polygon.h"
#include "geo/in_order_work.h"
#include "geo/work_at_once.h"
#include "platform/cores.h"

namespace brellum::geo {

namespace bg = boost::geometry;

namespace {

// Corners at the start of a ring searched first for a crossing: a ring that crosses
// itself mostly does so early, and the search over the whole ring holds several times
// its size (a few hundred megabytes for an outline of millions of corners).
constexpr std::size_t kCornersSearchedFirst = 1 << 16;

// Whether two edges of the line through `corners` cross properly, each one's ends
// strictly on either side of the other: a crossing, never a touch, a repeated corner
// or a spike, so finding one settles the question.
bool EdgesCrossProperly(const std::vector<FrameCorner>& corners) {
  const auto boxOf = [&](std::size_t i) { return SegmentBox(corners[i], corners[i + 1]); };
  const std::size_t edges = corners.size() < 2 ? 0 : corners.size() - 1;
  const BoxTree tree(edges, boxOf);
  for (std::size_t i = 0; i < edges; ++i) {
    bool crossing = false;
    tree.ForEachMeeting(boxOf(i), [&](std::size_t j) {
      if (j <= i + 1 || crossing) return;
      const FrameCorner &a = corners[i], &b = corners[i + 1], &c = corners[j], &d = corners[j + 1];
      crossing = TwiceSignedArea(a, b, c) * TwiceSignedArea(a, b, d) < 0 &&
                 TwiceSignedArea(c, d, a) * TwiceSignedArea(c, d, b) < 0;
    });
    if (crossing) return true;
  }
  return false;
}

GnomonicFrame FrameAbout(const GeoRing& ring, unsigned threads) {
  std::vector<const tGeoPoint*> points;
  points.reserve(ring.size());
  for (const tGeoPoint& p : ring) points.push_back(&p);
  return GnomonicFrame::AboutPoints(points, threads);
}

// The ring's first `count` corners in the frame, projected in blocks shared between
// `threads`.
template <typename Corners>
void Project(const GeoRing& ring, std::size_t count, const GnomonicFrame& frame, unsigned threads, Corners& corners) {
  corners.resize(count);
  WorkInBlocks(count, std::size_t{1} << 14, threads, [&](std::size_t, std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) {
      const FramePoint at = frame.Forward(ring[i].Lat, ring[i].Lon);
      corners[i] = FrameCorner(at.x, at.y);
    }
  });
}

}  // namespace

bool CrossesItself(const GeoRing& ring) {
  if (ring.size() < 4) return false;
  const unsigned threads = platform::UsableCores();
  try {
    const GnomonicFrame frame = FrameAbout(ring, threads);
    std::vector<FrameCorner> first;
    Project(ring, std::min(ring.size(), kCornersSearchedFirst), frame, threads, first);
    if (EdgesCrossProperly(first)) return true;
    // Bare positions: an outline may have millions of corners, and nothing here needs
    // to know where each came from.
    bg::model::polygon<FrameCorner> polygon;
    polygon.outer().reserve(ring.size() + 1);
    Project(ring, ring.size(), frame, threads, polygon.outer());
    bg::correct(polygon);
    // Repeated corners and spikes meet their neighbours without crossing; left in,
    // they would count. The test stops at the first crossing it finds.
    bg::unique(polygon);
    bg::remove_spikes(polygon);
    return bg::intersects(polygon);
  } catch (const FrameRangeError&) {
    return false;
  }
}

}  // namespace brellum::geo
