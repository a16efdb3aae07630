/*
 * Joins the About box's lines into one string, ending with the settings file's full path and, if
 * there is one, the settings problem in brackets.
 */
#include "shell/about_text.h"

#include "shell/config_file.h"
#include "shell/version_info.h"
#include "shell/version_text.h"

namespace brellum::shell {

std::string AboutText(const SettingsLocation& settings) {
  const std::u8string file = ConfigFilePath(settings.folder).u8string();
  std::string text = "Brellum" + GetVersionText() + "\n";
  text += "Corridors around OziExplorer tracks.\n";
  text += BRELLUM_LICENCE_TEXT "\n\n";
  // u8string() gives char8_t, which std::string does not take directly, so the bytes are copied
  // across.
  text += "Settings file: " + std::string(file.begin(), file.end());
  if (!settings.problem.empty()) text += "\n(" + settings.problem + ")";
  return text;
}

}  // namespace brellum::shell
