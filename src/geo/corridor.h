// A corridor as Brellum builds it: the choices it was built with and its parts, each an
// outer ring with the holes inside it. Rings are closed without repeating their first
// point; outline points carry Code 0. The specified outline is one part, a ring that
// may cross itself; the merged corridor has a part for each polygon of its union, outer
// rings anticlockwise and holes clockwise, none crossing another.
//
// The job, the pictures and every export take a corridor as it is; only the track file
// writer flattens it into OziExplorer's single point list (corridor_rings.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "geo/geo_types.h"

namespace brellum::geo {

enum class EndShape : std::int32_t { None = -1, Flat = 0, Round = 1, Pointed = 2 };

// The end shape of an item index of the end shape choice (EndShapeIndex); any index
// but those of the three shapes adds no end points.
EndShape EndShapeOfIndex(std::int32_t index);

struct CorridorChoices {
  double Width = 0;  // W (metres) on either side of the track
  EndShape Ends = EndShape::Flat;
  bool Extended = false;  // the ends pushed out by W as well
  bool Merged = false;    // the merged corridor rather than the specified outline
};

using GeoRing = std::vector<tGeoPoint>;

struct CorridorPart {
  GeoRing Outer;
  std::vector<GeoRing> Holes;
  std::size_t Segment = 0;  // the first recorded segment whose corridor it covers
};

struct Corridor {
  CorridorChoices Choices;
  std::vector<CorridorPart> Parts;

  // Points in all rings.
  std::size_t PointCount() const;
};

// Turns the ring's longitudes by whole turns so that each lies within 180 degrees of
// the one before it, the first within 180 degrees of `previousLon`.
void ContinueLongitudes(GeoRing& ring, long double previousLon);

}  // namespace brellum::geo
