// What a picture pane shows and how the user moves it, whatever the toolkit draws it
// with: the last drawing, fitted to the pane when shown. The mouse wheel zooms about the
// pointer, dragging pans, a double click fits again; a new size fits again until the
// user has zoomed or panned, and then keeps the centre and scale. A pane calls these
// from its events and repaints after each.
#pragma once

#include <memory>

#include "picture/corridor_drawing.h"
#include "picture/picture_look.h"
#include "picture/view_transform.h"

namespace brellum::picture {

class PaneView {
 public:
  // Shows a new drawing (nothing when null) fitted to a pane of `size`.
  void Show(std::shared_ptr<const CorridorDrawing> drawing, ViewSize size);
  void Fit(ViewSize size);
  void Resize(ViewSize size);
  // Wheel notches (positive: closer) about a point of the pane.
  void Zoom(ViewPoint at, double notches);
  // A drag by (dx, dy) pane units.
  void Pan(double dx, double dy);

  const CorridorDrawing* Drawing() const { return drawing_.get(); }
  // Where the pane puts plane points now.
  const ViewTransform& View() const { return view_; }
  const PictureLook& Look() const { return look_; }

 private:
  PictureLook look_;
  std::shared_ptr<const CorridorDrawing> drawing_;
  ViewTransform view_;
  bool fitted_ = true;
};

}  // namespace brellum::picture
