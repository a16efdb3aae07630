/*
 * One flag links the operations: fitting sets it, zooming or panning clears it, and a resize reads
 * it to choose between refitting and keeping the user's view.
 */
#include "picture/pane_view.h"

#include <cmath>

#include "picture/corridor_scene.h"

namespace brellum::picture {
namespace {

constexpr double kZoomPerNotch = 1.25;

}  // namespace

void PaneView::Show(std::shared_ptr<const CorridorDrawing> drawing, ViewSize size) {
  drawing_ = std::move(drawing);
  Fit(size);
}

void PaneView::Fit(ViewSize size) {
  fitted_ = true;
  if (drawing_) view_ = FittedView(*drawing_, size, look_);
}

void PaneView::Resize(ViewSize size) {
  if (fitted_)
    Fit(size);
  else
    view_.Resize(size);
}

void PaneView::Zoom(ViewPoint at, double notches) {
  if (!drawing_) return;
  // Two notches closer scale by 1.5625 and two back by 0.64, so opposite turns cancel.
  view_.ZoomAbout(at, std::pow(kZoomPerNotch, notches));
  fitted_ = false;
}

void PaneView::Pan(double dx, double dy) {
  if (!drawing_) return;
  view_.Pan(dx, dy);
  fitted_ = false;
}

}  // namespace brellum::picture
