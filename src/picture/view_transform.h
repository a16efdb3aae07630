// Where plane points (metres east and north) appear in a view: view units (pixels)
// from the view's top left corner, x to the right and y downwards, north up. The view
// fits a box, zooms about a point and pans; its scale stays within limits that keep
// every view coordinate a finite number of sensible size.
#pragma once

#include "picture/local_view.h"

namespace brellum::picture {

struct ViewPoint {
  double x = 0;  // view units from the left edge
  double y = 0;  // view units from the top edge
};

struct ViewSize {
  double width = 0;
  double height = 0;
};

class ViewTransform {
 public:
  // Least and greatest scales (view units per metre): the whole earth in a pixel, a
  // millimetre in ten.
  static constexpr double kMinScale = 1e-8;
  static constexpr double kMaxScale = 1e4;

  ViewPoint ToView(PlanePoint p) const {
    return {size_.width / 2 + (p.x - centre_.x) * scale_, size_.height / 2 - (p.y - centre_.y) * scale_};
  }
  PlanePoint ToPlane(ViewPoint v) const {
    return {centre_.x + (v.x - size_.width / 2) / scale_, centre_.y - (v.y - size_.height / 2) / scale_};
  }

  // Shows the whole box, centred, with `margin` view units kept free on every side; a
  // box is taken as at least 100 metres wide and high, so a point or a line has a scale.
  void Fit(const PlaneBox& box, ViewSize size, double margin);
  // Scales by `factor`, keeping the plane point under `anchor` where it is.
  void ZoomAbout(ViewPoint anchor, double factor);
  // Moves the picture by (dx, dy) view units.
  void Pan(double dx, double dy);
  // A new view size; the plane point at the view's centre stays there.
  void Resize(ViewSize size) { size_ = size; }

  double Scale() const { return scale_; }
  ViewSize Size() const { return size_; }

 private:
  ViewSize size_{1, 1};
  PlanePoint centre_;
  double scale_ = 1;
};

}  // namespace brellum::picture
