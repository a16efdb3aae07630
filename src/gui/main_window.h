// The Qt main window `TfrmMainMenu`: the controls of the window's layout table
// (main_window_layout.h), the menu, the file dialogs and the message boxes. Everything it does
// beyond moving values between widgets is MainWindowLogic's; every error a handler
// raises is shown in the error box, and the window goes on working.
#pragma once

#include <QApplication>
#include <QMainWindow>
#include <chrono>
#include <filesystem>
#include <vector>
#include <functional>

#include "ozi/ozi_link.h"
#include "platform/clock.h"
#include "platform/regional_settings.h"
#include "shell/create_command.h"
#include "shell/main_window_logic.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDialog;
class QFileDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace brellum::gui {

class CorridorPane;
class WholeNumberSpinBox;

// What the window runs with. Tests give it a temporary executable folder, a recording
// link, a fixed clock, and a `runModal` that answers dialogs instead of running them.
struct MainWindowSetup {
  std::filesystem::path exeFolder;
  std::filesystem::path userSettingsFolder;  // where the settings go when exeFolder is closed
  // A track file the window was opened with (from a file manager): the input, in place
  // of the one in the settings.
  std::string trackIn;
  ozi::OziLink* ozi = nullptr;
  const platform::Clock* clock = nullptr;
  std::function<platform::RegionalSettings()> readRegionalSettings = platform::ReadRegionalSettings;
  // Runs a modal dialog to its end and returns its result code.
  std::function<int(QDialog&)> runModal = RunDialog;
  bool oziExplorerRunsHere = shell::kOziExplorerRunsHere;
  // Tells the user that a key was refused.
  std::function<void()> beep = QApplication::beep;
  // A Create that has not ended by then goes on off the window's thread.
  std::chrono::milliseconds longJob = shell::kLongJob;

  static int RunDialog(QDialog& dialog);
};

class TfrmMainMenu : public QMainWindow, private shell::MainWindowView, private shell::CreateCommand::Window {
 public:
  // Creating the window runs FormCreate: settings, caption, probe, and the warning,
  // all before the window is first shown.
  explicit TfrmMainMenu(MainWindowSetup setup, QWidget* parent = nullptr);
  ~TfrmMainMenu() override;

  const shell::MainWindowLogic& Logic() const { return logic_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  // The client area's resizes place the picture pane and the status line.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  // The control of this name among those that BuildControls made.
  template <typename Widget>
  Widget* Control(const char* name) const;
  void BuildMenu();
  void BuildDialogs();
  void SetTabOrder();
  void Connect();
  void PlaceFollowingControls();
  void ShowAbout();
  void EnableControlsForJob(bool enabled) override;
  void EndCreate(shell::BackgroundJob& job) override;
  void Handle(const std::function<void(shell::MainWindowLogic&, shell::MainWindowView&)>& handler);
  std::optional<std::string> RunFileDialog(QFileDialog& dialog, const shell::FileDialogRequest& request);

  shell::MainWindowControls Controls() const override;
  void SetControls(const shell::MainWindowControls& controls) override;
  void EnableTrackNo(bool enabled) override;
  void SetTrackIn(const std::string& name) override;
  void SetTrackOut(const std::string& name) override;
  void SetCaption(const std::string& caption) override;
  void SetStatus(const std::string& text) override;
  void ShowPicture(std::shared_ptr<const picture::CorridorDrawing> drawing) override;
  void ShowWarning(const std::string& text) override;
  void ShowErrorBox(const std::string& text) override;
  void DisableLoadControls(const std::string& reason) override;
  std::optional<std::string> RunOpenDialog(const shell::FileDialogRequest& request) override;
  std::optional<std::string> RunSaveDialog(const shell::FileDialogRequest& request) override;
  void ShowTrackChoice(const std::vector<std::string>& items) override;
  void EnableExport(bool enabled) override;

  MainWindowSetup setup_;
  shell::MainWindowLogic logic_;
  bool shown_ = false;
  bool closed_ = false;
  std::vector<QWidget*> disabledForJob_;

  QCheckBox* chkbxAutoLoad = nullptr;
  QPushButton* btnExecute = nullptr;
  QPushButton* btnCancel = nullptr;
  QMenu* File1 = nullptr;
  QMenu* ExportCorridor1 = nullptr;
  QAction* N1 = nullptr;
  QAction* Exit1 = nullptr;
  QMenu* View1 = nullptr;
  QAction* Picture1 = nullptr;
  QMenu* Help1 = nullptr;
  QAction* About1 = nullptr;
  QLineEdit* edtTrackIn = nullptr;
  QLineEdit* edtTrackOut = nullptr;
  WholeNumberSpinBox* spnedtCorridorWidth = nullptr;
  QPushButton* btnOpenDialog = nullptr;
  QPushButton* btnSaveDialog = nullptr;
  QFileDialog* OpenDialog1 = nullptr;
  QFileDialog* SaveDialog1 = nullptr;
  WholeNumberSpinBox* SpinEdit1 = nullptr;
  QButtonGroup* rdgrpEndShapeItems = nullptr;
  QCheckBox* chkbxBufferEnds = nullptr;
  QCheckBox* chkbxMerge = nullptr;
  QComboBox* cmbTrack = nullptr;
  QLabel* lblStatus = nullptr;
  CorridorPane* pnlPicture = nullptr;

  // Last, so that a running job ends before anything it reports to goes.
  shell::CreateCommand create_{*this, setup_.longJob, [this] {
                                 QMetaObject::invokeMethod(
                                     this, [this] { create_.Hear(); }, Qt::QueuedConnection);
                               }};
};

}  // namespace brellum::gui
