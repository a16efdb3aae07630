// Plane paths as a view draws them. At full detail every point is kept, as a file of
// points must keep them. At screen detail, for painting, a point is left out where that
// changes nothing visible: a run of points that lie within half a view unit of the
// straight line through its ends (and within about 0.7 of the segment) is drawn as that
// segment, and a point that lies, with the points drawn before and after it, beyond
// the same edge of the view (more than a guard band outside) is left out, so the line
// between its neighbours stays out of sight and a fill inside the view is unchanged.
// The corridor of a million points along a road is then painted as tens of thousands
// at any zoom; an outline that loops at every fix, within a pixel, keeps more.
#pragma once

#include <vector>

#include "picture/local_view.h"
#include "picture/view_transform.h"

namespace brellum::picture {

using ViewPath = std::vector<ViewPoint>;

enum class PathDetail { Full, Screen };

ViewPath ToViewPath(const PlanePath& path, const ViewTransform& view, PathDetail detail);

}  // namespace brellum::picture
