#include "picture/scale_bar.h"

#include <cmath>

#include "picture/number_text.h"

namespace brellum::picture {

ScaleLength RoundScaleLength(double scale, double longest) {
  const double most = longest / scale;  // metres
  int exponent = static_cast<int>(std::floor(std::log10(most)));
  int mantissa = 1;
  for (const int step : {2, 5, 10})
    if (step * std::pow(10.0, exponent) <= most) mantissa = step;
  if (mantissa == 10) mantissa = 1, ++exponent;
  // Negative powers of ten are not exact doubles; dividing by an exact one gives the
  // double nearest to the round length, which reads as its short decimal text.
  const double metres = exponent >= 0 ? mantissa * std::pow(10.0, exponent) : mantissa / std::pow(10.0, -exponent);
  const std::string label = metres < 1000 ? DecimalText(metres) + " m" : DecimalText(metres / 1000) + " km";
  return {metres, label};
}

}  // namespace brellum::picture
