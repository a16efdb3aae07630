// Whether a corridor ring crosses itself, as the specified outline does wherever the
// track turns more sharply than the width allows: its edges, taken as great-circle
// arcs in a gnomonic frame about the ring (gnomonic_frame.h), cross one another.
// Boost.Geometry looks for a crossing among edges sorted into monotonic sections and
// stops at the first, so the test costs about N log N for a ring of N points (0.06 s
// for a million, after 1.2 s of CPU to project them, shared between the cores). The
// ring's first 65,536 corners are searched on their own before that, as most rings that
// cross do so early. Repeated
// corners and spikes (an edge that goes out and comes back along itself) are no
// crossings.
#pragma once

#include "geo/corridor.h"

namespace brellum::geo {

// A ring of fewer than four points, or one spread too far for a single frame (more
// than 60 degrees of arc from its middle), is taken as not crossing itself.
bool CrossesItself(const GeoRing& ring);

}  // namespace brellum::geo
