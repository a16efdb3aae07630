// A corridor width as the command line takes it: a number, read without the process
// locale, with an optional unit right after it: m (the default), km, mi (statute
// miles), nmi (nautical miles) or ft (international feet), as in "2.5nmi".
#pragma once

#include <optional>
#include <string_view>

namespace brellum::cli {

// The width in metres; nothing when the text is not a finite number with one of the units.
std::optional<double> WidthInMetres(std::string_view text);

// The units named, for messages: "m, km, mi, nmi or ft".
inline constexpr std::string_view kWidthUnitNames = "m, km, mi, nmi or ft";

}  // namespace brellum::cli
