#include "geo/recent_covers.h"

#include <algorithm>
#include <cmath>

namespace brellum::geo {

RecentCovers::Cover::Cover(FrameMultiPolygon shape) : shape_(std::move(shape)), edges_(shape_) {
  const FrameBox& box = edges_.Box();
  centre_ = {(box.min_corner().get<0>() + box.max_corner().get<0>()) / 2,
             (box.min_corner().get<1>() + box.max_corner().get<1>()) / 2};
  if (!shape_.empty() && edges_.Holds(centre_)) clearance_ = edges_.DistanceTo(centre_);
}

bool RecentCovers::Cover::DiscHolds(const FramePoint& a, const FramePoint& b, double reach) const {
  // The segment lies within the farther of its ends from the centre, so its stadium
  // within that distance plus the reach; a micrometre and 1e-9 spare for rounding.
  const double farther =
      std::max(std::hypot(a.x - centre_.x, a.y - centre_.y), std::hypot(b.x - centre_.x, b.y - centre_.y));
  return farther + reach + 1e-6 < clearance_ * (1 - 1e-9);
}

void RecentCovers::Add(std::unique_ptr<const Cover> cover) {
  if (kept_ == 0) return;
  if (covers_.size() == kept_) covers_.pop_front();
  covers_.push_back(std::move(cover));
}

bool RecentCovers::Boxes(const FrameBox& box, const FramePoint& a, const FramePoint& b, double reach) {
  return std::min(a.x, b.x) - reach > box.min_corner().get<0>() &&
         std::min(a.y, b.y) - reach > box.min_corner().get<1>() &&
         std::max(a.x, b.x) + reach < box.max_corner().get<0>() &&
         std::max(a.y, b.y) + reach < box.max_corner().get<1>();
}

}  // namespace brellum::geo
