// The Windows main window `TfrmMainMenu`, built on the Win32 API: the controls of the
// layout table (main_window_layout.h, scaled to the system's dpi), the access keys, the File
// menu, the file dialogs and the message boxes. Everything it does beyond moving values
// between its controls and MainWindowLogic is the logic's; an error a handler raises is
// shown in the error box, and the window goes on working.
#pragma once

#include <windows.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ozi/ozi_link.h"
#include "platform/clock.h"
#include "shell/create_command.h"
#include "shell/main_window_logic.h"
#include "win32/corridor_pane.h"
#include "win32/spin_edit.h"

namespace brellum::win32 {

// What the window runs with; the link and the clock must outlive it.
struct MainWindowSetup {
  HINSTANCE instance = nullptr;
  std::filesystem::path exeFolder;
  std::filesystem::path userSettingsFolder;  // where the settings go when exeFolder is closed
  ozi::OziLink* ozi = nullptr;
  const platform::Clock* clock = nullptr;
  // The error box's caption: the executable's name without its extension.
  std::wstring applicationTitle;
  // A Create that has not ended by then goes on off the window's thread.
  std::chrono::milliseconds longJob = shell::kLongJob;
};

class TfrmMainMenu : private shell::MainWindowView, private shell::CreateCommand::Window {
 public:
  // Makes the window hidden and runs FormCreate: settings, caption, probe, and the
  // warning, all before the window is first shown.
  explicit TfrmMainMenu(MainWindowSetup setup);
  ~TfrmMainMenu() override;
  TfrmMainMenu(const TfrmMainMenu&) = delete;
  TfrmMainMenu& operator=(const TfrmMainMenu&) = delete;

  // Runs FormShow, then shows the window.
  void Show(int showCommand);
  // Runs the message loop until the window has closed; returns the exit code.
  int RunMessageLoop();

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void OnCommand(int id, int notification);
  LRESULT OnNotify(const NMHDR& header);
  void OnClose();
  // The picture pane and the status line follow the client area's new size (in pixels).
  void PlaceFollowingControls(int clientWidth, int clientHeight);
  void TogglePicture();
  void EnableControlsForJob(bool enabled) override;
  void EndCreate(shell::BackgroundJob& job) override;

  void BuildControls();
  HWND Control(int id) const { return GetDlgItem(window_, id); }
  // The spin edit with this identifier; nullptr for any other control.
  SpinEdit* SpinEditOf(int id) const;
  void Handle(const std::function<void(shell::MainWindowLogic&, shell::MainWindowView&)>& handler);
  std::optional<std::string> RunFileDialog(bool save, const shell::FileDialogRequest& request);
  void Export(shell::ExportFormat format);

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
  // Read on the job's thread too, to post its news, while WM_NCDESTROY clears it.
  std::atomic<HWND> window_ = nullptr;
  HFONT font_ = nullptr;
  int dpi_ = 96;
  std::map<int, std::unique_ptr<SpinEdit>> spinEdits_;  // by control identifier
  std::unique_ptr<CorridorPane> pane_;
  HWND focusBeforeDeactivation_ = nullptr;
  bool closed_ = false;
  std::vector<HWND> disabledForJob_;

  // Last, so that a running job ends before anything it reports to goes. Its news
  // comes to the window's thread as a posted message.
  shell::CreateCommand create_{*this, setup_.longJob, [this] { PostMessageW(window_, kJobNews, 0, 0); }};
  static constexpr UINT kJobNews = WM_APP + 1;
};

}  // namespace brellum::win32
