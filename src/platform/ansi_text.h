// Text in the system's ANSI code page, the 8-bit encoding of the settings file's text
// fields and of the file names handed to OziExplorer. Inside Brellum text is UTF-8. On
// Windows the ANSI code page is the active code page (often 1252, one byte a character,
// or a double-byte page); elsewhere the 8-bit encoding is UTF-8 itself.
//
// A text that the code page cannot hold is an error: best-fit replacements ("é" for
// "ĕ", "?" for "ł") would name another file than the one the user typed.
#pragma once

#include <string>
#include <string_view>

#include "errors/errors.h"

namespace brellum {

// "'<text>' has characters that the system's ANSI code page cannot hold".
class AnsiTextError : public Error {
 public:
  explicit AnsiTextError(const std::string& utf8Text);
};

// The UTF-8 text in the ANSI code page; raises AnsiTextError when a character has no
// exact counterpart there (or the text is not valid UTF-8).
std::string AnsiFromUtf8(std::string_view utf8Text);

// ANSI code page text as UTF-8.
std::string Utf8FromAnsi(std::string_view ansiText);

}  // namespace brellum
