// The version text of the window's caption: " v" and the four parts of the file
// version, then a text for each flag that is set in both the flags and their mask.
// On Windows it comes from the executable's version resource; elsewhere the same
// fields are compiled in from the project's version.
#pragma once

#include <cstdint>
#include <string>

namespace brellum::shell {

// " v<major>.<minor>.<release>.<build>" from the high and low 16 bits of the two file
// version words, followed by ", Debug info included" (0x01), ", Pre-release (beta)
// version" (0x02), ", Private Build" (0x08) and ", Special Build" (0x20) for each of
// those bits set in both `fileFlags` and `fileFlagsMask`.
std::string FormatVersionText(std::uint32_t fileVersionMS, std::uint32_t fileVersionLS, std::uint32_t fileFlags,
                              std::uint32_t fileFlagsMask);

// The running executable's version text; empty when it has no version information.
std::string GetVersionText();

}  // namespace brellum::shell
