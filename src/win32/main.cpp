// Brellum's Windows window: create the main window, show it, run until it closes.
#include <windows.h>

#include <commctrl.h>

#include <exception>

#include "platform/file_system.h"
#include "shell/error_box.h"
#include "win32/main_window.h"
#include "win32/wide_text.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  SetProcessDPIAware();
  const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  std::wstring title = L"Brellum";
  try {
    title = brellum::ExecutablePath().stem().wstring();
    const std::unique_ptr<brellum::OziLink> ozi = brellum::OpenOziLink();
    brellum::win32::MainWindowSetup setup;
    setup.instance = instance;
    setup.exeFolder = brellum::ExecutablePath().parent_path();
    setup.ozi = ozi.get();
    setup.clock = &brellum::SystemClock();
    setup.applicationTitle = title;
    brellum::win32::TfrmMainMenu frmMainMenu(std::move(setup));
    frmMainMenu.Show(showCommand);
    return frmMainMenu.RunMessageLoop();
  } catch (const std::exception& error) {
    // Only a window that cannot be made at all gets here; handlers report their own errors.
    MessageBoxW(nullptr, brellum::WideFromUtf8(brellum::ErrorBoxText(error.what())).c_str(), title.c_str(),
                MB_ICONERROR | MB_OK);
    return 1;
  }
}
