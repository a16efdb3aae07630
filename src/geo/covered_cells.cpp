#include "geo/covered_cells.h"

#include <algorithm>
#include <limits>
#include <cmath>

namespace brellum::geo {
namespace {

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

// An x-range; empty while lo > hi.
struct Span {
  double lo = HUGE_VAL, hi = -HUGE_VAL;
  void Widen(const Span& other) {
    if (other.lo > other.hi) return;
    lo = std::min(lo, other.lo);
    hi = std::max(hi, other.hi);
  }
};

// The points within r of the segment a–b: its two end discs and the band between them.
class Stadium {
 public:
  Stadium(const FramePoint& a, const FramePoint& b, double r) : a_(a), b_(b), r_(r) {
    length_ = std::hypot(b.x - a.x, b.y - a.y);
    if (length_ > 0) {
      ux_ = (b.x - a.x) / length_;
      uy_ = (b.y - a.y) / length_;
    }
  }

  // Where the line across at height y meets it.
  Span At(double y) const {
    Span span;
    span.Widen(Disc(a_, y));
    span.Widen(Disc(b_, y));
    if (length_ == 0) return span;
    // The band: the foot on the segment's line between a and b (0…length along it), at
    // most r across it; each is a range of x on the line across, or all or none of it.
    Span band{-HUGE_VAL, HUGE_VAL};
    const double dy = y - a_.y;
    Keep(band, ux_, -dy * uy_, 0, length_);
    Keep(band, uy_, dy * ux_, -r_, r_);
    span.Widen(band);
    return span;
  }

 private:
  Span Disc(const FramePoint& centre, double y) const {
    const double dy = y - centre.y;
    if (std::fabs(dy) > r_) return {};
    const double half = std::sqrt(r_ * r_ - dy * dy);
    return {centre.x - half, centre.x + half};
  }

  // Narrows `band` to the x where from ≤ slope·(x − a.x) − shift ≤ to.
  void Keep(Span& band, double slope, double shift, double from, double to) const {
    if (slope == 0) {
      if (-shift < from || -shift > to) band = {};
      return;
    }
    const double x1 = a_.x + (from + shift) / slope, x2 = a_.x + (to + shift) / slope;
    band.lo = std::max(band.lo, std::min(x1, x2));
    band.hi = std::min(band.hi, std::max(x1, x2));
  }

  FramePoint a_, b_;
  double r_, length_, ux_ = 0, uy_ = 0;
};

}  // namespace

CoveredCells::CoveredCells(const FramePoint& low, const FramePoint& high, double reach)
    : lowX_(low.x), lowY_(low.y), reach_(reach) {
  const double width = high.x - low.x, height = high.y - low.y;
  side_ =
      std::max({reach / 8, std::sqrt(width * height / static_cast<double>(kMostCells)), width / 4096, height / 4096});
  cols_ = static_cast<std::int64_t>(std::ceil(width / side_)) + 1;
  rows_ = static_cast<std::int64_t>(std::ceil(height / side_)) + 1;
  wordsPerRow_ = (cols_ + 63) / 64;
  covered_.assign(static_cast<std::size_t>(rows_ * wordsPerRow_), 0);
}

std::int64_t CoveredCells::Col(double x) const { return static_cast<std::int64_t>(std::floor((x - lowX_) / side_)); }
std::int64_t CoveredCells::Row(double y) const { return static_cast<std::int64_t>(std::floor((y - lowY_) / side_)); }

void CoveredCells::Mark(const std::vector<RowRun>& cells) {
  for (const RowRun& run : cells)
    for (std::int64_t col = run.col0; col <= run.col1; ++col)
      covered_[static_cast<std::size_t>(run.row * wordsPerRow_ + col / 64)] |= std::uint64_t{1} << (col % 64);
}

bool CoveredCells::AllCovered(std::int64_t row, std::int64_t col0, std::int64_t col1) const {
  const std::uint64_t* words = &covered_[static_cast<std::size_t>(row * wordsPerRow_)];
  for (std::int64_t col = col0; col <= col1;) {
    const std::int64_t last = std::min(col1, col / 64 * 64 + 63), count = last - col + 1;
    const std::uint64_t bits = (count == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1) << (col % 64);
    if ((words[col / 64] & bits) != bits) return false;
    col = last + 1;
  }
  return true;
}

CoveredCells::CellRange CoveredCells::RangeOf(double x0, double y0, double x1, double y1) const {
  return {std::max<std::int64_t>(0, Col(x0)), std::max<std::int64_t>(0, Row(y0)), std::min(cols_ - 1, Col(x1)),
          std::min(rows_ - 1, Row(y1))};
}

std::vector<CoveredCells::RowRun> CoveredCells::CellsCoveredBy(const FrameMultiPolygon& shape) const {
  std::vector<RowRun> cells;
  // The outer rings' extent; holes lie within them.
  double x0 = std::numeric_limits<double>::infinity(), y0 = x0, x1 = -x0, y1 = -x0;
  for (const FramePolygon& polygon : shape)
    for (const FramePoint& p : polygon.outer()) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
  if (x0 > x1) return cells;
  const CellRange range = RangeOf(x0, y0, x1, y1);
  if (range.col0 > range.col1 || range.row0 > range.row1) return cells;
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
        if (!(x > xs[i] && x < xs[i + 1] && !nearEdge[local(col, row)])) continue;
        if (cells.empty() || cells.back().row != row || cells.back().col1 != col - 1)
          cells.push_back({row, col, col});
        else
          cells.back().col1 = col;
      }
    }
  }
  return cells;
}

bool CoveredCells::Covers(const FramePoint& a, const FramePoint& b) const {
  // Enlarged by a hair, so that rounding cannot leave out a row or cell that the reach touches.
  const double r = reach_ * (1 + 1e-9);
  const double x0 = std::min(a.x, b.x) - r, y0 = std::min(a.y, b.y) - r;
  const double x1 = std::max(a.x, b.x) + r, y1 = std::max(a.y, b.y) + r;
  if (x0 < lowX_ || y0 < lowY_ || Col(x1) >= cols_ || Row(y1) >= rows_) return false;
  // Across a row the stadium's left side is convex and its right side concave in y:
  // their extremes lie on the row's bounds or level with an end.
  const Stadium stadium(a, b, r);
  Span below = stadium.At(y0);
  for (std::int64_t row = Row(y0); row <= Row(y1); ++row) {
    const double bottom = std::max(y0, lowY_ + static_cast<double>(row) * side_);
    const double top = std::min(y1, lowY_ + static_cast<double>(row + 1) * side_);
    const Span above = stadium.At(top);
    Span span = below;
    span.Widen(above);
    for (const double level : {a.y, b.y})
      if (level > bottom && level < top) span.Widen(stadium.At(level));
    if (span.lo <= span.hi && !AllCovered(row, Col(span.lo), Col(span.hi))) return false;
    below = above;
  }
  return true;
}

}  // namespace brellum::geo
