// brellum-cli.exe's report of a file whose name has letters beyond ASCII: UTF-8 bytes
// when its output goes to a file (or a pipe), the same letters on a console.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/text_encoding.h"
#include "support/temp_folder.h"

namespace brellum {
namespace {

using testing::ReadBytes;
using testing::TempFolder;

const std::wstring kOutputName = L"C\u00f4te-\u6771.plt";  // "Côte-東.plt"

class CliOutputWin : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(CopyFileW((std::filesystem::path(BRELLUM_TEST_DATA) / "tracks" / "vezelay-short.plt").c_str(),
                          (folder_.Path() / "track.plt").c_str(), FALSE));
  }

  // Runs brellum-cli.exe in the folder with its standard output and error on `output`;
  // its exit code, or -1 when it did not end within a minute.
  long RunCli(HANDLE output) const {
    std::wstring commandLine =
        L"\"" + std::filesystem::path(BRELLUM_CLI_PATH).wstring() + L"\" --width 50 track.plt \"" + kOutputName + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = output;
    startup.hStdError = output;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, folder_.Path().c_str(),
                        &startup, &process))
      return -1;
    DWORD exitCode = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<long>(exitCode);
  }

  TempFolder folder_;
};

SECURITY_ATTRIBUTES Inheritable() { return {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE}; }

TEST_F(CliOutputWin, a_redirected_report_names_the_file_in_utf8) {
  SECURITY_ATTRIBUTES inheritable = Inheritable();
  const std::filesystem::path report = folder_.Path() / "report.txt";
  const HANDLE file = CreateFileW(report.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const long exitCode = RunCli(file);
  CloseHandle(file);
  EXPECT_EQ(exitCode, 0) << ReadBytes(report);
  const std::string name = platform::Utf8FromWide(kOutputName);
  EXPECT_NE(ReadBytes(report).find(name + "'"), std::string::npos) << ReadBytes(report);
}

// The console's own characters, read back after the program has written to it.
TEST_F(CliOutputWin, a_report_on_the_console_shows_the_letters_of_the_name) {
  FreeConsole();  // a console of the test's own, whatever it was started with
  if (!AllocConsole()) GTEST_SKIP() << "no console can be made here";
  const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
  SetHandleInformation(console, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
  CONSOLE_SCREEN_BUFFER_INFO before{};
  // Wine without a display makes a console whose screen cannot be read back.
  if (!GetConsoleScreenBufferInfo(console, &before)) GTEST_SKIP() << "this console's screen cannot be read back";
  EXPECT_EQ(RunCli(console), 0);
  CONSOLE_SCREEN_BUFFER_INFO after{};
  ASSERT_TRUE(GetConsoleScreenBufferInfo(console, &after));
  std::wstring shown;
  for (SHORT row = before.dwCursorPosition.Y; row <= after.dwCursorPosition.Y; ++row) {
    std::wstring line(static_cast<std::size_t>(after.dwSize.X), L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, line.data(), static_cast<DWORD>(line.size()), {0, row}, &read);
    shown += line.substr(0, read);
  }
  FreeConsole();
  EXPECT_NE(shown.find(kOutputName + L"'"), std::wstring::npos) << platform::Utf8FromWide(shown);
}

}  // namespace
}  // namespace brellum
