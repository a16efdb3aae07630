/*
 * Carries the main window's state from the stored settings to the controls, into jobs, and back to
 * the settings on close. FormCreate has to run first, since it loads config_ and sets the settings
 * folder and OziExplorer flag that FormShow and FormClose rely on. Both ways of running a Create,
 * at once or as a background job, take their choices from CreateJob and end in TellOutcome. The
 * result kept there is what a later export writes. Errors are mostly left to travel to the caller.
 */
#include "shell/main_window_logic.h"

#include <exception>
#include <utility>

#include "platform/file_system.h"
#include "platform/path_text.h"
#include "platform/text_encoding.h"
#include "shell/control_ranges.h"
#include "shell/error_box.h"
#include "shell/job_picture.h"
#include "shell/job_status.h"
#include "shell/track_choice.h"
#include "shell/version_text.h"

namespace brellum::shell {

std::string LastFolderOf(std::string_view name) {
  std::string folder = platform::FolderPartWithSeparator(name);
  if (folder.empty()) return folder;
  // Index of the last character. With "C:\a\" it is 4, the character before it is 'a', and the
  // separator is dropped to give "C:\a".
  const std::size_t separator = folder.size() - 1;
  // The test for index 0 has to come before the look at separator - 1, which would otherwise wrap
  // around for a folder of one character.
  const bool keepSeparator =
      folder[separator] == ':' || separator == 0 || platform::IsFolderSeparator(folder[separator - 1]);
  if (!keepSeparator) folder.pop_back();
  return folder;
}

// Numbers are brought into range here, on the way from the file to the controls; FormClose stores
// them as the controls give them. The drop-down's choice is not in the record, so it stays at 0,
// all tracks.
MainWindowControls ControlsFromConfig(const tConfig& config) {
  MainWindowControls controls;
  controls.TrackIn = ConfigText(config.TrackIn);
  controls.TrackOut = ConfigText(config.TrackOut);
  controls.CorridorWidth = ClampToRange(config.CorridorWidth, kCorridorWidthRange);
  controls.AutoLoad = config.AutoLoad != 0;
  controls.TrackNo = ClampToRange(config.TrackNo, kTrackNoRange);
  controls.EndShape = EndShapeIndexInRange(config.EndShape);
  controls.BufferEnds = config.BufferEnds != 0;
  controls.Merge = config.Merge != 0;
  return controls;
}

CorridorJobChoices JobChoicesFrom(const MainWindowControls& controls) {
  CorridorJobChoices choices;
  choices.TrackIn = controls.TrackIn;
  choices.TrackOut = controls.TrackOut;
  choices.Corridor = {static_cast<double>(controls.CorridorWidth), geo::EndShapeOfIndex(controls.EndShape),
                      controls.BufferEnds, controls.Merge};
  choices.AutoLoad = controls.AutoLoad;
  choices.TrackSlot = controls.TrackNo;
  choices.Select = SelectionOfItem(controls.TrackChoice);
  return choices;
}

MainWindowLogic::MainWindowLogic(std::filesystem::path exeFolder, std::filesystem::path userSettingsFolder,
                                 ozi::OziLink& ozi, const platform::Clock& clock, platform::RegionalSettings regional,
                                 bool oziExplorerRunsHere)
    : exeFolder_(std::move(exeFolder)),
      userSettingsFolder_(std::move(userSettingsFolder)),
      ozi_(ozi),
      clock_(clock),
      regional_(regional),
      oziExplorerRunsHere_(oziExplorerRunsHere) {}

void MainWindowLogic::FormCreate(MainWindowView& view) {
  settings_ = ChooseSettingsLocation(exeFolder_, userSettingsFolder_);
  if (!settings_.problem.empty()) view.SetStatus(settings_.problem);
  // An unreadable file is reported through the callback instead of ending FormCreate, so the
  // caption and the OziExplorer probe still follow. The folder must have been chosen by then.
  RunReportingErrors([&] { LoadConfigFile(config_, exeFolder_, settings_.folder); },
                     [&](const std::string& text) { view.ShowErrorBox(text); });
  view.SetCaption(std::string(kDesignCaption) + GetVersionText());
  if (!oziExplorerRunsHere_) {
    view.DisableLoadControls(std::string(kNoOziExplorerHere));
    // Leaves oziAvailable_ false, so FormClose will not close a link that was never opened.
    return;
  }
  // Zero is the link's answer for success; the flag also decides whether FormClose calls
  // oziCloseApi and is handed to each job.
  oziAvailable_ = ozi_.oziFindOzi() == 0;
  if (!oziAvailable_) view.ShowWarning(std::string(kOziNotFoundWarning));
}

void MainWindowLogic::FormShow(MainWindowView& view) {
  const MainWindowControls controls = ControlsFromConfig(config_);
  view.SetControls(controls);
  view.EnableTrackNo(controls.AutoLoad && oziExplorerRunsHere_);
  // Reads the name back from the view, so it must follow SetControls. listedTrackIn_ holds no
  // value at first, which differs even from an empty name, so the drop-down is set up in that case
  // too.
  edtTrackInExit(view);
}

void MainWindowLogic::FormClose(MainWindowView& view) {
  const MainWindowControls controls = view.Controls();
  std::string kept;  // why names keep the values stored before, a line each
  // Catches only the failure to convert a name, so one bad name does not stop the other fields
  // from being stored. With two bad names, kept holds two lines.
  const auto store = [&](tConfigText& field, std::string_view text) {
    try {
      SetConfigText(field, text);
      return true;
    } catch (const platform::AnsiTextError& error) {
      if (!kept.empty()) kept += '\n';
      kept += std::string(error.what()) + ": the settings file keeps the name stored before";
      return false;
    }
  };
  const bool inputStored = store(config_.TrackIn, controls.TrackIn);
  // The answer is not needed, as LastFolder follows the input name alone.
  store(config_.TrackOut, controls.TrackOut);
  config_.CorridorWidth = controls.CorridorWidth;
  // The folder of a stored name can be stored too; that of one that cannot keeps its
  // earlier value with the name.
  if (inputStored) SetConfigText(config_.LastFolder, LastFolderOf(controls.TrackIn));
  config_.AutoLoad = controls.AutoLoad;
  config_.TrackNo = controls.TrackNo;
  config_.EndShape = controls.EndShape;
  config_.BufferEnds = controls.BufferEnds;
  config_.Merge = controls.Merge;
  // A folder that cannot hold the file was told of when the window was created.
  if (settings_.problem.empty()) SaveConfigFile(config_, exeFolder_, settings_.folder);
  if (oziAvailable_) ozi_.oziCloseApi();
  // Raised last, so that the save and the release of the link are already done when the caller
  // hears of the names.
  if (!kept.empty()) throw errors::Error(kept);
}

// A bare file name has no folder part and so falls through to the stored folder, as does a folder
// that does not exist.
std::string MainWindowLogic::DialogFolder(const MainWindowView& view) const {
  std::string typed = LastFolderOf(view.Controls().TrackIn);
  if (!typed.empty() && platform::DirectoryExists(platform::PathFromUtf8(typed))) return typed;
  return ConfigText(config_.LastFolder);
}

void MainWindowLogic::btnOpenDialogClick(MainWindowView& view) {
  if (auto chosen = view.RunOpenDialog({DialogFolder(view), kTrackInFilters, {}})) {
    view.SetTrackIn(*chosen);
    // Takes the name from the view, so SetTrackIn has to come first.
    edtTrackInExit(view);
  }
}

void MainWindowLogic::btnSaveDialogClick(MainWindowView& view) {
  if (auto chosen = view.RunSaveDialog({DialogFolder(view), kTrackOutFilters, {}})) view.SetTrackOut(*chosen);
}

void MainWindowLogic::edtTrackInExit(MainWindowView& view) {
  std::string name = view.Controls().TrackIn;
  if (listedTrackIn_ == name) return;
  view.ShowTrackChoice(TrackChoiceItems(name));
  // Remembered only after the list has been shown: if reading or showing raises an error, the next
  // exit from the box tries again.
  listedTrackIn_ = std::move(name);
}

void MainWindowLogic::ExportCorridorClick(MainWindowView& view, ExportFormat format) {
  // Held, so that a Create ending meanwhile cannot take the corridor away.
  const std::shared_ptr<const CorridorJobResult> result = lastResult_;
  // The pointer is null until a job has succeeded, so CanExport has to accept null.
  if (!CanExport(result.get())) return;
  const ExportKind& kind = ExportKindOf(format);
  if (auto chosen = view.RunSaveDialog({DialogFolder(view), std::span(&kind.Filter, 1), kind.Extension}))
    ExportCorridor(*result, format, *chosen);
}

void MainWindowLogic::chkbxAutoLoadClick(MainWindowView& view) {
  view.EnableTrackNo(view.Controls().AutoLoad && oziExplorerRunsHere_);
}

// The controls are read now, on the caller's thread, and the job does not capture this, so later
// changes to the controls or regional_ do not reach it. The clock is captured by reference and
// must outlive the job.
BackgroundJob::Job MainWindowLogic::CreateJob(MainWindowView& view) const {
  // Copies of what the job needs as it is at the click; the window may hear of a change
  // of regional settings meanwhile.
  return [choices = JobChoicesFrom(view.Controls()), ozi = OziTarget{ozi_, oziAvailable_}, regional = regional_,
          &clock = clock_](const geo::WorkProgress& progress, std::stop_token stop) {
    return RunCorridorJob(choices, ozi, regional, clock, progress, std::move(stop));
  };
}

// The returned reference points into the object that lastResult_ owns; a caller that needs it
// beyond the next successful job should hold LastResult() instead.
const CorridorJobResult& MainWindowLogic::TellOutcome(MainWindowView& view,
                                                      const std::function<CorridorJobResult()>& run) {
  try {
    // If run raises an error the assignment never happens, and the earlier result stays in place.
    lastResult_ = std::make_shared<const CorridorJobResult>(run());
    view.SetStatus(StatusLineText(lastResult_->Outcome));
    view.ShowPicture(PictureAfterJob(*lastResult_));
    view.EnableExport(CanExport(lastResult_.get()));
    return *lastResult_;
  } catch (const std::exception& error) {
    view.SetStatus(StatusLineForError(error.what()));
    view.ShowPicture(nullptr);  // the earlier corridor is no picture of this job
    // Export can stay enabled after a failed job, because it follows the kept result and not the
    // emptied picture.
    view.EnableExport(CanExport(lastResult_.get()));
    throw;
  }
}

const CorridorJobResult& MainWindowLogic::btnExecuteClick(MainWindowView& view) {
  const BackgroundJob::Job job = CreateJob(view);
  // The empty stop token can never request a stop, so this job runs to its end or to an error
  // before the click returns.
  return TellOutcome(view, [&] { return job({}, {}); });
}

const CorridorJobResult& MainWindowLogic::EndJob(MainWindowView& view, BackgroundJob& job) {
  // The result is taken inside TellOutcome's try block, so an error from the job reaches the
  // status line before it travels on.
  return TellOutcome(view, [&] { return job.TakeResult(); });
}

}  // namespace brellum::shell
