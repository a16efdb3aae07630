/*
 * Reads numbers through TryTextToFloat and turns a failure into an exception that carries the
 * place. CoordinateValue builds on FieldValue, so text that is no number raises ConversionError
 * before the range is looked at.
 */
#include "trackfile/field_values.h"

#include <cmath>

#include "errors/errors.h"
#include "trackfile/float_text.h"

namespace brellum::trackfile {

std::string PlaceText(std::string_view file, std::size_t line, std::string_view field, std::size_t column) {
  std::string place(1, '\'');
  place += file;
  place += '\'';
  if (line > 0) place += ", line " + std::to_string(line);
  if (column > 0) place += ", column " + std::to_string(column);
  if (!field.empty()) {
    place += ", ";
    place += field;
  }
  return place;
}

long double FieldValue(std::string_view text, const FieldPlace& place) {
  long double value = 0;
  if (!TryTextToFloat(text, value)) throw errors::ConversionError(std::string(text), place.Text());
  return value;
}

long double CoordinateValue(std::string_view text, int limit, const FieldPlace& place) {
  const long double value = FieldValue(text, place);
  // The limits themselves pass: with limit 90, "-90" is accepted and "90.5" is refused. One test
  // on the magnitude covers both signs.
  if (std::fabs(value) > limit)
    throw errors::RangeError(place.Text() + ": '" + std::string(text) + "' is outside -" + std::to_string(limit) +
                             " to " + std::to_string(limit) + " degrees");
  return value;
}

}  // namespace brellum::trackfile
