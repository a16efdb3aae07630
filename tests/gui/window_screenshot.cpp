// Draws the real main window with a few typical choices and writes it as a PNG image
// (the README's screenshot). Runs in a temporary executable folder; OziExplorer is
// reported present so that no warning stands in front of the window.
//   gui_window_screenshot OUTPUT.png
#include <QApplication>
#include <QDialog>
#include <QPixmap>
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
  brellum::tConfig config;
  brellum::SetConfigText(config.TrackIn, "/home/anna/tracks/alpine-crossing.plt");
  brellum::SetConfigText(config.TrackOut, "/home/anna/tracks/alpine-crossing-corridor.plt");
  config.CorridorWidth = 250;
  config.TrackNo = 3;
  config.EndShape = brellum::kRound;
  config.AutoLoad = 1;
  brellum::SaveConfigFile(config, folder.Path());

  brellum::RecordingOziLink ozi(0);
  brellum::MainWindowSetup setup;
  setup.exeFolder = folder.Path();
  setup.ozi = &ozi;
  setup.clock = &brellum::SystemClock();
  setup.runModal = [](QDialog&) { return int(QDialog::Rejected); };
  brellum::TfrmMainMenu window(std::move(setup));
  window.show();
  QApplication::processEvents();
  if (!window.grab().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
    std::cerr << "cannot write " << argv[1] << '\n';
    return 1;
  }
  return 0;
}
