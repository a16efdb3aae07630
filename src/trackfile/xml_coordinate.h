// A coordinate of an XML track format: read as every number Brellum reads
// (field_values.h), where an error names the file, the parser's line and column and the
// field. The position is looked up only when the text fails, which keeps a long file's
// reading fast.
#pragma once

#include <string_view>

#include "trackfile/field_values.h"
#include "trackfile/xml_stream.h"

namespace brellum::trackfile {

inline long double XmlCoordinate(std::string_view text, int limit, std::string_view file, std::string_view field,
                                 const XmlPosition& at) {
  return CoordinateValueAt(text, limit, [&] { return FieldPlace{file, at.Line(), field, at.Column()}; });
}

}  // namespace brellum::trackfile
