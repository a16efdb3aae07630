#include "platform/file_system.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <string>
#include <vector>

#include "errors/errors.h"
#include "support/folder_listing.h"
#include "support/temp_folder.h"

namespace brellum {
namespace {

using testing::NamesIn;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

class FileSystemTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  std::filesystem::path target_ = folder_.Path() / "target.plt";
};

TEST_F(FileSystemTest, tells_files_from_folders) {
  WriteBytes(target_, "x");
  const struct {
    std::filesystem::path name;
    bool file, folder;
  } cases[] = {
      {target_, true, false},
      {folder_.Path(), false, true},
      {folder_.Path() / "missing", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FileExists(c.name), c.file);
    EXPECT_EQ(DirectoryExists(c.name), c.folder);
  }
}

TEST_F(FileSystemTest, reading_file_gives_every_byte_then_the_end) {
  std::string bytes(3 * (1 << 20) + 17, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  WriteBytes(target_, bytes);
  ReadingFile file(target_);
  std::string read;
  std::vector<char> block(1 << 20);
  for (std::size_t got; (got = file.Read(block.data(), block.size())) > 0;) read.append(block.data(), got);
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(file.Read(block.data(), block.size()), 0u);
}

TEST_F(FileSystemTest, replacing_file_changes_nothing_until_committed) {
  WriteBytes(target_, "earlier");
  {
    ReplacingFile file(target_);
    file.Write("later");
    EXPECT_EQ(ReadBytes(target_), "earlier");
  }
  EXPECT_EQ(ReadBytes(target_), "earlier");
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"target.plt"});
}

TEST_F(FileSystemTest, replacing_file_replaces_whole_when_committed) {
  for (const bool existed : {false, true}) {
    if (existed) WriteBytes(target_, std::string(100000, 'e'));
    ReplacingFile file(target_);
    file.Write("new ");
    file.Write("text");
    file.Commit();
    EXPECT_EQ(ReadBytes(target_), "new text");
    EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"target.plt"});
  }
}

TEST_F(FileSystemTest, a_failed_commit_leaves_no_temporary_file) {
  std::filesystem::path inner = target_ / "inner";
  {
    ReplacingFile file(target_);
    file.Write("text");
    // The target becomes a folder that is not empty before the move.
    std::filesystem::create_directories(inner);
    EXPECT_THROW(file.Commit(), InOutError);
  }
  EXPECT_TRUE(std::filesystem::exists(inner));
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"target.plt"});
}

#ifndef _WIN32
mode_t ModeOf(const std::filesystem::path& name) {
  struct stat info {};
  ::stat(name.c_str(), &info);
  return info.st_mode & 07777;
}

TEST_F(FileSystemTest, replacing_file_keeps_the_permissions_of_the_file_it_replaces) {
  WriteBytes(target_, "earlier");
  ::chmod(target_.c_str(), 0640);
  ReplacingFile file(target_);
  file.Write("later");
  file.Commit();
  EXPECT_EQ(ModeOf(target_), 0640u);

  const std::filesystem::path fresh = folder_.Path() / "fresh.plt";
  const mode_t mask = ::umask(022);
  ReplacingFile freshFile(fresh);
  freshFile.Commit();
  ::umask(mask);
  EXPECT_EQ(ModeOf(fresh), 0644u);
}
#endif

}  // namespace
}  // namespace brellum
