// A merged corridor whose rings, rounded to the six decimals of a track file, cross
// nowhere. Rounding moves each corner by up to half a millionth of a degree, which is
// enough to make edges that passed a few centimetres apart cross. Where the rounded rings
// cross, the corridor is snap-rounded (Hobby): every corner and every crossing marks its
// cell of the grid "hot", and each edge is led through the centre of every hot cell it
// passes through. Snap rounding leaves no crossing; edges may come to touch, and a hole
// that shrinks to nothing is dropped. Crossings are found with a search tree over the
// edges' boxes, in exact integer arithmetic on the grid.
#pragma once

#include <vector>

#include "geo/corridor.h"

namespace brellum::geo {

// Leaves out corners that the file would repeat in a row (and the spikes that makes),
// then snaps the parts' rings if rounding makes them cross; raises MergedCorridorError if
// any crossing is left. Every corner kept that snapping does not place is the point it was.
// The search and the snapping share `threads` threads; what they make does not depend on
// their number.
void SnapToSixDecimals(std::vector<CorridorPart>& parts, unsigned threads = 1);

}  // namespace brellum::geo
