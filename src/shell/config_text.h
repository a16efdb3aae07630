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
// A text that the encoding cannot hold raises AnsiTextError.
std::string ConfigBytesFromUtf8(std::string_view text, std::size_t maxBytes);

// The same, with the nearest character the encoding has (or "?") for each one it cannot
// hold: for a text that is stored but never read back.
std::string NearestConfigBytesFromUtf8(std::string_view text, std::size_t maxBytes);

// The text that stored bytes stand for.
std::string Utf8FromConfigBytes(std::string_view bytes);

}  // namespace brellum
