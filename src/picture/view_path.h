// Plane paths as a view draws them. At full detail every point is kept, as a file must
// keep them. At screen detail, for painting, a point is left out where that changes
// nothing visible: one that lies within half a view unit of the last point kept, and
// one that lies, with the points before and after it, beyond the same edge of the view
// (more than a guard band outside), so the line between its neighbours stays out of
// sight and a fill inside the view is unchanged. A corridor of a million points is then
// painted as a few thousand at any zoom.
#pragma once

#include <vector>

#include "picture/local_view.h"
#include "picture/view_transform.h"

namespace brellum::picture {

using ViewPath = std::vector<ViewPoint>;

enum class PathDetail { Full, Screen };

ViewPath ToViewPath(const PlanePath& path, const ViewTransform& view, PathDetail detail);

}  // namespace brellum::picture
