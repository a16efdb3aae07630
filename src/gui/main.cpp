// Brellum's window: create the application and the main window, run until it closes.
#include <QApplication>
#include <QMessageBox>

#include "gui/main_window.h"
#include "platform/file_system.h"
#include "shell/error_box.h"
#include "shell/last_resort.h"

namespace {

void ShowErrorBox(const std::string& message) {
  QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(),
                        QString::fromStdString(brellum::ErrorBoxText(message)));
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  brellum::InstallLastResortHandler(ShowErrorBox);
  try {
    const std::unique_ptr<brellum::OziLink> ozi = brellum::OpenOziLink();
    brellum::MainWindowSetup setup;
    setup.exeFolder = brellum::ExecutablePath().parent_path();
    setup.ozi = ozi.get();
    setup.clock = &brellum::SystemClock();
    brellum::TfrmMainMenu frmMainMenu(std::move(setup));
    frmMainMenu.show();
    return application.exec();
  } catch (...) {
    ShowErrorBox(brellum::CurrentErrorText());
    return 1;
  }
}
