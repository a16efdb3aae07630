#include "picture/view_transform.h"

#include <algorithm>

namespace brellum::picture {
namespace {

constexpr double kSmallestFittedExtent = 100;  // metres

}  // namespace

void ViewTransform::Fit(const PlaneBox& box, ViewSize size, double margin) {
  size_ = size;
  centre_ = box.Empty() ? PlanePoint{} : box.Centre();
  // Every box is shown as at least this wide and high, so a point or a line has a scale.
  const double width = std::max(box.Empty() ? 0 : box.maxX - box.minX, kSmallestFittedExtent);
  const double height = std::max(box.Empty() ? 0 : box.maxY - box.minY, kSmallestFittedExtent);
  const double usableWidth = std::max(size.width - 2 * margin, 1.0);
  const double usableHeight = std::max(size.height - 2 * margin, 1.0);
  scale_ = std::clamp(std::min(usableWidth / width, usableHeight / height), kMinScale, kMaxScale);
}

void ViewTransform::ZoomAbout(ViewPoint anchor, double factor) {
  const PlanePoint fixed = ToPlane(anchor);
  scale_ = std::clamp(scale_ * factor, kMinScale, kMaxScale);
  // Moves the centre so that `fixed` is under the anchor again.
  centre_.x = fixed.x - (anchor.x - size_.width / 2) / scale_;
  centre_.y = fixed.y + (anchor.y - size_.height / 2) / scale_;
}

void ViewTransform::Pan(double dx, double dy) {
  centre_.x -= dx / scale_;
  centre_.y += dy / scale_;
}

}  // namespace brellum::picture
