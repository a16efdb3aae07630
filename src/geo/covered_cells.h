// A grid over a merged corridor's frame that remembers which cells the pieces joined so
// far are known to cover wholly, so that an edge whose every piece would fall inside
// them can be left out: its pieces cannot change the union. A receiver at rest draws
// the same few square metres again and again; once they are covered, its edges cost a
// look-up each instead of a union.
//
// A cell counts as covered only when no edge of the shape comes within a cell of it
// and its centre lies inside the shape, so the test errs only towards keeping a piece.
// The cells are half the reach or larger, at most kMostCells of them over the track's
// frame box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geo/frame_polygon.h"

namespace brellum::geo {

class CoveredCells {
 public:
  // The grid over `low`…`high` (frame units), for pieces that reach `reach` from their edges.
  CoveredCells(const FramePoint& low, const FramePoint& high, double reach);

  // Remembers the cells that `shape` covers wholly.
  void Mark(const FrameMultiPolygon& shape);

  // Whether every point within the reach of the segment from a to b lies in a covered cell.
  bool Covers(const FramePoint& a, const FramePoint& b) const;

 private:
  static constexpr std::size_t kMostCells = std::size_t{1} << 22;

  struct CellRange {
    std::int64_t col0, row0, col1, row1;  // inclusive; empty when col0 > col1 or row0 > row1
  };
  CellRange RangeOf(double x0, double y0, double x1, double y1) const;
  double CentreX(std::int64_t col) const { return lowX_ + (static_cast<double>(col) + 0.5) * side_; }
  double CentreY(std::int64_t row) const { return lowY_ + (static_cast<double>(row) + 0.5) * side_; }
  std::size_t At(std::int64_t col, std::int64_t row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) + static_cast<std::size_t>(col);
  }

  double lowX_, lowY_, side_, reach_;
  std::int64_t cols_, rows_;
  std::vector<bool> covered_;
};

}  // namespace brellum::geo
