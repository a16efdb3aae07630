#include "picture/view_path.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace brellum::picture {
namespace {

constexpr double kGuardBand = 16;   // view units beyond each edge
constexpr double kTolerance = 0.5;  // view units from the segment drawn

enum Side : unsigned { kLeft = 1, kRight = 2, kAbove = 4, kBelow = 8 };

// The edges of the view (widened by the guard band) that the point lies beyond.
unsigned SidesOutside(ViewPoint p, ViewSize size) {
  unsigned sides = 0;
  if (p.x < -kGuardBand) sides |= kLeft;
  if (p.x > size.width + kGuardBand) sides |= kRight;
  if (p.y < -kGuardBand) sides |= kAbove;
  if (p.y > size.height + kGuardBand) sides |= kBelow;
  return sides;
}

double Cross(ViewPoint a, ViewPoint b) { return a.x * b.y - a.y * b.x; }

// The directions from an anchor in which a segment passes within the tolerance of
// every point taken since the anchor: those within asin(tolerance / distance) of each
// point's own direction. A point is taken when the segment to it is one of them and it
// lies no nearer the anchor than the farthest point taken, less the tolerance; each
// point taken then lies within the tolerance of the line and at most the tolerance
// beyond the segment's end, so within √2 tolerances of the segment.
class Sleeve {
 public:
  explicit Sleeve(ViewPoint anchor) : anchor_(anchor) {}

  bool Takes(ViewPoint p) {
    const ViewPoint v{p.x - anchor_.x, p.y - anchor_.y};
    const double distance = std::hypot(v.x, v.y);
    if (distance < farthest_ - kTolerance) return false;
    if (distance == 0) return true;
    if (bounded_ && (Cross(clockwiseEdge_, v) < 0 || Cross(v, counterclockwiseEdge_) < 0)) return false;
    // p's own directions: its direction turned either way by asin(tolerance / distance).
    const double sine = std::min(kTolerance / distance, 1.0), cosine = std::sqrt(1 - sine * sine);
    const ViewPoint u{v.x / distance, v.y / distance};
    const ViewPoint clockwise{u.x * cosine + u.y * sine, u.y * cosine - u.x * sine};
    const ViewPoint counterclockwise{u.x * cosine - u.y * sine, u.y * cosine + u.x * sine};
    if (!bounded_ || Cross(clockwiseEdge_, clockwise) > 0) clockwiseEdge_ = clockwise;
    if (!bounded_ || Cross(counterclockwise, counterclockwiseEdge_) > 0) counterclockwiseEdge_ = counterclockwise;
    bounded_ = true;
    farthest_ = std::max(farthest_, distance);
    return true;
  }

 private:
  ViewPoint anchor_;
  bool bounded_ = false;                            // whether a point away from the anchor has been taken
  ViewPoint clockwiseEdge_, counterclockwiseEdge_;  // unit directions bounding the sleeve
  double farthest_ = 0;
};

ViewPath ScreenPath(const PlanePath& path, const ViewTransform& view) {
  ViewPath kept;
  if (path.empty()) return kept;
  const ViewSize size = view.Size();
  kept.push_back(view.ToView(path.front()));
  if (path.size() == 1) return kept;
  Sleeve sleeve(kept.back());
  std::optional<ViewPoint> taken;  // the last point the sleeve took, drawn to unless one more is taken
  const auto keepTaken = [&] {
    kept.push_back(*taken);
    sleeve = Sleeve(*taken);
    taken.reset();
  };
  ViewPoint current = view.ToView(path[1]);
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    const ViewPoint next = view.ToView(path[i + 1]);
    const ViewPoint drawnFrom = taken ? *taken : kept.back();
    const bool hidden = (SidesOutside(drawnFrom, size) & SidesOutside(current, size) & SidesOutside(next, size)) != 0;
    if (hidden) {
      if (taken) keepTaken();
    } else {
      if (!sleeve.Takes(current)) {
        keepTaken();
        sleeve.Takes(current);
      }
      taken = current;
    }
    current = next;
  }
  if (taken && !sleeve.Takes(current)) kept.push_back(*taken);
  kept.push_back(current);
  return kept;
}

}  // namespace

ViewPath ToViewPath(const PlanePath& path, const ViewTransform& view, PathDetail detail) {
  if (detail == PathDetail::Screen) return ScreenPath(path, view);
  ViewPath out;
  out.reserve(path.size());
  for (const PlanePoint& p : path) out.push_back(view.ToView(p));
  return out;
}

}  // namespace brellum::picture
