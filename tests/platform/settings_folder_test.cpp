/*
 * Checks how the settings folder is chosen from environment variables and how a folder is judged
 * writable. The first test looks names up in a map through a lambda, so it depends on no variable
 * of the machine it runs on. The second works on real entries inside a temporary folder and also
 * checks that the probing leaves no trace.
 */
#include "platform/settings_folder.h"

#include <gtest/gtest.h>

#include <map>

#include "support/folder_listing.h"
#include "support/temp_folder.h"

namespace brellum {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

#ifndef _WIN32
TEST(XdgSettingsFolder, follows_the_freedesktop_rules) {
  const struct {
    const char* name;
    std::map<std::string, std::string> environment;
    std::filesystem::path expected;
  } cases[] = {
      {"XDG_CONFIG_HOME set", {{"XDG_CONFIG_HOME", "/cfg"}, {"HOME", "/home/a"}}, "/cfg/brellum"},
      {"XDG_CONFIG_HOME unset", {{"HOME", "/home/a"}}, "/home/a/.config/brellum"},
      {"XDG_CONFIG_HOME empty", {{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/a"}}, "/home/a/.config/brellum"},
      {"XDG_CONFIG_HOME relative", {{"XDG_CONFIG_HOME", "cfg"}, {"HOME", "/home/a"}}, "/home/a/.config/brellum"},
      {"neither set", {}, ""},
      {"HOME empty", {{"HOME", ""}}, ""},
  };
  for (const auto& c : cases) {
    const std::filesystem::path folder =
        platform::XdgSettingsFolder([&](const char* name) -> std::optional<std::string> {
          const auto found = c.environment.find(name);
          // Unset comes back as nullopt and empty as "", so the table can tell the two apart; for
          // XDG_CONFIG_HOME both must lead to the folder under HOME.
          if (found == c.environment.end()) return std::nullopt;
          return found->second;
        });
    EXPECT_EQ(folder, c.expected) << c.name;
  }
}

#endif

TEST(FolderIsWritable, only_an_existing_folder_open_to_writing) {
  TempFolder folder;
  // These two names are all that the test itself creates, and the listing at the end counts on
  // that.
  const std::filesystem::path file = folder.Path() / "file", closed = folder.Path() / "closed";
  WriteBytes(file, "x");
  std::filesystem::create_directory(closed);
#ifndef _WIN32
  // Closed to everyone, root too, as a read-only file is.
  std::filesystem::permissions(closed, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
#endif
  const struct {
    std::filesystem::path folder;
    bool writable;
  } cases[] = {
      {folder.Path(), true},
      {folder.Path() / "missing", false},
      {file, false},
#ifndef _WIN32
      {closed, false},
#endif
  };
  for (const auto& c : cases) EXPECT_EQ(platform::FolderIsWritable(c.folder), c.writable) << c.folder;
  // The test of a folder leaves nothing in it.
  EXPECT_EQ(testing::NamesIn(folder.Path()), (std::vector<std::string>{"closed", "file"}));
  // The closed folder gets its owner rights back, so the test does not leave a read-only folder
  // behind.
  std::filesystem::permissions(closed, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace brellum
