/*
 * Checks the platform's file functions against real files in a temporary folder: telling files
 * from folders, telling whether two names stand for one file, reading in blocks, and replacing a
 * file. A replacement is written through an object whose Commit puts the new content under the
 * target's name; without Commit the earlier content stays. Many tests end by listing the folder,
 * which shows that no temporary file was left beside the target. Outside Windows the tests also
 * cover permissions, symbolic links, pipes, devices, very long names and a redirected standard
 * output.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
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

// GoogleTest builds a new fixture object for each test, so tests share neither folder_ nor
// target_.
class FileSystemTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  // Built from folder_, so it must be declared after it: members are initialised in order of
  // declaration. This is a name only; a test that needs the file writes it first.
  std::filesystem::path target_ = folder_.Path() / "target.plt";
};

TEST_F(FileSystemTest, tells_files_from_folders) {
  WriteBytes(target_, "x");
  // A missing name and an empty one are neither file nor folder, and asking about them must not
  // throw.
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
    EXPECT_EQ(platform::FileExists(c.name), c.file);
    EXPECT_EQ(platform::DirectoryExists(c.name), c.folder);
  }
}

// One file under two names: what may never be written over the other.
TEST_F(FileSystemTest, tells_when_two_names_stand_for_one_file) {
  const std::filesystem::path& file = target_;
  const std::filesystem::path other = folder_.Path() / "other.plt", sub = folder_.Path() / "sub";
  WriteBytes(file, "x");
  WriteBytes(other, "x");
  std::filesystem::create_directory(sub);
  // A hard link is a second name for the same file, while other.plt merely holds the same byte.
  // Comparing contents could not tell the two apart.
  std::filesystem::create_hard_link(file, folder_.Path() / "hard.plt");
#ifndef _WIN32  // symbolic links need rights that Windows users rarely have
  std::filesystem::create_symlink(file, folder_.Path() / "link.plt");
  // A relative link is resolved from the folder that holds it, so this one leads to new.plt beside
  // it.
  std::filesystem::create_symlink("new.plt", folder_.Path() / "to-new.plt");  // leads to no file yet
  std::filesystem::create_symlink(sub, folder_.Path() / "sub-link");
#endif
  // Where no file exists there is no identity to compare, so the answer must come from where the
  // names lead once "..", "." and links are resolved.
  const struct {
    const char* what;
    std::filesystem::path a, b;
    bool same;
  } cases[] = {
      {"the same name", file, file, true},
      {"the name spelt another way", file, sub / ".." / "target.plt", true},
      {"a hard link", file, folder_.Path() / "hard.plt", true},
      {"another file of the same content", file, other, false},
      {"a file and a name of no file", file, folder_.Path() / "new.plt", false},
      {"one name of no file yet", folder_.Path() / "new.plt", sub / ".." / "new.plt", true},
      {"names of no file in two folders", folder_.Path() / "new.plt", sub / "new.plt", false},
      {"names of no file in a missing folder", folder_.Path() / "gone" / "new.plt",
       folder_.Path() / "gone" / "." / "new.plt", true},
#ifndef _WIN32
      {"a symbolic link", folder_.Path() / "link.plt", file, true},
      {"a link to a file not made yet", folder_.Path() / "to-new.plt", folder_.Path() / "new.plt", true},
      {"a name in a linked folder", folder_.Path() / "sub-link" / "new.plt", sub / "new.plt", true},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::IsSameFile(c.a, c.b), c.same);
    // The answer must not depend on which name is given first.
    EXPECT_EQ(platform::IsSameFile(c.b, c.a), c.same);
  }
}

TEST_F(FileSystemTest, reading_file_gives_every_byte_then_the_end) {
  // Three blocks of 1 MiB and 17 bytes more, so the end of the file does not fall on a block's
  // edge.
  std::string bytes(3 * (1 << 20) + 17, '\0');
  // The pattern repeats every 251 bytes, which does not divide the block size: the first block
  // starts with 0, the second with 39. A block repeated or out of place would therefore show.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  WriteBytes(target_, bytes);
  platform::ReadingFile file(target_);
  std::string read;
  std::vector<char> block(1 << 20);
  // Appends just the bytes each call reports, so a block may come back partly filled; zero is what
  // ends the loop.
  for (std::size_t got; (got = file.Read(block.data(), block.size())) > 0;) read.append(block.data(), got);
  EXPECT_EQ(read, bytes);
  EXPECT_EQ(file.Read(block.data(), block.size()), 0u);
}

TEST_F(FileSystemTest, reading_file_opened_for_writing_too_refuses_what_cannot_be_written) {
  WriteBytes(target_, "record");
  std::filesystem::create_directory(folder_.Path() / "sub");
  char byte = 0;
  platform::ReadingFile writable(target_, platform::ReadingFile::Access::ReadAndWrite);
  EXPECT_EQ(writable.Read(&byte, 1), 1u);
  EXPECT_EQ(byte, 'r');
  // Replaces all permissions with read for owner and group, so nobody is left with the right to
  // write.
  std::filesystem::permissions(target_, std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  const struct {
    std::filesystem::path name;
    int code;
  } cases[] = {
      {target_, errors::InOutError::kAccessDenied},  // also for a user whom the system would let write it
      {folder_.Path() / "sub", errors::InOutError::kAccessDenied},
      {folder_.Path() / "missing.plt", errors::InOutError::kFileNotFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      platform::ReadingFile file(c.name, platform::ReadingFile::Access::ReadAndWrite);
      // Reached only if the constructor did not throw. It records a failure without ending the
      // test, so the remaining names are still tried.
      ADD_FAILURE() << "opened";
    } catch (const errors::InOutError& error) {
      EXPECT_EQ(error.Code(), c.code);
    }
  }
  platform::ReadingFile readable(target_);  // for reading only, it opens
  EXPECT_EQ(readable.Read(&byte, 1), 1u);
}

TEST_F(FileSystemTest, replacing_file_changes_nothing_until_committed) {
  WriteBytes(target_, "earlier");
  {
    // Leaves its scope without Commit, so the checks below see what the destructor leaves behind.
    platform::ReplacingFile file(target_);
    file.Write("later");
    EXPECT_EQ(ReadBytes(target_), "earlier");
  }
  EXPECT_EQ(ReadBytes(target_), "earlier");
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"target.plt"});
}

TEST_F(FileSystemTest, replacing_file_replaces_whole_when_committed) {
  for (const bool existed : {false, true}) {
    // Far longer than the 8 bytes of "new text", so a tail of the earlier content would show if
    // the file were overwritten in place. The first pass has no file to replace.
    if (existed) WriteBytes(target_, std::string(100000, 'e'));
    platform::ReplacingFile file(target_);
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
    platform::ReplacingFile file(target_);
    file.Write("text");
    // The target becomes a folder that is not empty before the move.
    std::filesystem::create_directories(inner);
    EXPECT_THROW(file.Commit(), errors::InOutError);
  }
  // Checked after the object is gone: neither the failed Commit nor the destructor may harm the
  // folder now in the target's place.
  EXPECT_TRUE(std::filesystem::exists(inner));
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"target.plt"});
}

#ifndef _WIN32
mode_t ModeOf(const std::filesystem::path& name) {
  // Zeroed first, so a failed stat gives mode 0, which matches none of the expected modes.
  struct stat info {};
  ::stat(name.c_str(), &info);
  // Drops the file type bits and keeps the permission, set-id and sticky bits.
  return info.st_mode & 07777;
}

TEST_F(FileSystemTest, replacing_file_keeps_the_permissions_of_the_file_it_replaces) {
  WriteBytes(target_, "earlier");
  ::chmod(target_.c_str(), 0640);
  platform::ReplacingFile file(target_);
  file.Write("later");
  file.Commit();
  EXPECT_EQ(ModeOf(target_), 0640u);

  const std::filesystem::path fresh = folder_.Path() / "fresh.plt";
  // A new file's mode depends on the process's mask: 0666 without the bits of 022 is 0644. The
  // mask is fixed for the whole life of the write up to Commit, then put back, since it is shared
  // by the process.
  const mode_t mask = ::umask(022);
  platform::ReplacingFile freshFile(fresh);
  freshFile.Commit();
  ::umask(mask);
  EXPECT_EQ(ModeOf(fresh), 0644u);
}

// Symbolic links stay links: the file they lead to is replaced.
TEST_F(FileSystemTest, replacing_through_a_symbolic_link_keeps_the_link) {
  std::filesystem::create_directory(folder_.Path() / "real");
  const std::filesystem::path real = folder_.Path() / "real" / "corridor.plt";
  const struct {
    const char* what;
    std::filesystem::path linkTo;  // what the link holds
    bool fileExists;
  } cases[] = {
      {"absolute link", real, true},
      {"relative link", "real/corridor.plt", true},
      {"link to nothing yet", real, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what the previous case left. Removing target_ removes the link itself, not the file
    // it leads to, and removing a missing name is no error.
    std::filesystem::remove(real);
    std::filesystem::remove(target_);
    if (c.fileExists) WriteBytes(real, "earlier");
    std::filesystem::create_symlink(c.linkTo, target_);
    platform::ReplacingFile file(target_);
    file.Write("later");
    file.Commit();
    EXPECT_TRUE(std::filesystem::is_symlink(target_));
    EXPECT_EQ(ReadBytes(real), "later");
    // Looks in the linked file's folder, where a temporary file could also have been left.
    EXPECT_EQ(NamesIn(folder_.Path() / "real"), std::vector<std::string>{"corridor.plt"});
  }
  // A chain of links, and a link to a link.
  std::filesystem::remove(target_);
  std::filesystem::create_symlink(real, folder_.Path() / "first.plt");
  std::filesystem::create_symlink("first.plt", target_);
  platform::ReplacingFile file(target_);
  file.Write("chained");
  file.Commit();
  EXPECT_TRUE(std::filesystem::is_symlink(target_));
  EXPECT_TRUE(std::filesystem::is_symlink(folder_.Path() / "first.plt"));
  EXPECT_EQ(ReadBytes(real), "chained");
}

TEST_F(FileSystemTest, a_loop_of_links_is_an_error) {
  std::filesystem::create_symlink("other.plt", target_);
  std::filesystem::create_symlink("target.plt", folder_.Path() / "other.plt");
  // The constructor itself must throw: target.plt leads to other.plt, which leads back, so there
  // is no file to replace.
  EXPECT_THROW(platform::ReplacingFile{target_}, errors::InOutError);
}

// A pipe and a device are written to, never replaced by a file.
TEST_F(FileSystemTest, outputs_that_are_no_regular_file_are_written_in_place) {
  const std::filesystem::path fifo = folder_.Path() / "pipe.plt";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  // Opening a pipe normally waits until the other end is opened too, so reader and writer need
  // separate threads.
  std::thread reader([&] { received = ReadBytes(fifo); });
  {
    platform::ReplacingFile file(fifo);
    file.Write("through ");
    file.Write("the pipe");
    file.Commit();
  }
  // Joined after the writer's scope, because a reader meets the end of a pipe only once the
  // writing end is closed. Only then may received be read here.
  reader.join();
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"pipe.plt"});

  platform::ReplacingFile null("/dev/null");
  null.Write("nothing");
  null.Commit();
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

std::string TwoByteLetters(int count) {
  std::string letters;
  // One letter in UTF-8, so the string has twice count bytes.
  for (int i = 0; i < count; ++i) letters += "\xC3\xA9";
  return letters;
}

// The temporary name is the target's with an ending; it must not pass the name limit.
TEST_F(FileSystemTest, names_at_the_length_limit_are_replaced) {
  // The leading "n" puts the letters at odd byte offsets; without it they start at even ones. A
  // cut at one given offset thus falls between letters in one name and inside a letter in the
  // other.
  const struct {
    const char* what;
    std::string name;
  } cases[] = {
      {"250 bytes", std::string(246, 'n') + ".plt"},
      {"255 bytes", std::string(251, 'n') + ".plt"},
      {"255 bytes of two-byte letters, cut between two", "n" + TwoByteLetters(125) + ".plt"},
      {"254 bytes of two-byte letters, cut inside one", TwoByteLetters(125) + ".plt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path target = folder_.Path() / c.name;
    WriteBytes(target, "earlier");
    platform::ReplacingFile file(target);
    file.Write("later");
    file.Commit();
    EXPECT_EQ(ReadBytes(target), "later");
    EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{c.name});
    // Leaves the folder empty, so the next case's listing holds its own name alone.
    std::filesystem::remove(target);
  }
}

TEST_F(FileSystemTest, standard_output_is_told_from_other_files) {
  WriteBytes(target_, "x");
  EXPECT_FALSE(platform::IsStandardOutput(target_));
  EXPECT_FALSE(platform::IsStandardOutput(folder_.Path() / "missing"));
  // Keeps the real standard output so that it can be put back below.
  const int saved = ::dup(STDOUT_FILENO);
  const int fd = ::open(target_.c_str(), O_WRONLY);
  ::dup2(fd, STDOUT_FILENO);
  // The answers are stored and checked only after the restore, as a failure message printed now
  // would go into the target file.
  const bool redirected = platform::IsStandardOutput(target_) && platform::IsStandardOutput("/dev/stdout");
  ::dup2(saved, STDOUT_FILENO);
  ::close(fd);
  ::close(saved);
  EXPECT_TRUE(redirected);
}
#endif

}  // namespace
}  // namespace brellum
