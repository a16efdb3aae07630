// Numbers of track, route and XML files read with the place they stand at, so that
// every reading error names the file, its line (and column, where a parser counts
// them) and the field: "'<file>', line <n>, column <c>, <field>".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "trackfile/float_text.h"

namespace brellum::trackfile {

// "'<file>'", then ", line <n>" when line is not 0, ", column <c>" when column is not
// 0, and ", <field>" when a field is named.
std::string PlaceText(std::string_view file, std::size_t line, std::string_view field = {}, std::size_t column = 0);

// Where a field is read.
struct FieldPlace {
  std::string_view file;
  std::size_t line;
  std::string_view field;
  std::size_t column = 0;
  std::string Text() const { return PlaceText(file, line, field, column); }
};

// The number in `text` (float_text.h), or ConversionError naming the place.
long double FieldValue(std::string_view text, const FieldPlace& place);

// A coordinate within [-limit, limit] degrees, or RangeError naming the place.
long double CoordinateValue(std::string_view text, int limit, const FieldPlace& place);

// The same where finding the place costs time: `place()` is asked only when the text fails.
template <typename PlaceOfField>
long double CoordinateValueAt(std::string_view text, int limit, PlaceOfField place) {
  long double value = 0;
  if (TryTextToFloat(text, value) && value >= -limit && value <= limit) return value;
  return CoordinateValue(text, limit, place());
}

}  // namespace brellum::trackfile
