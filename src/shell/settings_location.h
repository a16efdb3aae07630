// Where the settings file lives. Beside the executable when a Brellum.Cfg is already
// there or that folder can be written: the portable use the file was made for. An
// installed program, whose folder the user cannot write, keeps the same record in the
// user's settings folder instead, made on first use. When neither can hold it the
// window says why once and goes on without keeping its settings.
#pragma once

#include <filesystem>
#include <string>

namespace brellum::shell {

struct SettingsLocation {
  std::filesystem::path folder;  // where Brellum.Cfg is read and written
  std::string problem;           // why this run's settings cannot be kept there; empty when they can
};

// Chooses between `exeFolder` and `userFolder` (platform::UserSettingsFolder(), empty
// when the system names none) and makes the user's folder when it is chosen and missing.
SettingsLocation ChooseSettingsLocation(const std::filesystem::path& exeFolder,
                                        const std::filesystem::path& userFolder);

}  // namespace brellum::shell
