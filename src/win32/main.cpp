// Brellum's Windows window: create the main window, show it, run until it closes.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "platform/file_system.h"
#include "platform/settings_folder.h"
#include "platform/text_encoding.h"
#include "shell/error_box.h"
#include "shell/last_resort.h"
#include "win32/main_window.h"

namespace {

// The error box's caption: the executable's name once it is known.
std::wstring applicationTitle = L"Brellum";

void ShowErrorBox(const std::string& message) {
  MessageBoxW(nullptr, brellum::platform::WideFromUtf8(brellum::shell::ErrorBoxText(message)).c_str(),
              applicationTitle.c_str(), MB_ICONERROR | MB_OK);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  SetProcessDPIAware();
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  brellum::shell::InstallLastResortHandler(ShowErrorBox);
  try {
    applicationTitle = brellum::platform::ExecutablePath().stem().wstring();
    const std::unique_ptr<brellum::ozi::OziLink> ozi = brellum::ozi::OpenOziLink();
    brellum::win32::MainWindowSetup setup;
    setup.instance = instance;
    setup.exeFolder = brellum::platform::ExecutablePath().parent_path();
    setup.userSettingsFolder = brellum::platform::UserSettingsFolder();
    setup.ozi = ozi.get();
    setup.clock = &brellum::platform::SystemClock();
    setup.applicationTitle = applicationTitle;
    brellum::win32::TfrmMainMenu frmMainMenu(std::move(setup));
    frmMainMenu.Show(showCommand);
    return frmMainMenu.RunMessageLoop();
  } catch (...) {
    // Only a window that cannot be made at all gets here; handlers report their own errors.
    ShowErrorBox(brellum::shell::CurrentErrorText());
    return 1;
  }
}
