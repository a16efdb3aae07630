// Draws the real main window after a Create of a real track, its corridor in the
// picture pane, and writes it as a PNG image (the README's screenshot). Runs in a
// temporary executable folder; OziExplorer is reported present so that no warning
// stands in front of the window.
//   gui_window_screenshot OUTPUT.png
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QPixmap>
#include <filesystem>
#include <iostream>

#include "support/temp_folder.h"
#include "gui/main_window.h"
#include "ozi/recording_ozi_link.h"
#include "shell/config_file.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::cerr << "usage: gui_window_screenshot OUTPUT.png\n";
    return 2;
  }
  brellum::testing::TempFolder folder;
  brellum::shell::tConfig config;
  const auto track = folder.Path() / "vezelay.plt";
  std::filesystem::copy_file(BRELLUM_TEST_DATA "/tracks/vezelay-short.plt", track);
  brellum::shell::SetConfigText(config.TrackIn, track.string());
  brellum::shell::SetConfigText(config.TrackOut, (folder.Path() / "vezelay-corridor.plt").string());
  config.CorridorWidth = 250;
  config.TrackNo = 3;
  config.EndShape = brellum::geo::kRound;
  config.AutoLoad = 1;
  config.Merge = 1;
  brellum::shell::SaveConfigFile(config, folder.Path());

  brellum::ozi::RecordingOziLink ozi(0);
  brellum::gui::MainWindowSetup setup;
  setup.exeFolder = folder.Path();
  setup.ozi = &ozi;
  setup.clock = &brellum::platform::SystemClock();
  setup.runModal = [](QDialog&) { return int(QDialog::Rejected); };
  brellum::gui::TfrmMainMenu window(std::move(setup));
  window.show();
  QApplication::processEvents();
  auto* create = window.findChild<QPushButton*>("btnExecute");
  if (create == nullptr) {
    std::cerr << "no Create button\n";
    return 1;
  }
  create->click();
  // A long job runs off the window's thread and keeps Create disabled until it ends.
  QElapsedTimer waited;
  waited.start();
  do QApplication::processEvents(QEventLoop::AllEvents, 50);
  while (!create->isEnabled() && waited.elapsed() < 30000);
  if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::cerr << "cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
