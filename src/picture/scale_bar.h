// A scale bar: the longest round length (1, 2 or 5 times a power of ten metres) that
// fits within a given view length, labelled in metres below 1 km and in kilometres
// from there on ("500 m", "2 km", "0.5 m").
#pragma once

#include <string>

namespace brellum::picture {

struct ScaleLength {
  double metres = 0;
  std::string label;
};

// `scale`: view units per metre; `longest`: the bar's greatest length in view units.
ScaleLength RoundScaleLength(double scale, double longest);

}  // namespace brellum::picture
