#include "picture/view_path.h"

#include <cmath>

namespace brellum::picture {
namespace {

constexpr double kGuardBand = 16;   // view units beyond each edge
constexpr double kSamePlace = 0.5;  // view units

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

bool SamePlace(ViewPoint a, ViewPoint b) {
  return std::fabs(a.x - b.x) < kSamePlace && std::fabs(a.y - b.y) < kSamePlace;
}

ViewPath ScreenPath(const PlanePath& path, const ViewTransform& view) {
  ViewPath kept;
  if (path.empty()) return kept;
  const ViewSize size = view.Size();
  kept.push_back(view.ToView(path.front()));
  unsigned keptSides = SidesOutside(kept.back(), size);
  ViewPoint current = path.size() > 1 ? view.ToView(path[1]) : kept.back();
  for (std::size_t i = 1; i + 1 < path.size(); ++i) {
    const ViewPoint next = view.ToView(path[i + 1]);
    const unsigned sides = SidesOutside(current, size);
    const bool hidden = (keptSides & sides & SidesOutside(next, size)) != 0;
    if (!hidden && !SamePlace(current, kept.back())) {
      kept.push_back(current);
      keptSides = sides;
    }
    current = next;
  }
  if (path.size() > 1) kept.push_back(current);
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
