// The text fields of the settings file hold 8-bit text in the platform's encoding:
// UTF-8 here (Windows uses its ANSI code page). Names travel through Brellum as UTF-8,
// so these convert at the file's edge, and the cut to the field's size never splits
// a character in two.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace brellum {

// The bytes stored for `text`: at most `maxBytes` of them, ending on a whole character.
std::string ConfigBytesFromUtf8(std::string_view text, std::size_t maxBytes);

// The text that stored bytes stand for.
std::string Utf8FromConfigBytes(std::string_view bytes);

}  // namespace brellum
