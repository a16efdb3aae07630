/*
 * Places a corridor drawing in a view. FittedView makes a transform from the drawing's bounds, and
 * SceneFor takes that or any other transform, converts every path and mark with it, and adds the
 * scale bar and caption at fixed gaps from the view's edges. The bar and the shapes use the same
 * scale, so they agree at any zoom.
 */
#include "picture/corridor_scene.h"

#include <algorithm>

#include "picture/scale_bar.h"

namespace brellum::picture {
namespace {

constexpr double kEdgeGap = 10;            // view units between the edge and the bar or caption
constexpr double kLongestBarShare = 0.25;  // of the view's width

std::vector<ViewPath> ToViewPaths(const std::vector<PlanePath>& paths, const ViewTransform& view, PathDetail detail) {
  std::vector<ViewPath> out;
  out.reserve(paths.size());
  for (const PlanePath& path : paths) out.push_back(ToViewPath(path, view, detail));
  return out;
}

ScaleBar ScaleBarFor(const ViewTransform& view, const PictureLook& look) {
  const ViewSize size = view.Size();
  // A view 800 units wide allows 200 units for the bar; below a width of 160 the floor of 40 takes
  // over.
  const ScaleLength length = RoundScaleLength(view.Scale(), std::max(size.width * kLongestBarShare, 40.0));
  ScaleBar bar;
  bar.from = {kEdgeGap, size.height - kEdgeGap};
  // Drawn from the rounded metres, not from the space allowed, so that the bar's length matches
  // its label.
  bar.to = {kEdgeGap + length.metres * view.Scale(), bar.from.y};
  bar.metres = length.metres;
  bar.label = length.label;
  bar.labelAt = {kEdgeGap, bar.from.y - look.textSize / 2};
  return bar;
}

}  // namespace

ViewTransform FittedView(const CorridorDrawing& drawing, ViewSize size, const PictureLook& look) {
  ViewTransform view;
  view.Fit(drawing.Bounds(), size, look.margin);
  return view;
}

CorridorScene SceneFor(const CorridorDrawing& drawing, const ViewTransform& view, PathDetail detail,
                       const PictureLook& look) {
  CorridorScene scene;
  scene.size = view.Size();
  scene.look = look;
  scene.corridorRings = ToViewPaths(drawing.CorridorRings(), view, detail);
  scene.trackSegments = ToViewPaths(drawing.TrackSegments(), view, detail);
  if (const auto start = drawing.TrackStart()) scene.start = view.ToView(*start);
  if (const auto end = drawing.TrackEnd()) scene.end = view.ToView(*end);
  scene.scaleBar = ScaleBarFor(view, look);
  scene.caption = drawing.Caption();
  // This is the baseline, so one text size is added to keep the letters below the gap: size 12
  // puts it at 30 - 8 = 22.
  scene.captionAt = {kEdgeGap, kEdgeGap + look.textSize};
  return scene;
}

}  // namespace brellum::picture
