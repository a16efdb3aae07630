/*
 * Judges a folder by its mode bits and the process's access, and finds the user's settings folder
 * by passing the real environment as the lookup.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/settings_folder.h"

namespace brellum::platform {

std::filesystem::path XdgSettingsFolder(const EnvironmentVariable& variable) {
  if (const std::optional<std::string> config = variable("XDG_CONFIG_HOME"); config && !config->empty()) {
    const std::filesystem::path folder(*config);
    if (folder.is_absolute()) return folder / "brellum";
  }
  if (const std::optional<std::string> home = variable("HOME"); home && !home->empty())
    return std::filesystem::path(*home) / ".config" / "brellum";
  return {};
}

bool FolderIsWritable(const std::filesystem::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  // `access` alone would let root through: mode 0555 & 0222 is 0, so that folder is refused before
  // the call.
  return (info.st_mode & 0222) != 0 && ::access(folder.c_str(), W_OK) == 0;
}

std::filesystem::path UserSettingsFolder() {
  return XdgSettingsFolder([](const char* name) -> std::optional<std::string> {
    // A null result must become nullopt here, as a string cannot be built from it.
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
  });
}

}  // namespace brellum::platform
