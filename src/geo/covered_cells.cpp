#include "geo/covered_cells.h"

#include <algorithm>
#include <limits>
#include <cmath>

namespace brellum::geo {
namespace {

// The distance from p to the segment from a to b.
double DistanceToSegment(double px, double py, const FramePoint& a, const FramePoint& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, length2 = dx * dx + dy * dy;
  const double t = length2 > 0 ? std::clamp(((px - a.x) * dx + (py - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
  return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

template <typename Visit>
void ForEachEdge(const FrameMultiPolygon& shape, Visit visit) {
  auto ring = [&](const FrameRing& r) {
    for (std::size_t i = 0; i + 1 < r.size(); ++i) visit(r[i], r[i + 1]);
  };
  for (const FramePolygon& polygon : shape) {
    ring(polygon.outer());
    for (const FrameRing& hole : polygon.inners()) ring(hole);
  }
}

}  // namespace

CoveredCells::CoveredCells(const FramePoint& low, const FramePoint& high, double reach)
    : lowX_(low.x), lowY_(low.y), reach_(reach) {
  const double width = high.x - low.x, height = high.y - low.y;
  side_ =
      std::max({reach / 4, std::sqrt(width * height / static_cast<double>(kMostCells)), width / 4096, height / 4096});
  cols_ = static_cast<std::int64_t>(std::ceil(width / side_)) + 1;
  rows_ = static_cast<std::int64_t>(std::ceil(height / side_)) + 1;
  covered_.assign(static_cast<std::size_t>(cols_ * rows_), false);
}

CoveredCells::CellRange CoveredCells::RangeOf(double x0, double y0, double x1, double y1) const {
  auto cell = [&](double v, double low) { return static_cast<std::int64_t>(std::floor((v - low) / side_)); };
  return {std::max<std::int64_t>(0, cell(x0, lowX_)), std::max<std::int64_t>(0, cell(y0, lowY_)),
          std::min(cols_ - 1, cell(x1, lowX_)), std::min(rows_ - 1, cell(y1, lowY_))};
}

void CoveredCells::Mark(const FrameMultiPolygon& shape) {
  // The outer rings' extent; holes lie within them.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const FramePolygon& polygon : shape)
    for (const FramePoint& p : polygon.outer()) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  if (x0 > x1) return;
  const CellRange range = RangeOf(x0, y0, x1, y1);
  if (range.col0 > range.col1 || range.row0 > range.row1) return;
  const std::int64_t cols = range.col1 - range.col0 + 1, rows = range.row1 - range.row0 + 1;
  auto local = [&](std::int64_t col, std::int64_t row) {
    return static_cast<std::size_t>((row - range.row0) * cols + col - range.col0);
  };
  // Near an edge: the cells that a point of it may lie in, found from points along it at
  // most a quarter of a cell apart, each with the cells within a quarter of a cell of it.
  std::vector<bool> nearEdge(static_cast<std::size_t>(cols * rows), false);
  // Where each row's centre line crosses the edges, for the inside test of its cells.
  std::vector<std::vector<double>> crossings(static_cast<std::size_t>(rows));
  ForEachEdge(shape, [&](const FramePoint& a, const FramePoint& b) {
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const auto steps = static_cast<std::int64_t>(std::ceil(4 * length / side_));
    for (std::int64_t k = 0; k <= steps; ++k) {
      const double t = steps == 0 ? 0 : static_cast<double>(k) / static_cast<double>(steps);
      const double x = a.x + t * (b.x - a.x), y = a.y + t * (b.y - a.y);
      const CellRange around = RangeOf(x - side_ / 4, y - side_ / 4, x + side_ / 4, y + side_ / 4);
      for (std::int64_t row = std::max(around.row0, range.row0); row <= std::min(around.row1, range.row1); ++row)
        for (std::int64_t col = std::max(around.col0, range.col0); col <= std::min(around.col1, range.col1); ++col)
          nearEdge[local(col, row)] = true;
    }
    for (std::int64_t row = range.row0; row <= range.row1; ++row) {
      const double y = CentreY(row);
      if ((a.y <= y) == (b.y <= y)) continue;
      crossings[static_cast<std::size_t>(row - range.row0)].push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
  });
  for (std::int64_t row = range.row0; row <= range.row1; ++row) {
    std::vector<double>& xs = crossings[static_cast<std::size_t>(row - range.row0)];
    std::sort(xs.begin(), xs.end());
    for (std::size_t i = 0; i + 1 < xs.size(); i += 2) {  // inside between each odd crossing and the next
      const CellRange inside = RangeOf(xs[i], 0, xs[i + 1], 0);
      for (std::int64_t col = std::max(inside.col0, range.col0); col <= std::min(inside.col1, range.col1); ++col) {
        const double x = CentreX(col);
        if (x > xs[i] && x < xs[i + 1] && !nearEdge[local(col, row)]) covered_[At(col, row)] = true;
      }
    }
  }
}

bool CoveredCells::Covers(const FramePoint& a, const FramePoint& b) const {
  const double margin = reach_ + side_;  // a cell's centre lies within 0.71 cells of its every point
  const double x0 = std::min(a.x, b.x) - margin, y0 = std::min(a.y, b.y) - margin;
  const double x1 = std::max(a.x, b.x) + margin, y1 = std::max(a.y, b.y) + margin;
  if (x0 < lowX_ || y0 < lowY_ || x1 >= CentreX(cols_ - 1) || y1 >= CentreY(rows_ - 1)) return false;
  const CellRange range = RangeOf(x0, y0, x1, y1);
  for (std::int64_t row = range.row0; row <= range.row1; ++row)
    for (std::int64_t col = range.col0; col <= range.col1; ++col)
      if (!covered_[At(col, row)] && DistanceToSegment(CentreX(col), CentreY(row), a, b) <= margin) return false;
  return true;
}

}  // namespace brellum::geo
