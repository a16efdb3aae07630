/*
 * Words the advice added to a refusal's cause, naming the folder in UTF-8 whatever the platform's
 * own path encoding.
 */
#include "platform/file_system.h"

namespace brellum::platform {

errors::InOutError FolderRefusal(const errors::InOutError& cause, const std::filesystem::path& folder) {
  const std::u8string name = folder.u8string();
  return cause.Advising("the folder '" + std::string(name.begin(), name.end()) +
                        "' takes no new files, so choose another folder");
}

}  // namespace brellum::platform
