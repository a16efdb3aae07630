#include "geo/corridor_pieces.h"

#include <cmath>

#include "geo/angles.h"
#include "geo/ellipsoid.h"
#include "geo/geodesic.h"
#include "geo/offset_rules.h"

namespace brellum::geo {
namespace {

using ext = long double;

constexpr double kLargestJoinedTurn = 120;

// Two bands whose side corners at a bend lie closer than this (metres) meet in one
// corner, the next band's. Further apart, the union would have to cross their sides
// at an angle too shallow to place the crossing, and it fails on the slight, steady
// turns of a track logged along a rhumb line or a gentle curve.
constexpr ext kLargestCornerShift = 1e-3;

bool BandsShareCorner(double turn, double width) { return std::fabs(turn * kDegToRad * width) < kLargestCornerShift; }

// The lines of one edge in both directions, as the builder's two walks solve them.
struct EdgeLines {
  GeodesicLine forward;   // from its start to its end
  GeodesicLine backward;  // from its end to its start
};

class PieceWriter {
 public:
  PieceWriter(CorridorPieces& pieces, double width) : pieces_(pieces), width_(width) {}

  std::size_t Reach(const tGeoPoint& from, double bearing, ext dist) {
    pieces_.Points.push_back(ReachOnWgs84(from, bearing, dist));
    return pieces_.Points.size() - 1;
  }
  std::size_t Side(const tGeoPoint& from, double heading) { return Reach(from, SideBearing(heading), width_); }
  std::size_t Keep(const tGeoPoint& point) {
    pieces_.Points.push_back({point.Lat, point.Lon, 0});
    return pieces_.Points.size() - 1;
  }
  const tGeoPoint& At(std::size_t index) const { return pieces_.Points[index]; }
  double Width() const { return width_; }

  void KeepAll(const std::vector<tGeoPoint>& points, std::vector<std::size_t>& ring) {
    for (const tGeoPoint& p : points) ring.push_back(Keep(p));
  }

  // The arc points at vertex v from the side bearing of `in` towards that of `out`,
  // the turn between them being to the left by 5 degrees or more; none for less.
  std::vector<std::size_t> Arc(const tGeoPoint& v, double in, double out) {
    std::vector<std::size_t> points;
    ForEachArcBearing(in, out, [&](double bearing) { points.push_back(Reach(v, bearing, width_)); });
    return points;
  }

 private:
  CorridorPieces& pieces_;
  double width_;
};

// The cap beyond end point e, heading h, after the walked side point q.
void AppendCap(PieceWriter& writer, std::vector<std::size_t>& ring, const tGeoPoint& e, double h, std::size_t q,
               const CorridorChoices& choices) {
  writer.KeepAll(CapPoints(e, h, writer.At(q), choices), ring);
}

void Append(std::vector<std::size_t>& ring, const std::vector<std::size_t>& points) {
  ring.insert(ring.end(), points.begin(), points.end());
}

// The wedge at vertex v on one side: either inside the edge's ring, between the
// edge's side point and v, or as a ring of its own when it turns too far.
void AppendWedge(CorridorPieces& pieces, std::vector<std::size_t>& ring, const std::vector<std::size_t>& wedge,
                 std::size_t vertex, double turn, bool sideBeforeVertex) {
  if (std::fabs(turn) <= kLargestJoinedTurn) {
    // The ring already holds the wedge's first point, or will hold its last next.
    if (sideBeforeVertex)
      ring.insert(ring.end(), wedge.begin() + 1, wedge.end());
    else
      ring.insert(ring.end(), wedge.begin(), wedge.end() - 1);
    return;
  }
  std::vector<std::size_t> own{vertex};
  own.insert(own.end(), wedge.begin(), wedge.end());
  pieces.Rings.push_back(std::move(own));
}

}  // namespace

CorridorPieces PiecesOfEdges(const std::vector<const tGeoPoint*>& segment, std::size_t first, std::size_t last,
                             const CorridorChoices& choices) {
  CorridorPieces pieces;
  PieceWriter writer(pieces, choices.Width);
  const std::size_t lastEdge = segment.size() - 2;
  const std::size_t solvedEnd = std::min(last + 1, lastEdge + 1);
  std::vector<EdgeLines> lines;
  lines.reserve(solvedEnd - first);
  for (std::size_t e = first; e < solvedEnd; ++e) {
    lines.push_back({SolveLineOnWgs84(*segment[e], *segment[e + 1]), SolveLineOnWgs84(*segment[e + 1], *segment[e])});
    const GeodesicLine& forward = lines.back().forward;
    if (std::fabs(BearingDiff(forward.Fwd, BearingSum(forward.Back, 180))) > kLargestEdgeTwist)
      throw MergedCorridorError("An edge of the track turns too far on its way past a pole for a merged corridor");
  }

  for (std::size_t e = first; e < last; ++e) {
    const tGeoPoint &start = *segment[e], &end = *segment[e + 1];
    const EdgeLines& edge = lines[e - first];
    std::vector<std::size_t> ring;
    const std::size_t rightStart = writer.Side(start, edge.forward.Fwd);
    const std::size_t leftEnd = writer.Side(start, edge.backward.Fwd);
    ring.push_back(rightStart);
    if (e < lastEdge) {
      // A bend at `end`: a wedge on whichever side turns left (that is, outwards).
      const EdgeLines& next = lines[e + 1 - first];
      const double rightTurn = BearingDiff(edge.forward.Fwd, next.forward.Fwd);
      const double leftTurn = BearingDiff(next.backward.Fwd, edge.backward.Fwd);
      const bool rightShared = BandsShareCorner(rightTurn, choices.Width);
      const bool leftShared = BandsShareCorner(leftTurn, choices.Width);
      const std::size_t rightEnd = writer.Side(end, rightShared ? next.forward.Fwd : edge.forward.Fwd);
      ring.push_back(rightEnd);
      const std::size_t leftStart = writer.Side(end, leftShared ? next.backward.Fwd : edge.backward.Fwd);
      const std::size_t vertex = writer.Keep(end);
      if (rightTurn < 0 && !rightShared) {
        std::vector<std::size_t> wedge{rightEnd};
        Append(wedge, writer.Arc(end, edge.forward.Fwd, next.forward.Fwd));
        wedge.push_back(writer.Side(end, next.forward.Fwd));
        AppendWedge(pieces, ring, wedge, vertex, rightTurn, true);
      }
      ring.push_back(vertex);
      if (leftTurn < 0 && !leftShared) {
        std::vector<std::size_t> wedge{writer.Side(end, next.backward.Fwd)};
        Append(wedge, writer.Arc(end, next.backward.Fwd, edge.backward.Fwd));
        wedge.push_back(leftStart);
        AppendWedge(pieces, ring, wedge, vertex, leftTurn, false);
      }
      ring.push_back(leftStart);
    } else {
      const std::size_t rightEnd = writer.Side(end, edge.forward.Fwd);
      ring.push_back(rightEnd);
      const std::size_t leftStart = writer.Side(end, edge.backward.Fwd);
      AppendCap(writer, ring, end, edge.forward.Fwd, rightEnd, choices);
      ring.push_back(leftStart);
    }
    ring.push_back(leftEnd);
    if (e == 0)
      AppendCap(writer, ring, start, edge.backward.Fwd, leftEnd, choices);
    else
      ring.push_back(writer.Keep(start));
    pieces.Rings.push_back(std::move(ring));
  }
  return pieces;
}

}  // namespace brellum::geo
