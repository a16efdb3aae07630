// Brellum's window: create the application and the main window, run until it closes.
#include <QApplication>

#include "gui/main_window.h"
#include "platform/file_system.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  const std::unique_ptr<brellum::OziLink> ozi = brellum::OpenOziLink();
  brellum::MainWindowSetup setup;
  setup.exeFolder = brellum::ExecutablePath().parent_path();
  setup.ozi = ozi.get();
  setup.clock = &brellum::SystemClock();
  brellum::TfrmMainMenu frmMainMenu(std::move(setup));
  frmMainMenu.show();
  return application.exec();
}
