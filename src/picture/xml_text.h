// Text as the XML files (SVG, GPX, KML) hold it: UTF-8 character data with markup
// characters escaped, and what XML cannot hold (control characters, and bytes that are
// not UTF-8, as a file name may have) replaced by U+FFFD.
#pragma once

#include <string>

namespace brellum::picture {

std::string EscapedXml(const std::string& text);

}  // namespace brellum::picture
