// The text of both windows' Help > About box: the program and its version, what it does,
// its licence, and the settings file in use, so a user can find, copy or remove it.
#pragma once

#include <string>

#include "shell/settings_location.h"

namespace brellum::shell {

inline constexpr const char* kAboutTitle = "About Brellum";

// Lines separated by "\n"; the settings line says why the settings are not kept when
// `settings` holds a problem.
std::string AboutText(const SettingsLocation& settings);

}  // namespace brellum::shell
