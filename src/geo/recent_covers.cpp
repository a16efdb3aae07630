#include "geo/recent_covers.h"

#include <algorithm>

namespace brellum::geo {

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
