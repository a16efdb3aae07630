// Systems other than Windows keep 8-bit text in UTF-8, so there is nothing to convert.
#include "platform/ansi_text.h"

namespace brellum {

std::string AnsiFromUtf8(std::string_view utf8Text) { return std::string(utf8Text); }

std::string Utf8FromAnsi(std::string_view ansiText) { return std::string(ansiText); }

}  // namespace brellum
