// Brellum's text is UTF-8; this converts it to and from the encodings at the system's
// edge. The ANSI code page is the 8-bit encoding of the settings file's text fields and
// of the file names handed to OziExplorer: on Windows the active code page (often 1252,
// one byte a character, or a double-byte page), elsewhere UTF-8 itself. UTF-16 is the
// text of the Win32 API (Windows only).
//
// A character that the ANSI code page cannot hold is an error: best-fit replacements
// ("e" for "ĕ", "L" for "Ł", "?" for "東") would name another file than the one the user
// typed. Only a text that is stored but never read back takes them instead. Toward UTF-16
// and UTF-8 nothing fails: a lone surrogate (which an edit box may hold) and bytes that
// are no UTF-8 become U+FFFD, bytes that are no character of the ANSI code page its
// default character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "errors/errors.h"

namespace brellum::platform {

// "'<text>' has characters that the system's ANSI code page cannot hold".
class AnsiTextError : public errors::Error {
 public:
  explicit AnsiTextError(const std::string& utf8Text)
      : errors::Error("'" + utf8Text + "' has characters that the system's ANSI code page cannot hold") {}
};

// The UTF-8 text in the ANSI code page: its first `maxBytes` bytes at most, ending on a
// whole character. On Windows, raises AnsiTextError when a character has no exact
// counterpart there or the text is not valid UTF-8.
std::string AnsiFromUtf8(std::string_view utf8Text, std::size_t maxBytes = std::string::npos);

// The same, with the nearest character the code page has (or "?") for each one it cannot
// hold; never fails.
std::string NearestAnsiFromUtf8(std::string_view utf8Text, std::size_t maxBytes = std::string::npos);

// ANSI code page text as UTF-8.
std::string Utf8FromAnsi(std::string_view ansiText);

#ifdef _WIN32
// UTF-8 to and from UTF-16, the Win32 API's text.
std::wstring WideFromUtf8(std::string_view utf8Text);
std::string Utf8FromWide(std::wstring_view wideText);
#endif

}  // namespace brellum::platform
