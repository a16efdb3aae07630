// The Windows side of the file layer: wide names, the executable's path, the read-only
// attribute, files held open by other programs, and Windows error codes.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "errors/errors.h"
#include "platform/file_system.h"
#include "platform/windows_errors.h"
#include "support/folder_listing.h"
#include "support/temp_folder.h"

namespace brellum {
namespace {

using testing::NamesIn;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// The code of the InOutError that the action throws, or 0 when it returns normally, so a case that
// expects a failure also fails when nothing is thrown. An exception of another type passes through
// and fails the test by itself.
int InOutCodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const errors::InOutError& error) {
    return error.Code();
  }
  return 0;
}

// Creates, writes and commits in one go. The constructor, Write and Commit can each be the step
// that throws, and callers see just the resulting code, not which step it came from.
void ReplaceWith(const std::filesystem::path& target, std::string_view bytes) {
  platform::ReplacingFile file(target);
  file.Write(bytes);
  file.Commit();
}

class FileSystemWin : public ::testing::Test {
 protected:
  TempFolder folder_;
};

TEST_F(FileSystemWin, finds_names_with_letters_beyond_the_ansi_code_page) {
  // The name mixes Polish and Japanese letters, which no single-byte Windows code page holds
  // together, so a step that went through the ANSI functions would lose some of them.
  const auto name = folder_.Path() / platform::PathFromUtf8("Łódź 東京.plt");
  WriteBytes(name, "x");
  EXPECT_TRUE(platform::FileExists(name));
  // The file exists by now, so this takes the path that replaces a target, not the one that makes
  // a new file.
  ReplaceWith(name, "y");
  EXPECT_EQ(ReadBytes(name), "y");
}

TEST(FileSystemWinPath, names_this_test_executable) {
  const auto path = platform::ExecutablePath();
  EXPECT_TRUE(path.is_absolute());
  // Ties the test to the executable's build name: built into a program of another name, it fails
  // here.
  EXPECT_EQ(path.filename(), "platform_win_test.exe");
  EXPECT_TRUE(platform::FileExists(path));
}

TEST_F(FileSystemWin, refuses_a_read_only_target_and_keeps_it) {
  const auto target = folder_.Path() / "out.plt";
  WriteBytes(target, "kept");
  ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(InOutCodeOf([&] { ReplaceWith(target, "new"); }), errors::InOutError::kAccessDenied);
  EXPECT_EQ(ReadBytes(target), "kept");
  // The target being the folder's one entry shows that the refused write left no temporary file
  // beside it.
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"out.plt"});
  SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder can go
}

TEST_F(FileSystemWin, a_target_locked_by_another_program_fails_at_commit_and_keeps_it) {
  const auto target = folder_.Path() / "out.plt";
  WriteBytes(target, "kept");
  // Opened without sharing delete access, as a program holding the file open does.
  const HANDLE lock = CreateFileW(target.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(lock, INVALID_HANDLE_VALUE);
  // The code is taken while the handle is still open; the handle is then closed before the checks,
  // so that a failed check cannot leave the file locked.
  const int code = InOutCodeOf([&] { ReplaceWith(target, "new"); });
  CloseHandle(lock);
  // Windows may report the blocked replacement as a sharing violation, which has no code of its
  // own here and becomes kSystemCause, or as access denied.
  EXPECT_TRUE(code == errors::InOutError::kSystemCause || code == errors::InOutError::kAccessDenied) << code;
  EXPECT_EQ(ReadBytes(target), "kept");
  EXPECT_EQ(NamesIn(folder_.Path()), std::vector<std::string>{"out.plt"});
}

TEST_F(FileSystemWin, gives_the_code_of_each_failure) {
  std::filesystem::create_directory(folder_.Path() / "sub");
  struct Case {
    const char* what;
    std::function<void()> action;
    int code;
  };
  // A missing folder gives kInvalidFilename where a missing file gives kFileNotFound, for reading
  // as for writing. The name with a NUL is built with its length of 3, since without it the string
  // would end at the NUL and be the valid name "a".
  const Case cases[] = {
      {"missing folder on writing", [&] { ReplaceWith(folder_.Path() / "none" / "x.plt", "x"); },
       errors::InOutError::kInvalidFilename},
      {"folder as target", [&] { ReplaceWith(folder_.Path() / "sub", "x"); }, errors::InOutError::kAccessDenied},
      {"empty name", [&] { ReplaceWith("", "x"); }, errors::InOutError::kInvalidFilename},
      {"NUL inside a name", [&] { ReplaceWith(folder_.Path() / std::wstring(L"a\0b", 3), "x"); },
       errors::InOutError::kInvalidFilename},
      {"missing file on reading", [&] { platform::ReadingFile(folder_.Path() / "none.plt"); },
       errors::InOutError::kFileNotFound},
      {"missing folder on reading", [&] { platform::ReadingFile(folder_.Path() / "none" / "x.plt"); },
       errors::InOutError::kInvalidFilename},
      {"folder on reading", [&] { platform::ReadingFile(folder_.Path() / "sub"); }, errors::InOutError::kAccessDenied},
  };
  for (const Case& c : cases) EXPECT_EQ(InOutCodeOf(c.action), c.code) << c.what;
}

// Codes 2 to 5 have messages of their own; a full disk has two Windows codes; any other
// code keeps Windows's own message and never passes for one of those codes.
TEST(WindowsErrors, keep_their_code_where_it_has_a_message_and_their_own_message_elsewhere) {
  const std::pair<DWORD, int> cases[] = {
      {ERROR_FILE_NOT_FOUND, 2},
      {ERROR_PATH_NOT_FOUND, 3},
      {ERROR_TOO_MANY_OPEN_FILES, 4},
      {ERROR_ACCESS_DENIED, 5},
      {ERROR_DISK_FULL, 101},
      {ERROR_HANDLE_DISK_FULL, 101},
      {ERROR_SHARING_VIOLATION, errors::InOutError::kSystemCause},
      {ERROR_CRC, errors::InOutError::kSystemCause},
  };
  for (const auto& [windowsCode, code] : cases) {
    SCOPED_TRACE(windowsCode);
    // Set directly before the call that reads it, because a Windows call in between could
    // overwrite the thread's last error; this is also why the trace is set up first.
    SetLastError(windowsCode);
    const errors::InOutError error = platform::LastInOutError();
    EXPECT_EQ(error.Code(), code);
    if (code == errors::InOutError::kSystemCause) {
      // The original Windows number survives in SystemNumber: a sharing violation has the general
      // code kSystemCause but still tells its own number.
      EXPECT_EQ(error.SystemNumber(), static_cast<int>(windowsCode));
      EXPECT_EQ(error.what(), platform::WindowsMessage(windowsCode));
      EXPECT_EQ(std::string(error.what()).find("I/O error"), std::string::npos);
      // Windows ends its system messages with a line break, which has to be gone before the text
      // goes into a box or a status line.
      EXPECT_FALSE(std::string(error.what()).ends_with("\n"));
    }
  }
}

// Windows names one file by names in other case and by its short name.
TEST_F(FileSystemWin, tells_one_file_by_its_names_in_any_case_and_its_short_name) {
  const auto file = folder_.Path() / "A long file name.plt";
  WriteBytes(file, "x");
  std::wstring shortName(MAX_PATH, L'\0');
  // The call returns the length without the closing NUL, so the resize cuts the MAX_PATH buffer to
  // the name itself. On failure it returns 0 and the name becomes empty.
  shortName.resize(GetShortPathNameW(file.c_str(), shortName.data(), MAX_PATH));
  const struct {
    const char* what;
    std::filesystem::path other;
    bool same;
  } cases[] = {
      {"capitals", folder_.Path() / "A LONG FILE NAME.PLT", true},
      {"short name", std::filesystem::path(shortName), true},
      {"another name", folder_.Path() / "A long file name.svg", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(platform::IsSameFile(file, c.other), c.same);
  }
  // Files not made yet, in one folder, by names differing in case only.
  EXPECT_TRUE(platform::IsSameFile(folder_.Path() / "new.svg", folder_.Path() / "NEW.SVG"));
}

}  // namespace
}  // namespace brellum
