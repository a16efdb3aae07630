// The binding to oziapi.dll, held against a fake library that records what it gets.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "ozi/ozi_link.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "support/temp_folder.h"

namespace brellum {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

std::filesystem::path BuiltFile(const char* name) { return platform::ExecutablePath().parent_path() / name; }

unsigned short X87ControlWord() {
  unsigned short word = 0;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word;
}

// Each test installs its own oziapi.dll in a folder of its own, which it adds to the
// loader's folders (the test binary's folder holds none), with the fake's log in the
// same folder.
class OziLinkWin : public ::testing::Test {
 protected:
  void SetUp() override {
    added_ = AddDllDirectory(folder_.Path().c_str());
    ASSERT_NE(added_, nullptr);
    SetEnvironmentVariableW(L"BRELLUM_FAKE_OZIAPI_LOG", log_.c_str());
    SetEnvironmentVariableW(L"BRELLUM_FAKE_OZIAPI_PROBE", nullptr);
  }
  void TearDown() override {
    if (added_ != nullptr) RemoveDllDirectory(added_);
    SetEnvironmentVariableW(L"BRELLUM_FAKE_OZIAPI_LOG", nullptr);
    SetEnvironmentVariableW(L"BRELLUM_FAKE_OZIAPI_PROBE", nullptr);
  }

  void Install(const std::filesystem::path& library) {
    ASSERT_TRUE(CopyFileW(library.c_str(), (folder_.Path() / "oziapi.dll").c_str(), FALSE)) << library.string();
  }
  void InstallBytes(const std::string& bytes) { WriteBytes(folder_.Path() / "oziapi.dll", bytes); }

  // The calls that reached the fake library, one line each.
  std::vector<std::string> Calls() const {
    std::istringstream lines(ReadBytes(log_));
    std::vector<std::string> calls;
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    return calls;
  }

  TempFolder folder_;
  std::filesystem::path log_ = folder_.Path() / "calls.log";
  DLL_DIRECTORY_COOKIE added_ = nullptr;
};

TEST_F(OziLinkWin, passes_probe_slot_name_and_close_through_to_the_library) {
  Install(BuiltFile("fake_oziapi.dll"));
  {
    const auto link = ozi::OpenOziLink();
    EXPECT_EQ(link->oziFindOzi(), 0);
    link->oziLoadTRKfile(75, "C:\\Tracks\\out corridor.plt");
    link->oziCloseApi();
  }
  const std::vector<std::string> expected = {"oziFindOzi", "oziLoadTRKfile 75 C:\\Tracks\\out corridor.plt",
                                             "oziCloseApi"};
  EXPECT_EQ(Calls(), expected);
}

TEST_F(OziLinkWin, answers_the_libraries_probe_result_unchanged) {
  Install(BuiltFile("fake_oziapi.dll"));
  SetEnvironmentVariableW(L"BRELLUM_FAKE_OZIAPI_PROBE", L"-7");
  EXPECT_EQ(ozi::OpenOziLink()->oziFindOzi(), -7);
  EXPECT_EQ(Calls(), std::vector<std::string>{"oziFindOzi"});
}

TEST_F(OziLinkWin, passes_a_relative_name_as_it_is_given) {
  Install(BuiltFile("fake_oziapi.dll"));
  ozi::OpenOziLink()->oziLoadTRKfile(1, "out.plt");
  EXPECT_EQ(Calls(), std::vector<std::string>{"oziLoadTRKfile 1 out.plt"});
}

TEST_F(OziLinkWin, passes_the_name_in_the_ansi_code_page) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs the Western European code page 1252";
  Install(BuiltFile("fake_oziapi.dll"));
  ozi::OpenOziLink()->oziLoadTRKfile(3, "Zürich–Genève.plt");
  // One byte a character in 1252: ü is 0xFC, the en dash 0x96, è 0xE8.
  EXPECT_EQ(Calls(), std::vector<std::string>{"oziLoadTRKfile 3 Z\xFCrich\x96Gen\xE8ve.plt"});
}

TEST_F(OziLinkWin, refuses_a_name_the_code_page_cannot_hold_without_calling_the_library) {
  if (GetACP() != 1252) GTEST_SKIP() << "needs the Western European code page 1252";
  Install(BuiltFile("fake_oziapi.dll"));
  const auto link = ozi::OpenOziLink();
  // Łódź has no 1252 form; "ā" would pass as "a" by best fit, naming another file.
  for (const char* name : {"C:\\Łódź.plt", "C:\\Māori.plt", "東京.plt"}) {
    EXPECT_THROW(link->oziLoadTRKfile(2, name), platform::AnsiTextError) << name;
  }
  EXPECT_EQ(Calls(), std::vector<std::string>{});
}

TEST_F(OziLinkWin, keeps_our_floating_point_control_across_the_library) {
  Install(BuiltFile("fake_oziapi.dll"));
  const unsigned short before = X87ControlWord();
  const auto link = ozi::OpenOziLink();
  EXPECT_EQ(X87ControlWord(), before);
  link->oziFindOzi();
  link->oziLoadTRKfile(1, "a.plt");
  link->oziCloseApi();
  EXPECT_EQ(X87ControlWord(), before);
  // The fake unmasked the divide-by-zero trap in its runtime; ours still gives infinity.
  volatile double zero = 0;
  EXPECT_TRUE(std::isinf(1 / zero));
}

// Libraries that cannot serve: the link says OziExplorer is absent and calls nothing.
struct BrokenLibrary {
  const char* what;
  enum { None, Bytes, BuiltFile } install;
  std::string content;  // the bytes, or the name of the built file, to install as oziapi.dll
};

class OziLinkWinBroken : public OziLinkWin, public ::testing::WithParamInterface<BrokenLibrary> {};

TEST_P(OziLinkWinBroken, behaves_as_when_oziexplorer_is_not_found) {
  const BrokenLibrary& broken = GetParam();
  if (broken.install == BrokenLibrary::Bytes) InstallBytes(broken.content);
  if (broken.install == BrokenLibrary::BuiltFile) {
    const auto built = BuiltFile(broken.content.c_str());
    if (!platform::FileExists(built)) GTEST_SKIP() << broken.content << " was not built";
    Install(built);
  }
  {
    const auto link = ozi::OpenOziLink();
    EXPECT_NE(link->oziFindOzi(), 0);
    link->oziLoadTRKfile(1, "out.plt");
    link->oziCloseApi();
  }
  EXPECT_FALSE(platform::FileExists(log_)) << ReadBytes(log_);
}

// A library planted in the current folder (a folder of documents, say) is never loaded:
// only the program's, the system's and the program's own added folders are searched.
TEST_F(OziLinkWin, never_loads_a_library_from_the_current_folder) {
  TempFolder planted;
  ASSERT_TRUE(CopyFileW(BuiltFile("fake_oziapi.dll").c_str(), (planted.Path() / "oziapi.dll").c_str(), FALSE));
  RemoveDllDirectory(added_);
  added_ = nullptr;
  std::wstring before(MAX_PATH, L'\0');
  before.resize(GetCurrentDirectoryW(MAX_PATH, before.data()));
  ASSERT_TRUE(SetCurrentDirectoryW(planted.Path().c_str()));
  {
    const auto link = ozi::OpenOziLink();
    EXPECT_NE(link->oziFindOzi(), 0);
    link->oziCloseApi();
  }
  SetCurrentDirectoryW(before.c_str());
  EXPECT_FALSE(platform::FileExists(log_)) << ReadBytes(log_);
}

INSTANTIATE_TEST_SUITE_P(
    Libraries, OziLinkWinBroken,
    ::testing::Values(BrokenLibrary{"missing", BrokenLibrary::None, ""},
                      BrokenLibrary{"empty", BrokenLibrary::Bytes, ""},
                      BrokenLibrary{"not_a_library", BrokenLibrary::Bytes, std::string("MZ\x90\0garbage", 11)},
                      BrokenLibrary{"lacking_oziCloseApi", BrokenLibrary::BuiltFile, "fake_oziapi_incomplete.dll"},
                      BrokenLibrary{"other_architecture", BrokenLibrary::BuiltFile, "fake_oziapi_foreign.dll"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace brellum
