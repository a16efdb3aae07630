// The corridor outline builder: turns a track into the ring of points that runs at a
// fixed width W along its right-hand side from the first point to the last, around
// the far end, back along its left-hand side and around the start (anticlockwise),
// placing its points by the offset rules (offset_rules.h). The track's recorded
// segments are walked as one line.
//
// At a turn to the right of more than 5 degrees the walked side gets one mitre point,
// never farther from its vertex than √(W² + L²), L being the shorter of the two
// segments that meet there. Consecutive repeats of a point are skipped.
//
// The two side walks, and runs of vertices within each, are built on several threads
// when there are cores for them; the outline is the same, point for point and bit for
// bit, on any number of threads, and so is the error that a failing build raises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "errors/errors.h"
#include "geo/corridor.h"
#include "geo/geo_types.h"
#include "geo/work_progress.h"

namespace brellum::geo {

// Elements in a BuildCorridor result at the least, terminator included; a longer
// outline grows it.
inline constexpr std::size_t kCorridorCapacity = 99999;

// The track has fewer than two distinct points, or its last index lies outside it.
class TrackShapeError : public errors::Error {
 public:
  using errors::Error::Error;
};

// The widest corridor the method serves, on either side of the track (metres). Wider,
// the offset points pass a quarter of the way round the earth and the sides cross.
inline constexpr double kWidestCorridor = 10'000'000;

// A corridor width beyond kWidestCorridor either way, or not a number.
class CorridorWidthError : public errors::Error {
 public:
  using errors::Error::Error;
};

// Raises CorridorWidthError for a width (metres) the method cannot serve.
void RefuseUnservableWidth(double corridorWidth);

// How a build runs: on how many threads, and whom it tells how far it has come (track
// points done of all, on the calling thread, the last call with done equal to all).
struct CorridorBuildOptions {
  unsigned threads = 0;  // 0: one for each core
  StepProgress progress;
};

// The outline of the points (their Codes are ignored) as a corridor of one part.
// W's sign and size are not tested. Raises TrackShapeError for fewer than two distinct
// points.
Corridor BuildOutline(std::span<const tGeoPoint> points, const CorridorChoices& choices,
                      const CorridorBuildOptions& options = {});

// The outline of track[0..lastIndex] as one array: the outline from index 0, then the
// terminator, then zero elements up to at least kCorridorCapacity elements. Every
// outline point has Code 0. `endShape` is an EndShapeIndex; any other value adds no
// end points.
tEarthShape BuildCorridor(const tEarthShape& track, std::int32_t lastIndex, std::int32_t endShape, double corridorWidth,
                          bool bufferEnds, const CorridorBuildOptions& options = {});

}  // namespace brellum::geo
