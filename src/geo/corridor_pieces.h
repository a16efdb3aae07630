// The pieces whose union is a merged corridor, their points placed by the offset rules
// that the outline builder follows (offset_rules.h): for each edge of a recorded track segment, the band of width W on
// both of its sides; at each bend, on its outer side, the wedge between the two bands with the builder's arc points
// (5-degree steps from the incoming side bearing until within 5 degrees of the outgoing one); at the segment's two
// ends, the caps as chosen.
//
// Every corner is a direct geodesic solution on WGS 84, made as the builder makes it
// (all points at a vertex with the bearing of the incoming edge at its start), or a
// track point. The inner side of a bend gets no point of its own: there the two bands
// overlap, and their union is cut where their sides cross. Where the track reverses,
// both walks see the same turn, and the bend takes one wedge, on the right: the cap
// beyond the point of return. Rings run anticlockwise.
// A wedge is part of its edge's piece unless it turns so far (more than 120 degrees)
// that the piece would fold back onto itself; then it is a piece of its own. So is a
// cap, or a wedge, whose edge's band another piece holds already.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "errors/errors.h"
#include "geo/corridor.h"
#include "geo/geo_types.h"

namespace brellum::geo {

// A merged corridor that cannot be made: a width of 0 or less, an edge that turns too
// far on its way past a pole, a corridor around a pole, a union that Boost.Geometry
// could not make without crossings. (A track spread too far for one frame raises
// FrameRangeError.)
class MergedCorridorError : public errors::Error {
 public:
  using errors::Error::Error;
};

// The builder places both side points at an edge's end with the bearing at its start.
// Past a pole an edge's bearing turns on the way; beyond this (degrees) its band would
// twist too far to stand for the edge, and the pieces are refused.
inline constexpr double kLargestEdgeTwist = 60;

// Points and the rings through them (indexes into `Points`, not closed).
struct CorridorPieces {
  std::vector<tGeoPoint> Points;
  std::vector<std::vector<std::size_t>> Rings;
};

// The parts of a segment's pieces that pieces of an earlier edge of the track hold
// already, point for point (see repeated_parts.h). A byte per edge, not a bit, so that
// threads may mark the edges of different stretches of one segment at once.
struct DrawnBefore {
  std::vector<std::uint8_t> bands;  // per edge
  std::vector<std::uint8_t> bends;  // per edge: the bend at its end
  bool startCap = false;
  bool endCap = false;
};

// The pieces of edges first…last−1 of a segment of distinct consecutive points
// (at least two): edge e runs from segment[e] to segment[e + 1]. Parts drawn before
// are left out; a wedge or cap whose band was drawn before is a piece of its own.
// Raises MergedCorridorError for an edge that twists more than kLargestEdgeTwist.
CorridorPieces PiecesOfEdges(const std::vector<const tGeoPoint*>& segment, std::size_t first, std::size_t last,
                             const CorridorChoices& choices, const DrawnBefore& drawn);

}  // namespace brellum::geo
