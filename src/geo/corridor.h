// The corridor outline builder: turns a track into the ring of points that runs at a
// fixed width W along its right-hand side from the first point to the last, around
// the far end, back along its left-hand side and around the start (anticlockwise).
//
// Every outline point is a direct geodesic solution on WGS 84 from a track point or
// from a point just found; every bearing is an inverse solution between track points.
// At a turn to the right of more than 5 degrees the walked side gets one mitre point,
// never farther from its vertex than √(W² + L²), L being the shorter of the two
// segments that meet there; at a turn to the left of 5 degrees or more it gets an arc
// in 5-degree steps. Ends are flat, round (179 points) or pointed, pushed out by W
// when `bufferEnds` is set. Consecutive repeats of a point are skipped.
//
// The two side walks, and runs of vertices within each, are built on several threads
// when there are cores for them; the outline is the same, point for point and bit for
// bit, on any number of threads, and so is the error that a failing build raises.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "errors/errors.h"
#include "geo/geo_types.h"

namespace brellum {

// Elements in a result at the least, terminator included; a longer outline grows it.
inline constexpr std::size_t kCorridorCapacity = 99999;

// The track has fewer than two distinct points, or its last index lies outside it.
class TrackShapeError : public Error {
 public:
  using Error::Error;
};

// The widest corridor the method serves, on either side of the track (metres). Wider,
// the offset points pass a quarter of the way round the earth and the sides cross.
inline constexpr double kWidestCorridor = 10'000'000;

// A corridor width beyond kWidestCorridor either way, or not a number.
class CorridorWidthError : public Error {
 public:
  using Error::Error;
};

// Raises CorridorWidthError for a width (metres) the method cannot serve.
void RefuseUnservableWidth(double corridorWidth);

// Told how far a build has come: track points done, of all of them (lastIndex + 1).
// Called on the thread that called the builder, as the work goes on; the last call has
// done equal to all.
using CorridorProgress = std::function<void(std::size_t done, std::size_t all)>;

// How a build runs: on how many threads, and whom it tells how far it has come.
struct CorridorBuildOptions {
  unsigned threads = 0;  // 0: one for each core
  CorridorProgress progress;
};

// Reads track[0..lastIndex] (its Codes are ignored) and returns the outline from
// index 0, then the terminator, then zero elements up to at least kCorridorCapacity
// elements. Every outline point has Code 0. W's sign and size are not tested;
// `endShape` is an EndShapeIndex; any other value adds no end points.
tEarthShape BuildCorridor(const tEarthShape& track, std::int32_t lastIndex, std::int32_t endShape, double corridorWidth,
                          bool bufferEnds, const CorridorBuildOptions& options = {});

}  // namespace brellum
