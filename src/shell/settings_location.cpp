/*
 * Tries the executable's folder, then the user's, and returns the first that can serve. When
 * neither can, it still returns a folder, with the reason in problem, so callers must test problem
 * before saving.
 */
#include "shell/settings_location.h"

#include <system_error>

#include "platform/file_system.h"
#include "platform/settings_folder.h"
#include "shell/config_file.h"

namespace brellum::shell {
namespace {

// u8string gives char8_t text, which is copied byte by byte so that messages stay UTF-8.
std::string FolderText(const std::filesystem::path& folder) {
  const std::u8string text = folder.u8string();
  return std::string(text.begin(), text.end());
}

std::string NotKept(const std::string& cause) { return cause + "; the settings of this run will not be kept"; }

}  // namespace

SettingsLocation ChooseSettingsLocation(const std::filesystem::path& exeFolder,
                                        const std::filesystem::path& userFolder) {
  if (platform::FileExists(ConfigFilePath(exeFolder)) || platform::FolderIsWritable(exeFolder)) return {exeFolder, {}};
  if (userFolder.empty())
    return {exeFolder, NotKept("The folder '" + FolderText(exeFolder) +
                               "' cannot be written and the system names no settings folder")};
  std::error_code error;
  std::filesystem::create_directories(userFolder, error);
  // The error code is what tells of failure; create_directories also returns false for a folder
  // that already exists.
  if (error)
    return {userFolder,
            NotKept("The settings folder '" + FolderText(userFolder) + "' cannot be created: " + error.message())};
  if (!platform::FolderIsWritable(userFolder))
    return {userFolder, NotKept("The settings folder '" + FolderText(userFolder) + "' cannot be written")};
  return {userFolder, {}};
}

}  // namespace brellum::shell
