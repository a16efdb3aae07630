#include "win32/window_driver.h"

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "win32/control_ids.h"

namespace brellum::testing {
namespace {

// Long enough for Wine to start a process on a busy machine, short enough that a hang
// ends the test well within its minute.
constexpr auto kPatience = std::chrono::seconds(20);
constexpr DWORD kPollMilliseconds = 10;

// A name over 63 characters is cut to fit the terminator, and a failed call leaves the zeroed
// buffer, so the result is then empty.
std::wstring ClassName(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  const LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  // WM_GETTEXT takes a size that counts the terminator but returns a length that doesn't. For
  // "Ready" the buffer is 6, the reply 5, and the resize drops the extra null.
  text.resize(static_cast<std::size_t>(
      SendMessageW(window, WM_GETTEXT, static_cast<WPARAM>(text.size()), reinterpret_cast<LPARAM>(text.data()))));
  return text;
}

// The message text of a message box: its one static control that shows text.
// Window enumeration callbacks are CALLBACK (stdcall on i686), which no lambda is.
BOOL CALLBACK KeepStaticText(HWND child, LPARAM context) {
  // The style's low bits hold one type value, not separate flags, so they are masked before the
  // comparison.
  const LONG style = GetWindowLongW(child, GWL_STYLE);
  if (ClassName(child) == L"Static" && (style & SS_TYPEMASK) != SS_ICON) {
    std::wstring text = TextOf(child);
    if (!text.empty()) *reinterpret_cast<std::wstring*>(context) = text;
  }
  return TRUE;
}

std::wstring BoxText(HWND box) {
  std::wstring found;
  EnumChildWindows(box, KeepStaticText, reinterpret_cast<LPARAM>(&found));
  return found;
}

// The file name box of a file dialog (the explorer style's combo box, or the older
// edit box); nullptr for a message box.
HWND FileNameBox(HWND dialog) {
  constexpr int kExplorerFileNameBox = 0x47C, kFileNameEdit = 0x480;
  if (HWND box = GetDlgItem(dialog, kExplorerFileNameBox)) return box;
  return GetDlgItem(dialog, kFileNameEdit);
}

// A file dialog's list of file types.
HWND FileTypesBox(HWND dialog) {
  constexpr int kFileTypesList = 0x470;
  return GetDlgItem(dialog, kFileTypesList);
}

// The first two cores of the driver's own affinity mask.
DWORD_PTR AtMostTwoCores() {
  DWORD_PTR own = 0, system = 0;
  GetProcessAffinityMask(GetCurrentProcess(), &own, &system);
  const DWORD_PTR first = own & (~own + 1), rest = own & ~first;
  return first | (rest & (~rest + 1));
}

}  // namespace

BrellumProcess::BrellumProcess(const std::filesystem::path& exe) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring commandLine = L"\"" + exe.wstring() + L"\"";
  const std::wstring folder = exe.parent_path().wstring();
  if (!CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                      folder.c_str(), &startup, &thread_))
    throw std::runtime_error("cannot start " + exe.string());
  SetProcessAffinityMask(thread_.hProcess, AtMostTwoCores());
  ResumeThread(thread_.hThread);
}

BrellumProcess::~BrellumProcess() {
  // A zero timeout only asks whether the process still runs. The handles must stay open until
  // after the termination and its wait.
  if (WaitForSingleObject(thread_.hProcess, 0) == WAIT_TIMEOUT) {
    TerminateProcess(thread_.hProcess, 99);
    WaitForSingleObject(thread_.hProcess, 5000);
  }
  CloseHandle(thread_.hThread);
  CloseHandle(thread_.hProcess);
}

namespace {

struct WindowSearch {
  DWORD process;
  const wchar_t* windowClass;
  std::vector<HWND> found;
};

BOOL CALLBACK KeepVisibleWindowOfClass(HWND window, LPARAM context) {
  auto& search = *reinterpret_cast<WindowSearch*>(context);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process == search.process && IsWindowVisible(window) && ClassName(window) == search.windowClass)
    search.found.push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> BrellumProcess::TopLevelWindows(const wchar_t* windowClass) const {
  WindowSearch search{thread_.dwProcessId, windowClass, {}};
  EnumWindows(KeepVisibleWindowOfClass, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// Hidden windows are filtered out, so a main window that exists but isn't showing yet gives
// nullptr.
HWND BrellumProcess::MainWindow() const {
  const std::vector<HWND> windows = TopLevelWindows(win32::kMainWindowClass);
  return windows.empty() ? nullptr : windows.front();
}

void BrellumProcess::AnswerBoxes() {
  for (HWND box : TopLevelWindows(L"#32770")) {
    // Everything is read before OK is pressed, since the box and its controls are gone afterwards.
    boxes_.push_back({WindowCaption(box), BoxText(box), MainWindow() != nullptr, {}});
    if (HWND types = FileTypesBox(box)) boxes_.back().fileTypes = ComboItems(types);
    if (HWND fileName = FileNameBox(box))
      SendMessageW(fileName, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fileDialogAnswer_.c_str()));
    // Posted, not sent: the code behind OK may open another box, and a send would block here with
    // nobody left to answer it.
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    // Waiting for the box to vanish keeps the next poll from recording and answering it a second
    // time.
    while (IsWindow(box) && IsWindowVisible(box) && std::chrono::steady_clock::now() < deadline)
      Sleep(kPollMilliseconds);
  }
}

bool BrellumProcess::WaitUntilImpl(bool (*done)(void*), void* context) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    AnswerBoxes();
    if (done(context)) return true;
    Sleep(kPollMilliseconds);
  }
  return false;
}

HWND BrellumProcess::WaitForMainWindow() {
  HWND window = nullptr;
  WaitUntil([&] { return (window = MainWindow()) != nullptr; });
  return window;
}

bool BrellumProcess::Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // The message is sent from a thread of its own: it returns only once the handler has
  // ended, and a box that the handler shows is answered from here meanwhile.
  std::atomic<bool> returned = false;
  std::thread sender([&] {
    SendMessageW(window, message, wParam, lParam);
    returned = true;
  });
  // Polling stays on the calling thread, so boxes_ needs no lock; the two threads share only the
  // atomic flag.
  const bool inTime = WaitUntil([&] { return returned.load(); });
  // Without this, join would wait forever on a hung handler. The join can't be skipped, because
  // the sender uses this function's locals.
  if (!inTime) TerminateProcess(thread_.hProcess, 98);  // lets the sender return
  sender.join();
  return inTime;
}

long BrellumProcess::Close() {
  // If WM_CLOSE times out, Send ends the process with code 98, and that is what Close then
  // returns.
  if (HWND window = MainWindow()) Send(window, WM_CLOSE);
  if (!WaitUntil([&] { return WaitForSingleObject(thread_.hProcess, 0) == WAIT_OBJECT_0; })) return -1;
  DWORD exitCode = 0;
  GetExitCodeProcess(thread_.hProcess, &exitCode);
  return static_cast<long>(exitCode);
}

std::wstring ControlText(HWND window, int id) { return TextOf(GetDlgItem(window, id)); }

void SetControlText(HWND window, int id, const std::wstring& text) {
  SendMessageW(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The indeterminate state of a three-state box counts as not checked.
bool IsChecked(HWND window, int id) { return SendMessageW(GetDlgItem(window, id), BM_GETCHECK, 0, 0) == BST_CHECKED; }

std::vector<std::wstring> ComboItems(HWND comboBox) {
  std::vector<std::wstring> items;
  const LRESULT count = SendMessageW(comboBox, CB_GETCOUNT, 0, 0);
  // An empty list or a CB_ERR count (-1) skips the loop and gives no items.
  for (LRESULT i = 0; i < count; ++i) {
    std::wstring item(static_cast<std::size_t>(SendMessageW(comboBox, CB_GETLBTEXTLEN, i, 0)) + 1, L'\0');
    item.resize(
        static_cast<std::size_t>(SendMessageW(comboBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()))));
    items.push_back(item);
  }
  return items;
}

RECT ControlPlace(HWND window, int id) {
  RECT place{};
  GetWindowRect(GetDlgItem(window, id), &place);
  // The rectangle is passed as two points, top left and bottom right. With the client area at
  // screen (100, 50), a control at (110, 70)-(190, 95) becomes (10, 20)-(90, 45).
  MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
  return place;
}

std::wstring WindowCaption(HWND window) { return TextOf(window); }

}  // namespace brellum::testing
