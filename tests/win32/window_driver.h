// Drives the real Brellum.exe from outside, as a user would: starts it as a process of
// its own, finds its window and controls, sets texts and presses buttons with window
// messages, and answers every modal box it shows (pressing OK) so that nothing blocks.
// Every wait is bounded; a program that hangs is ended and the test fails.
#pragma once

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace brellum::testing {

// A modal box or file dialog as the driver found it before pressing its OK button.
struct ShownBox {
  std::wstring title;
  std::wstring text;
  bool mainWindowVisible = false;       // whether the main window was already showing
  std::vector<std::wstring> fileTypes;  // a file dialog's filters, as its list of file types shows them
};

class BrellumProcess {
 public:
  // Starts `exe` in its own folder, with the driver's environment, on at most two
  // cores: the long jobs of the tests must outlast a poll on a machine of many cores.
  explicit BrellumProcess(const std::filesystem::path& exe);
  ~BrellumProcess();
  BrellumProcess(const BrellumProcess&) = delete;
  BrellumProcess& operator=(const BrellumProcess&) = delete;

  // Waits until the main window is showing, answering boxes meanwhile; nullptr when it
  // never shows.
  HWND WaitForMainWindow();
  // Sends `message` and answers every box that its handling shows, until it returns.
  // False when it did not return in time (the program is then ended).
  bool Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Closes the main window, answering boxes, and waits for the process to end; its exit
  // code, or -1 when it did not end in time.
  long Close();
  // Waits, answering boxes, until `done` holds; false when it never did.
  template <typename Condition>
  bool WaitUntil(Condition done);

  // The file name typed into every file dialog before its OK button is pressed.
  void AnswerFileDialogsWith(const std::wstring& fileName) { fileDialogAnswer_ = fileName; }

  const std::vector<ShownBox>& Boxes() const { return boxes_; }
  DWORD ThreadId() const { return thread_.dwThreadId; }

 private:
  bool WaitUntilImpl(bool (*done)(void*), void* context);
  void AnswerBoxes();
  HWND MainWindow() const;
  std::vector<HWND> TopLevelWindows(const wchar_t* windowClass) const;

  PROCESS_INFORMATION thread_{};
  std::vector<ShownBox> boxes_;
  std::wstring fileDialogAnswer_;
};

template <typename Condition>
bool BrellumProcess::WaitUntil(Condition done) {
  return WaitUntilImpl([](void* context) { return (*static_cast<Condition*>(context))(); }, &done);
}

// Controls of a window in another process, by identifier.
std::wstring ControlText(HWND window, int id);
void SetControlText(HWND window, int id, const std::wstring& text);
bool IsChecked(HWND window, int id);
// The items of a combo box.
std::vector<std::wstring> ComboItems(HWND comboBox);
// The control's place in its parent's client area, at the screen's dpi.
RECT ControlPlace(HWND window, int id);
std::wstring WindowCaption(HWND window);

}  // namespace brellum::testing
