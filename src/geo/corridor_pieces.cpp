#include "geo/corridor_pieces.h"

#include <array>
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
  // A side point, shared with the pieces that place the same one: a bend's last wedge
  // point, or a corner the bands share, is the next band's first side point.
  std::size_t Side(const tGeoPoint& from, double heading) {
    for (const SidePoint& side : recentSides_)
      if (side.from == &from && side.heading == heading) return side.index;
    const std::size_t index = Reach(from, SideBearing(heading), width_);
    recentSides_[nextRecent_] = {&from, heading, index};
    nextRecent_ = (nextRecent_ + 1) % recentSides_.size();
    return index;
  }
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
  // `turn` being to the left by 5 degrees or more; none for less.
  std::vector<std::size_t> Arc(const tGeoPoint& v, double in, double out, double turn) {
    std::vector<std::size_t> points;
    ForEachArcBearingOfTurn(in, out, turn, [&](double bearing) { points.push_back(Reach(v, bearing, width_)); });
    return points;
  }

 private:
  struct SidePoint {
    const tGeoPoint* from = nullptr;
    double heading = 0;
    std::size_t index = 0;
  };

  CorridorPieces& pieces_;
  double width_;
  std::array<SidePoint, 4> recentSides_{};  // a bend places four side points
  std::size_t nextRecent_ = 0;
};

// The cap beyond end point e, heading h, after the walked side point q.
std::vector<std::size_t> CapAt(PieceWriter& writer, const tGeoPoint& e, double h, std::size_t q,
                               const CorridorChoices& choices) {
  std::vector<std::size_t> points;
  writer.KeepAll(CapPoints(e, h, writer.At(q), choices), points);
  return points;
}

void Append(std::vector<std::size_t>& ring, const std::vector<std::size_t>& points) {
  ring.insert(ring.end(), points.begin(), points.end());
}

// The turns at a bend as the two walks see it, reversals settled.
BendTurns TurnsAt(const EdgeLines& edge, const EdgeLines& next) {
  return SettleReversal(
      {BearingDiff(edge.forward.Fwd, next.forward.Fwd), BearingDiff(next.backward.Fwd, edge.backward.Fwd)});
}

// Where the parts of one edge's piece go: its band's ring, unless another piece holds
// that band already; each wedge or cap into the band's ring or a ring of its own,
// unless drawn before.
class PiecePlacer {
 public:
  PiecePlacer(CorridorPieces& pieces, PieceWriter& writer, bool bandIsNew)
      : pieces_(pieces), writer_(writer), bandIsNew_(bandIsNew) {}

  std::vector<std::size_t>& Band() { return band_; }

  // The wedge at `vertex` on one side: either inside the band's ring, between the
  // band's side point and the vertex, or as a ring of its own when it turns too far.
  void Wedge(const std::vector<std::size_t>& wedge, std::size_t vertex, double turn, bool sideBeforeVertex) {
    if (!bandIsNew_ || std::fabs(turn) > kLargestJoinedTurn) {
      std::vector<std::size_t> own{vertex};
      Append(own, wedge);
      pieces_.Rings.push_back(std::move(own));
    } else if (sideBeforeVertex) {  // the ring already holds the wedge's first point
      band_.insert(band_.end(), wedge.begin() + 1, wedge.end());
    } else {  // the ring will hold its last point next
      band_.insert(band_.end(), wedge.begin(), wedge.end() - 1);
    }
  }

  // The cap points from side point `from` round to side point `to` at end point `e`:
  // in the band's ring, which holds `from` and will hold `to` next, or on their own,
  // closed through the end point.
  void Cap(const std::vector<std::size_t>& cap, std::size_t from, std::size_t to, const tGeoPoint& e) {
    if (bandIsNew_) {
      Append(band_, cap);
    } else if (!cap.empty()) {
      std::vector<std::size_t> own{from};
      Append(own, cap);
      own.push_back(to);
      own.push_back(writer_.Keep(e));
      pieces_.Rings.push_back(std::move(own));
    }
  }

  void Finish() {
    if (bandIsNew_) pieces_.Rings.push_back(std::move(band_));
  }

 private:
  CorridorPieces& pieces_;
  PieceWriter& writer_;
  bool bandIsNew_;
  std::vector<std::size_t> band_;
};

}  // namespace

CorridorPieces PiecesOfEdges(const std::vector<const tGeoPoint*>& segment, std::size_t first, std::size_t last,
                             const CorridorChoices& choices, const DrawnBefore& drawn) {
  CorridorPieces pieces;
  PieceWriter writer(pieces, choices.Width);
  const std::size_t lastEdge = segment.size() - 2;
  const std::size_t solvedEnd = std::min(last + 1, lastEdge + 1);
  // An edge between the segment's ends whose band and bend were both drawn before gives
  // no piece; its lines are solved only where the bend before it needs them.
  const auto leftOut = [&](std::size_t e) { return e != 0 && e != lastEdge && drawn.bands[e] && drawn.bends[e]; };
  std::vector<EdgeLines> lines(solvedEnd - first);
  for (std::size_t e = first; e < solvedEnd; ++e) {
    if ((e == last || leftOut(e)) && (e == first || leftOut(e - 1))) continue;
    lines[e - first] = {SolveLineOnWgs84(*segment[e], *segment[e + 1]), SolveLineOnWgs84(*segment[e + 1], *segment[e])};
    const GeodesicLine& forward = lines[e - first].forward;
    if (std::fabs(BearingDiff(forward.Fwd, BearingSum(forward.Back, 180))) > kLargestEdgeTwist)
      throw MergedCorridorError("An edge of the track turns too far on its way past a pole for a merged corridor");
  }

  for (std::size_t e = first; e < last; ++e) {
    if (leftOut(e)) continue;
    const tGeoPoint &start = *segment[e], &end = *segment[e + 1];
    const EdgeLines& edge = lines[e - first];
    PiecePlacer placer(pieces, writer, !drawn.bands[e]);
    std::vector<std::size_t>& ring = placer.Band();
    const std::size_t rightStart = writer.Side(start, edge.forward.Fwd);
    const std::size_t leftEnd = writer.Side(start, edge.backward.Fwd);
    ring.push_back(rightStart);
    if (e < lastEdge) {
      // A bend at `end`: a wedge on whichever side turns left (that is, outwards).
      const EdgeLines& next = lines[e + 1 - first];
      const auto [rightTurn, leftTurn] = TurnsAt(edge, next);
      const bool rightShared = BandsShareCorner(rightTurn, choices.Width);
      const bool leftShared = BandsShareCorner(leftTurn, choices.Width);
      const std::size_t rightEnd = writer.Side(end, rightShared ? next.forward.Fwd : edge.forward.Fwd);
      ring.push_back(rightEnd);
      const std::size_t leftStart = writer.Side(end, leftShared ? next.backward.Fwd : edge.backward.Fwd);
      const std::size_t vertex = writer.Keep(end);
      const bool bendIsNew = !drawn.bends[e];
      if (bendIsNew && rightTurn < 0 && !rightShared) {
        std::vector<std::size_t> wedge{rightEnd};
        Append(wedge, writer.Arc(end, edge.forward.Fwd, next.forward.Fwd, rightTurn));
        wedge.push_back(writer.Side(end, next.forward.Fwd));
        placer.Wedge(wedge, vertex, rightTurn, true);
      }
      ring.push_back(vertex);
      if (bendIsNew && leftTurn < 0 && !leftShared) {
        std::vector<std::size_t> wedge{writer.Side(end, next.backward.Fwd)};
        Append(wedge, writer.Arc(end, next.backward.Fwd, edge.backward.Fwd, leftTurn));
        wedge.push_back(leftStart);
        placer.Wedge(wedge, vertex, leftTurn, false);
      }
      ring.push_back(leftStart);
    } else {
      const std::size_t rightEnd = writer.Side(end, edge.forward.Fwd);
      ring.push_back(rightEnd);
      const std::size_t leftStart = writer.Side(end, edge.backward.Fwd);
      if (!drawn.endCap) placer.Cap(CapAt(writer, end, edge.forward.Fwd, rightEnd, choices), rightEnd, leftStart, end);
      ring.push_back(leftStart);
    }
    ring.push_back(leftEnd);
    if (e == 0) {
      if (!drawn.startCap)
        placer.Cap(CapAt(writer, start, edge.backward.Fwd, leftEnd, choices), leftEnd, rightStart, start);
    } else {
      ring.push_back(writer.Keep(start));
    }
    placer.Finish();
  }
  return pieces;
}

}  // namespace brellum::geo
