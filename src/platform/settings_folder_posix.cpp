#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/settings_folder.h"

namespace brellum::platform {

bool FolderIsWritable(const std::filesystem::path& folder) {
  struct stat info {};
  if (::stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  return (info.st_mode & 0222) != 0 && ::access(folder.c_str(), W_OK) == 0;
}

std::filesystem::path UserSettingsFolder() {
  return XdgSettingsFolder([](const char* name) -> std::optional<std::string> {
    if (const char* value = std::getenv(name)) return std::string(value);
    return std::nullopt;
  });
}

}  // namespace brellum::platform
