// brellum-cli's text on a Windows console. A console shows the bytes it is given in its
// own code page, so UTF-8 text (a file name with letters beyond ASCII) comes out
// garbled; a standard stream that is a console is therefore written as UTF-16 with
// WriteConsoleW. One redirected to a file or a pipe keeps the UTF-8 bytes, which the
// program reading it expects.
#pragma once

#include <ostream>
#include <string_view>

namespace brellum::cli {

// The longest start of `bytes` that ends on a whole UTF-8 character: a sequence cut
// short at the end waits for the rest of its bytes.
std::size_t WholeUtf8Prefix(std::string_view bytes);

#ifdef _WIN32
// Makes `stream` write through WriteConsoleW when the standard handle `which`
// (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE) is a console; leaves it as it is otherwise.
void WriteConsoleAsText(std::ostream& stream, unsigned long which);
#endif

}  // namespace brellum::cli
