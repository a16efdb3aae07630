#include "shell/settings_location.h"

#include <gtest/gtest.h>

#include "ozi/recording_ozi_link.h"
#include "shell/about_text.h"
#include "shell/main_window_logic.h"
#include "support/temp_folder.h"
#include "fake_main_window_view.h"

namespace brellum {
namespace {

using testing::TempFolder;
using testing::WriteBytes;
namespace fs = std::filesystem;

// Folders closed by their permissions: POSIX only (Windows folders are closed by their
// access lists, which the tests' Wine does not enforce).
#ifndef _WIN32
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;

// A program folder and a home under one temporary folder; the program folder is closed
// as an installed program's is, unless a case says otherwise.
struct Places {
  TempFolder root;
  fs::path exeFolder = root.Path() / "bin";
  fs::path userFolder = root.Path() / "home" / ".config" / "brellum";
};

enum class Chosen { ExeFolder, UserFolder };

struct LocationCase {
  const char* name;
  bool exeFolderWritable;
  bool settingsBesideExe;
  // Changes the home before the choice: makes a folder in the way, or closes one.
  void (*prepareHome)(const Places&);
  bool noUserFolder;
  Chosen chosen;
  const char* problem;  // the start of the problem text; empty when the settings can be kept
};

void LeaveAlone(const Places&) {}
void FileInPlaceOfConfigFolder(const Places& places) {
  fs::create_directories(places.userFolder.parent_path().parent_path());
  WriteBytes(places.userFolder.parent_path(), "not a folder");
}
void ClosedUserFolder(const Places& places) {
  fs::create_directories(places.userFolder);
  fs::permissions(places.userFolder, kReadOnlyFolder);
}

const LocationCase kLocationCases[] = {
    {"settings beside the executable stay there", false, true, LeaveAlone, false, Chosen::ExeFolder, ""},
    {"a writable executable folder keeps them", true, false, LeaveAlone, false, Chosen::ExeFolder, ""},
    {"a closed executable folder sends them home", false, false, LeaveAlone, false, Chosen::UserFolder, ""},
    {"a settings folder that cannot be made", false, false, FileInPlaceOfConfigFolder, false, Chosen::UserFolder,
     "The settings folder '"},
    {"a settings folder that cannot be written", false, false, ClosedUserFolder, false, Chosen::UserFolder,
     "The settings folder '"},
    {"no settings folder at all", false, false, LeaveAlone, true, Chosen::ExeFolder, "The folder '"},
};

class SettingsLocationTest : public ::testing::TestWithParam<LocationCase> {
 protected:
  void SetUp() override {
    const LocationCase& c = GetParam();
    fs::create_directories(places_.exeFolder);
    if (c.settingsBesideExe) WriteBytes(places_.exeFolder / "Brellum.Cfg", std::string(532, '\0'));
    if (!c.exeFolderWritable) fs::permissions(places_.exeFolder, kReadOnlyFolder);
    c.prepareHome(places_);
  }
  void TearDown() override {
    // Open again what the case closed, so the temporary folder can go.
    for (const fs::path& folder : {places_.exeFolder, places_.userFolder})
      if (fs::is_directory(folder)) fs::permissions(folder, fs::perms::owner_all);
  }
  fs::path UserFolder() const { return GetParam().noUserFolder ? fs::path() : places_.userFolder; }

  Places places_;
};

TEST_P(SettingsLocationTest, chooses_the_folder_and_tells_why_it_cannot_hold_them) {
  const LocationCase& c = GetParam();
  const shell::SettingsLocation location = shell::ChooseSettingsLocation(places_.exeFolder, UserFolder());
  EXPECT_EQ(location.folder, c.chosen == Chosen::ExeFolder ? places_.exeFolder : places_.userFolder);
  if (*c.problem == '\0') {
    EXPECT_EQ(location.problem, "");
    EXPECT_TRUE(fs::is_directory(location.folder));
  } else {
    EXPECT_EQ(location.problem.rfind(c.problem, 0), 0u) << location.problem;
    EXPECT_NE(location.problem.find("will not be kept"), std::string::npos) << location.problem;
  }
}

// The window with these places: a problem shows once in the status line, closing
// saves the settings where they were chosen to live or, with a problem, nowhere and
// without an error box; About names the file.
TEST_P(SettingsLocationTest, the_window_keeps_its_settings_there_or_says_once_why_not) {
  const LocationCase& c = GetParam();
  // Replacing the record beside the executable needs its folder open; the settings
  // file's own tests cover a closed one.
  if (c.settingsBesideExe) fs::permissions(places_.exeFolder, fs::perms::owner_all);
  ozi::RecordingOziLink ozi{0};
  const platform::FixedClock clock({2024, 3, 15, 12, 0, 0, 0});
  shell::MainWindowLogic logic(places_.exeFolder, UserFolder(), ozi, clock, platform::RegionalSettings{}, false);
  testing::FakeMainWindowView view;
  logic.FormCreate(view);
  logic.FormShow(view);
  EXPECT_EQ(view.status, logic.Settings().problem);
  EXPECT_TRUE(view.errors.empty());
  view.controls.CorridorWidth = 77;
  logic.FormClose(view);
  EXPECT_TRUE(view.errors.empty());

  const fs::path file = logic.Settings().folder / "Brellum.Cfg";
  EXPECT_EQ(fs::exists(file), *c.problem == '\0');
  if (*c.problem == '\0') {
    shell::tConfig saved;
    shell::LoadConfigFile(saved, places_.exeFolder, logic.Settings().folder);
    EXPECT_EQ(saved.CorridorWidth, 77);
    // The record's own field still names the executable's folder.
    EXPECT_EQ(shell::ConfigText(saved.ExeFolder), shell::ExeFolderText(places_.exeFolder));
  }
  EXPECT_NE(shell::AboutText(logic.Settings()).find("Settings file: " + file.string()), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsLocationTest, ::testing::ValuesIn(kLocationCases),
                         [](const ::testing::TestParamInfo<LocationCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

#endif

TEST(AboutText, names_the_version_the_licence_and_the_settings_file) {
  const fs::path folder = fs::path("home") / "someone" / ".config" / "brellum";
  const std::string text = shell::AboutText({folder, ""});
  EXPECT_EQ(text.rfind("Brellum v1.0.2.0\n", 0), 0u) << text;
  EXPECT_NE(text.find("All rights reserved."), std::string::npos) << text;
  EXPECT_NE(text.find("\nSettings file: " + (folder / "Brellum.Cfg").string()), std::string::npos) << text;
  EXPECT_NE(shell::AboutText({"/x", "No room"}).find("\n(No room)"), std::string::npos);
}

}  // namespace
}  // namespace brellum
