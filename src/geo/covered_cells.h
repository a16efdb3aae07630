// A grid over a merged corridor's frame that remembers which cells the pieces joined so
// far are known to cover wholly, so that an edge whose every piece would fall inside
// them can be left out: its pieces cannot change the union. A receiver at rest draws
// the same few square metres again and again; once they are covered, its edges cost a
// look-up each instead of a union.
//
// A cell counts as covered only when no edge of the shape comes within a cell of it
// and its centre lies inside the shape, so the test errs only towards keeping a piece.
// An edge is looked up row by row: the cells that its reach (a stadium about it) meets
// in each row, a run of bits. Cells are an eighth of the reach or larger, at most
// kMostCells of them over the track's frame box; the finer they are, the closer to the
// union's edge a covered edge may lie.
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

  // Cells of one row, col0…col1.
  struct RowRun {
    std::int64_t row, col0, col1;
  };

  // The cells that `shape` covers wholly. It reads only the grid's layout, so shapes may
  // be looked at on several threads at once while nothing is marked.
  std::vector<RowRun> CellsCoveredBy(const FrameMultiPolygon& shape) const;

  // Remembers the cells as covered.
  void Mark(const std::vector<RowRun>& cells);

  // Whether every point within the reach of the segment from a to b lies in a covered cell.
  bool Covers(const FramePoint& a, const FramePoint& b) const;

 private:
  static constexpr std::size_t kMostCells = std::size_t{1} << 22;

  struct CellRange {
    std::int64_t col0, row0, col1, row1;  // inclusive; empty when col0 > col1 or row0 > row1
  };
  CellRange RangeOf(double x0, double y0, double x1, double y1) const;
  std::int64_t Col(double x) const;
  std::int64_t Row(double y) const;
  double CentreX(std::int64_t col) const { return lowX_ + (static_cast<double>(col) + 0.5) * side_; }
  double CentreY(std::int64_t row) const { return lowY_ + (static_cast<double>(row) + 0.5) * side_; }
  bool AllCovered(std::int64_t row, std::int64_t col0, std::int64_t col1) const;

  double lowX_, lowY_, side_, reach_;
  std::int64_t cols_, rows_, wordsPerRow_;
  std::vector<std::uint64_t> covered_;  // a bit per cell, row by row
};

}  // namespace brellum::geo
