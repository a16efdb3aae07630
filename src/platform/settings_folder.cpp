/*
 * Chooses the settings folder from variables that the caller's lookup supplies, without reading
 * the environment itself.
 */
#include "platform/settings_folder.h"

namespace brellum::platform {

std::filesystem::path XdgSettingsFolder(const EnvironmentVariable& variable) {
  if (const std::optional<std::string> config = variable("XDG_CONFIG_HOME"); config && !config->empty()) {
    const std::filesystem::path folder(*config);
    if (folder.is_absolute()) return folder / "brellum";
  }
  // An empty HOME counts as unset; it would otherwise give a relative path.
  if (const std::optional<std::string> home = variable("HOME"); home && !home->empty())
    return std::filesystem::path(*home) / ".config" / "brellum";
  return {};
}

}  // namespace brellum::platform
