// A main window without a display, for tests of the window's logic: it holds the
// control values and records what the logic did to it; the file dialogs answer from a
// queue the test fills.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shell/main_window_logic.h"

namespace brellum::testing {

// Calls leave their trace in two ways: a plain field such as the status keeps the latest value,
// while the lists and counters grow with each call, so a test can also see how often something
// happened. A test plays the user by writing to `controls` directly. That raises no event, so the
// test must call the matching handler itself.
class FakeMainWindowView : public shell::MainWindowView {
 public:
  shell::MainWindowControls Controls() const override { return controls; }
  void SetControls(const shell::MainWindowControls& values) override { controls = values; }
  void EnableTrackNo(bool enabled) override { trackNoEnabled = enabled; }
  void SetTrackIn(const std::string& name) override { controls.TrackIn = name; }
  void SetTrackOut(const std::string& name) override { controls.TrackOut = name; }
  void SetCaption(const std::string& text) override { caption = text; }
  void SetStatus(const std::string& text) override { status = text; }
  // A null drawing empties the pane and is counted too, so a test can tell a pane cleared again
  // from one left alone.
  void ShowPicture(std::shared_ptr<const picture::CorridorDrawing> drawing) override {
    picture = std::move(drawing);
    ++picturesShown;
  }
  void ShowWarning(const std::string& text) override { warnings.push_back(text); }
  void ShowErrorBox(const std::string& text) override { errors.push_back(text); }
  void DisableLoadControls(const std::string& reason) override { loadControlsDisabledBecause = reason; }
  std::optional<std::string> RunOpenDialog(const shell::FileDialogRequest& request) override { return Answer(request); }
  std::optional<std::string> RunSaveDialog(const shell::FileDialogRequest& request) override { return Answer(request); }
  // A new list selects its first item, whatever index was chosen before.
  void ShowTrackChoice(const std::vector<std::string>& items) override {
    trackChoice = items;
    controls.TrackChoice = 0;
    ++trackChoicesShown;
  }
  void EnableExport(bool enabled) override { exportEnabled = enabled; }

  shell::MainWindowControls controls;
  bool trackNoEnabled = true;
  std::string caption = std::string(shell::kDesignCaption);
  std::string status;
  std::shared_ptr<const picture::CorridorDrawing> picture;  // what the pane shows
  int picturesShown = 0;
  std::vector<std::string> warnings;
  std::vector<std::string> errors;
  std::string loadControlsDisabledBecause;
  std::vector<std::string> dialogFolders;
  std::vector<std::vector<shell::FileFilter>> dialogFilters;
  std::vector<std::string> dialogExtensions;
  std::vector<std::string> trackChoice;  // the drop-down's items; none when hidden
  int trackChoicesShown = 0;
  bool exportEnabled = false;
  // An empty optional stands for a cancelled dialog. Open and save dialogs share this one queue,
  // so fill it in the order the dialogs will run.
  std::deque<std::optional<std::string>> dialogAnswers;

 private:
  // The request is recorded before the answer is taken. The queue must hold an answer, since
  // `front()` on an empty deque is undefined behaviour.
  std::optional<std::string> Answer(const shell::FileDialogRequest& request) {
    dialogFolders.push_back(request.InitialFolder);
    dialogFilters.emplace_back(request.Filters.begin(), request.Filters.end());
    dialogExtensions.emplace_back(request.DefaultExtension);
    auto answer = dialogAnswers.front();
    dialogAnswers.pop_front();
    return answer;
  }
};

}  // namespace brellum::testing
