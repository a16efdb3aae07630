// Brellum's window: create the application and the main window, run until it closes.
#include <QApplication>
#include <QMessageBox>

#include "gui/ending_signals.h"
#include "gui/main_window.h"
#include "platform/file_system.h"
#include "platform/settings_folder.h"
#include "shell/error_box.h"
#include "shell/last_resort.h"

namespace {

void ShowErrorBox(const std::string& message) {
  QMessageBox::critical(nullptr, QGuiApplication::applicationDisplayName(),
                        QString::fromStdString(brellum::shell::ErrorBoxText(message)));
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  brellum::shell::InstallLastResortHandler(ShowErrorBox);
  try {
    const std::unique_ptr<brellum::ozi::OziLink> ozi = brellum::ozi::OpenOziLink();
    brellum::gui::MainWindowSetup setup;
    setup.exeFolder = brellum::platform::ExecutablePath().parent_path();
    setup.userSettingsFolder = brellum::platform::UserSettingsFolder();
    // A file manager opens a track file with its name as the one argument.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() > 1) setup.trackIn = arguments[1].toStdString();
    setup.ozi = ozi.get();
    setup.clock = &brellum::platform::SystemClock();
    brellum::gui::TfrmMainMenu frmMainMenu(std::move(setup));
    const brellum::gui::EndingSignals endingSignals(frmMainMenu);
    frmMainMenu.show();
    return application.exec();
  } catch (...) {
    ShowErrorBox(brellum::shell::CurrentErrorText());
    return 1;
  }
}
