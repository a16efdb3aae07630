// The folders that settings can be kept in: whether a folder can be written by this
// process, and the user's own settings folder for Brellum, where an installed program
// keeps its settings when its own folder is closed to the user.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace brellum::platform {

// The folder exists and this process may create files in it. A folder without any
// write permission counts as closed, also for root, as a read-only file does.
bool FolderIsWritable(const std::filesystem::path& folder);

#ifndef _WIN32
// The value of an environment variable, or nothing when it is not set.
using EnvironmentVariable = std::function<std::optional<std::string>(const char* name)>;

// Where the freedesktop rules put a program's settings: `$XDG_CONFIG_HOME/brellum` when
// that variable holds an absolute path (a relative one is ignored, as the rules say),
// otherwise `$HOME/.config/brellum`; empty when neither names a folder.
std::filesystem::path XdgSettingsFolder(const EnvironmentVariable& variable);
#endif

// The user's settings folder for Brellum on this system: XdgSettingsFolder of the
// process's environment, or on Windows the roaming application data folder's
// `Brellum`. Empty when the system names none.
std::filesystem::path UserSettingsFolder();

}  // namespace brellum::platform
