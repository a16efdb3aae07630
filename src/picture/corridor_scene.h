// A corridor drawing placed in a view: every shape in view units, ready for a front end
// (the Qt pane, the Windows pane, the SVG writer) that only paints lines and fills, in
// this order: the background, the corridor's rings (filled with the hatch under the
// nonzero rule, then outlined), the track's segments, the start and end marks, the
// scale bar with its label above it at the bottom left, and the caption at the top left.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "picture/corridor_drawing.h"
#include "picture/picture_look.h"
#include "picture/view_path.h"
#include "picture/view_transform.h"

namespace brellum::picture {

struct ScaleBar {
  ViewPoint from, to;  // the bar, left to right
  double metres = 0;
  std::string label;
  ViewPoint labelAt;  // the left end of the label's baseline
};

struct CorridorScene {
  ViewSize size;
  PictureLook look;
  std::vector<ViewPath> corridorRings;
  std::vector<ViewPath> trackSegments;
  std::optional<ViewPoint> start, end;  // the marks' centres
  ScaleBar scaleBar;
  std::string caption;
  ViewPoint captionAt;  // the left end of the caption's baseline
};

// The view that shows the whole drawing in a view of `size`, within the look's margin.
ViewTransform FittedView(const CorridorDrawing& drawing, ViewSize size, const PictureLook& look);

CorridorScene SceneFor(const CorridorDrawing& drawing, const ViewTransform& view, PathDetail detail,
                       const PictureLook& look = {});

}  // namespace brellum::picture
