// What the main window does, apart from drawing it: creating, showing and closing it,
// the file dialogs' initial folder and filters, the list of the input's tracks, the
// auto-load box, the Create command with the status line that tells its outcome, and
// File > Export corridor. A view (the Qt window, the Windows window, a
// test) implements `MainWindowView` and calls these handlers from its events; it only
// moves values between its widgets and them.
//
// An error that a handler raises ends it and travels to the view, which shows it in
// its error box (error_box.h) and goes on.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ozi/ozi_link.h"
#include "platform/clock.h"
#include "platform/regional_settings.h"
#include "shell/background_job.h"
#include "shell/config_file.h"
#include "picture/corridor_drawing.h"
#include "shell/corridor_export.h"
#include "shell/corridor_job.h"
#include "shell/file_filters.h"
#include "shell/settings_location.h"

namespace brellum::shell {

inline constexpr std::string_view kDesignCaption = "Brellum ";
inline constexpr std::string_view kOziNotFoundWarning = "OziExplorer NOT found. Load results manually.";

// OziExplorer is a Windows program: elsewhere the window neither looks for it nor warns
// of its absence at every start, and its load controls say why they are disabled.
#ifdef _WIN32
inline constexpr bool kOziExplorerRunsHere = true;
#else
inline constexpr bool kOziExplorerRunsHere = false;
#endif
inline constexpr std::string_view kNoOziExplorerHere =
    "OziExplorer runs on Windows only: load the corridor file into it there by hand";

// The values of the window's controls. Numbers are read from the spin edits by the
// rules of control_ranges.h.
struct MainWindowControls {
  std::string TrackIn;                 // edtTrackIn, as typed (UTF-8)
  std::string TrackOut;                // edtTrackOut
  std::int32_t CorridorWidth = 0;      // spnedtCorridorWidth
  bool AutoLoad = false;               // chkbxAutoLoad
  std::int32_t TrackNo = 1;            // SpinEdit1
  std::int32_t EndShape = geo::kFlat;  // rdgrpEndShape's item index, -1 when none
  bool BufferEnds = false;             // chkbxBufferEnds
  bool Merge = false;                  // chkbxMerge
  std::int32_t TrackChoice = 0;        // cmbTrack's chosen item (track_choice.h); not kept in the settings
  bool operator==(const MainWindowControls&) const = default;
};

class MainWindowView {
 public:
  virtual ~MainWindowView() = default;
  virtual MainWindowControls Controls() const = 0;
  virtual void SetControls(const MainWindowControls& controls) = 0;
  virtual void EnableTrackNo(bool enabled) = 0;
  virtual void SetTrackIn(const std::string& name) = 0;
  virtual void SetTrackOut(const std::string& name) = 0;
  virtual void SetCaption(const std::string& caption) = 0;
  // The status line below the controls: what the last Create did.
  virtual void SetStatus(const std::string& text) = 0;
  // The picture pane: the drawing of what the last Create wrote, or nothing (null).
  virtual void ShowPicture(std::shared_ptr<const picture::CorridorDrawing> drawing) = 0;
  // The modal warning: title "Warning", exclamation icon, one OK button.
  virtual void ShowWarning(const std::string& text) = 0;
  // The modal error box (error_box.h), with the error's text.
  virtual void ShowErrorBox(const std::string& text) = 0;
  // Disables the auto-load box and the track number box for good, saying why.
  virtual void DisableLoadControls(const std::string& reason) = 0;
  // Runs the open or the save dialog as asked; the chosen file's full name, or nothing
  // when cancelled.
  virtual std::optional<std::string> RunOpenDialog(const FileDialogRequest& request) = 0;
  virtual std::optional<std::string> RunSaveDialog(const FileDialogRequest& request) = 0;
  // Fills the drop-down of the input's tracks (track_choice.h) with these items, the
  // first chosen, and shows it; hides it when there are none.
  virtual void ShowTrackChoice(const std::vector<std::string>& items) = 0;
  // Enables or disables the items of File > Export corridor.
  virtual void EnableExport(bool enabled) = 0;
};

// The folder that LastFolder keeps for a name: everything before its last separator,
// keeping that separator when it is a drive colon, the first character, or follows
// another separator ("C:\a\x.plt" gives "C:\a", "C:\x.plt" gives "C:\", "/x.plt" gives
// "/"); empty when the name has none.
std::string LastFolderOf(std::string_view name);

// The controls as FormShow sets them from a settings record, values brought in range.
MainWindowControls ControlsFromConfig(const tConfig& config);

// The Create command's choices from the controls, the drop-down's track as the selection.
CorridorJobChoices JobChoicesFrom(const MainWindowControls& controls);

class MainWindowLogic {
 public:
  // The settings file lives beside the executable in `exeFolder` or in the user's
  // `userSettingsFolder` (settings_location.h); the link and the clock must outlive the
  // window.
  MainWindowLogic(std::filesystem::path exeFolder, std::filesystem::path userSettingsFolder, ozi::OziLink& ozi,
                  const platform::Clock& clock, platform::RegionalSettings regional,
                  bool oziExplorerRunsHere = kOziExplorerRunsHere);

  // Chooses where the settings live and loads them, sets the caption, probes for
  // OziExplorer and warns when absent. A settings file that cannot be read is shown in
  // the error box, and creating goes on as on a first run; a settings folder that
  // cannot hold the file is told once in the status line, and closing then saves nothing. Where OziExplorer cannot run,
  // the load controls are disabled instead of probing and warning.
  void FormCreate(MainWindowView& view);
  // Copies the settings into the controls and lists the input's tracks; runs once,
  // when the window is first shown.
  void FormShow(MainWindowView& view);
  // Copies the controls into the settings and saves them, then releases the link when
  // OziExplorer was found. A failed save raises its error and leaves the link alone. A
  // name that the settings file cannot hold keeps the one stored before; the rest is
  // saved and the link released before an error names it.
  void FormClose(MainWindowView& view);
  // The file dialogs start in the folder of the input name as typed when it has one
  // that exists, else in the folder kept in the settings. A file chosen in the open
  // dialog fills the drop-down of its tracks as edtTrackInExit does.
  void btnOpenDialogClick(MainWindowView& view);
  void btnSaveDialogClick(MainWindowView& view);
  // The input name is done with (the box lost the focus): the drop-down lists the
  // tracks of the file it names, read again only when the name has changed.
  void edtTrackInExit(MainWindowView& view);
  // File > Export corridor: asks for a name in `format`'s save dialog and writes the
  // last result's corridor there (corridor_export.h); nothing without such a corridor.
  void ExportCorridorClick(MainWindowView& view, ExportFormat format);
  void chkbxAutoLoadClick(MainWindowView& view);
  // Runs the job and tells its outcome in the status line and the picture pane; an error
  // that ends the job shows in the status line too, and empties the pane, before it
  // travels on to the error box. Returns the job's result,
  // which the logic keeps as the last one; a failed job leaves the last one as it was.
  const CorridorJobResult& btnExecuteClick(MainWindowView& view);
  // The same in two halves, for a job that runs off the window's thread
  // (background_job.h): the job as the controls choose it now, which holds copies of
  // all it needs, and its end, told as btnExecuteClick tells it. A job stopped on
  // request ends as one that failed, with JobCancelled, which no error box shows.
  BackgroundJob::Job CreateJob(MainWindowView& view) const;
  const CorridorJobResult& EndJob(MainWindowView& view, BackgroundJob& job);
  void RegionalSettingsChanged(const platform::RegionalSettings& regional) { regional_ = regional; }

  const tConfig& Config() const { return config_; }
  // Where the settings are kept, as FormCreate chose.
  const SettingsLocation& Settings() const { return settings_; }
  bool OziAvailable() const { return oziAvailable_; }
  // The result of the last job that raised no error; null before the first.
  std::shared_ptr<const CorridorJobResult> LastResult() const { return lastResult_; }

 private:
  std::string DialogFolder(const MainWindowView& view) const;
  const CorridorJobResult& TellOutcome(MainWindowView& view, const std::function<CorridorJobResult()>& run);

  std::filesystem::path exeFolder_;
  std::filesystem::path userSettingsFolder_;
  SettingsLocation settings_;
  ozi::OziLink& ozi_;
  const platform::Clock& clock_;
  platform::RegionalSettings regional_;
  bool oziExplorerRunsHere_;
  tConfig config_;
  bool oziAvailable_ = false;
  std::shared_ptr<const CorridorJobResult> lastResult_;
  std::optional<std::string> listedTrackIn_;  // the input name whose tracks the drop-down lists
};

}  // namespace brellum::shell
