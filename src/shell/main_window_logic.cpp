#include "shell/main_window_logic.h"

#include <utility>

#include "platform/path_text.h"
#include "shell/control_ranges.h"
#include "shell/version_text.h"

namespace brellum {

std::string LastFolderOf(std::string_view name) {
  std::string folder = FolderPartWithSeparator(name);
  if (folder.empty()) return folder;
  const std::size_t separator = folder.size() - 1;
  const bool keepSeparator =
      folder[separator] == ':' || separator == 0 || IsFolderSeparator(folder[separator - 1]);
  if (!keepSeparator) folder.pop_back();
  return folder;
}

MainWindowControls ControlsFromConfig(const tConfig& config) {
  MainWindowControls controls;
  controls.TrackIn = ConfigText(config.TrackIn);
  controls.TrackOut = ConfigText(config.TrackOut);
  controls.CorridorWidth = ClampToRange(config.CorridorWidth, kCorridorWidthRange);
  controls.AutoLoad = config.AutoLoad != 0;
  controls.TrackNo = ClampToRange(config.TrackNo, kTrackNoRange);
  controls.EndShape = EndShapeIndexInRange(config.EndShape);
  controls.BufferEnds = config.BufferEnds != 0;
  return controls;
}

CorridorJobChoices JobChoicesFrom(const MainWindowControls& controls) {
  CorridorJobChoices choices;
  choices.TrackSlot = controls.TrackNo;
  choices.EndShape = controls.EndShape;
  choices.TrackIn = controls.TrackIn;
  choices.CorridorWidth = controls.CorridorWidth;
  choices.BufferEnds = controls.BufferEnds;
  choices.TrackOut = controls.TrackOut;
  choices.AutoLoad = controls.AutoLoad;
  return choices;
}

MainWindowLogic::MainWindowLogic(std::filesystem::path exeFolder, OziLink& ozi, const Clock& clock,
                                 RegionalSettings regional)
    : exeFolder_(std::move(exeFolder)), ozi_(ozi), clock_(clock), regional_(regional) {}

void MainWindowLogic::FormCreate(MainWindowView& view) {
  LoadConfigFile(config_, exeFolder_);
  view.SetCaption(std::string(kDesignCaption) + GetVersionText());
  job_.OziAvailable = ozi_.oziFindOzi() == 0;
  if (!job_.OziAvailable) view.ShowWarning(std::string(kOziNotFoundWarning));
}

void MainWindowLogic::FormShow(MainWindowView& view) {
  const MainWindowControls controls = ControlsFromConfig(config_);
  view.SetControls(controls);
  view.EnableTrackNo(controls.AutoLoad);
}

void MainWindowLogic::FormClose(MainWindowView& view) {
  const MainWindowControls controls = view.Controls();
  SetConfigText(config_.TrackIn, controls.TrackIn);
  SetConfigText(config_.TrackOut, controls.TrackOut);
  config_.CorridorWidth = controls.CorridorWidth;
  SetConfigText(config_.LastFolder, LastFolderOf(controls.TrackIn));
  config_.AutoLoad = controls.AutoLoad;
  config_.TrackNo = controls.TrackNo;
  config_.EndShape = controls.EndShape;
  config_.BufferEnds = controls.BufferEnds;
  SaveConfigFile(config_, exeFolder_);
  if (job_.OziAvailable) ozi_.oziCloseApi();
}

void MainWindowLogic::btnOpenDialogClick(MainWindowView& view) {
  if (auto chosen = view.RunOpenDialog(ConfigText(config_.LastFolder))) view.SetTrackIn(*chosen);
}

void MainWindowLogic::btnSaveDialogClick(MainWindowView& view) {
  if (auto chosen = view.RunSaveDialog(ConfigText(config_.LastFolder))) view.SetTrackOut(*chosen);
}

void MainWindowLogic::chkbxAutoLoadClick(MainWindowView& view) {
  view.EnableTrackNo(view.Controls().AutoLoad);
}

CorridorJobOutcome MainWindowLogic::btnExecuteClick(MainWindowView& view) {
  return RunCorridorJob(JobChoicesFrom(view.Controls()), job_, ozi_, regional_, clock_);
}

}  // namespace brellum
