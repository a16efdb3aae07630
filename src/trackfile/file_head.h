// The first bytes of a file, which is all that the readers' identify step looks at:
// a file is recognised by its content, never by its name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brellum::trackfile {

// A header line is tens of characters and an XML root element stands near the top:
// identifying never reads far into a file.
inline constexpr std::size_t kHeadSize = std::size_t{64} << 10;

// Up to kHeadSize bytes from the start of the file `name` (UTF-8); InOutError naming
// the file when it cannot be read.
std::string ReadHead(const std::string& name);

// The text without the UTF-8 byte-order mark that editors put before it.
std::string_view WithoutByteOrderMark(std::string_view text);

// The text before the first carriage return or line feed, without a byte-order mark.
std::string_view FirstLineOf(std::string_view head);

}  // namespace brellum::trackfile
