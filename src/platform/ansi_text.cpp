/*
 * Builds the error's message around the given text, quoted and otherwise unchanged.
 */
#include "platform/ansi_text.h"

namespace brellum {

AnsiTextError::AnsiTextError(const std::string& utf8Text)
    : Error("'" + utf8Text + "' has characters that the system's ANSI code page cannot hold") {}

}  // namespace brellum
