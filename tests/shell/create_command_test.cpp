#include "shell/create_command.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>
#include <stop_token>

#include "ozi/recording_ozi_link.h"
#include "shell/error_box.h"
#include "fake_main_window_view.h"
#include "support/folder_listing.h"
#include "support/temp_folder.h"
#include "synthetic_track.h"
#include "trackfile/track_file.h"

namespace brellum {
namespace {

using namespace std::chrono_literals;

// A window without a display: records what the command asked of it.
class FakeWindow : public shell::CreateCommand::Window {
 public:
  void SetStatus(const std::string& text) override { status = text; }
  void EnableControlsForJob(bool enabled) override { controlsEnabled = enabled; }
  void EndCreate(shell::BackgroundJob& job) override {
    ++ends;
    try {
      pointsWritten = job.TakeResult().Outcome.PointsWritten;
    } catch (const std::exception& error) {
      endError = error.what();
    }
  }

  std::string status;
  bool controlsEnabled = true;
  int ends = 0;
  std::size_t pointsWritten = 0;
  std::string endError;
};

// The job's wake-ups, as the window's thread would receive them.
class Wakes {
 public:
  void Wake() {
    const std::lock_guard lock(mutex_);
    ++count_;
    arrived_.notify_all();
  }
  void WaitForCount(int count) {
    std::unique_lock lock(mutex_);
    ASSERT_TRUE(arrived_.wait_for(lock, 10s, [&] { return count_ >= count; })) << "no wake-up number " << count;
  }
  int Count() {
    const std::lock_guard lock(mutex_);
    return count_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  int count_ = 0;
};

shell::CorridorJobResult Written(std::size_t points) {
  shell::CorridorJobResult result;
  result.Outcome.PointsWritten = points;
  return result;
}

TEST(CreateCommand, AShortJobIsToldAtOnceWithoutTouchingTheControls) {
  FakeWindow window;
  Wakes wakes;
  shell::CreateCommand create(window, 10s, [&] { wakes.Wake(); });
  create.Start([](const geo::WorkProgress&, std::stop_token) { return Written(8); });
  EXPECT_EQ(window.ends, 1);
  EXPECT_EQ(window.pointsWritten, 8u);
  EXPECT_TRUE(window.controlsEnabled);
  EXPECT_EQ(window.status, "");
  wakes.WaitForCount(1);  // the job's own news of its end arrives later and changes nothing
  create.Hear();
  EXPECT_EQ(window.ends, 1);
}

TEST(CreateCommand, ALongJobShowsItsProgressWithTheControlsDisabledUntilItEnds) {
  FakeWindow window;
  Wakes wakes;
  std::promise<void> release;
  shell::CreateCommand create(window, 0ms, [&] { wakes.Wake(); });
  create.Start([finish = release.get_future().share()](const geo::WorkProgress& progress, std::stop_token) {
    progress(geo::WorkStep::Building, 250, 1000);
    finish.wait();
    return Written(600);
  });
  EXPECT_FALSE(window.controlsEnabled);
  EXPECT_EQ(window.ends, 0);

  wakes.WaitForCount(1);
  create.Hear();
  EXPECT_EQ(window.status, "Building the corridor: 250 of 1000 track points");
  EXPECT_FALSE(window.controlsEnabled);
  EXPECT_EQ(window.ends, 0);

  release.set_value();
  wakes.WaitForCount(2);
  create.Hear();
  EXPECT_TRUE(window.controlsEnabled);
  EXPECT_EQ(window.ends, 1);
  EXPECT_EQ(window.pointsWritten, 600u);
  create.Hear();
  EXPECT_EQ(window.ends, 1);
}

// A window woken for every report would find its queue full of news and never paint.
TEST(CreateCommand, NewsWakesTheWindowOnceUntilItHasHeard) {
  FakeWindow window;
  Wakes wakes;
  std::promise<void> reported, release;
  std::future<void> allReported = reported.get_future();
  shell::CreateCommand create(window, 0ms, [&] { wakes.Wake(); });
  create.Start([&reported, finish = release.get_future().share()](const geo::WorkProgress& progress, std::stop_token) {
    for (std::size_t done = 1; done <= 100; ++done) progress(geo::WorkStep::Building, done, 100);
    reported.set_value();
    finish.wait();
    return Written(1);
  });
  allReported.wait();
  EXPECT_EQ(wakes.Count(), 1);
  create.Hear();
  EXPECT_EQ(window.status, "Building the corridor: 100 of 100 track points");
  release.set_value();
  wakes.WaitForCount(2);
  create.Hear();
  EXPECT_EQ(window.ends, 1);
}

TEST(CreateCommand, AnErrorThatEndsALongJobReachesTheWindowsEnd) {
  FakeWindow window;
  Wakes wakes;
  shell::CreateCommand create(window, 0ms, [&] { wakes.Wake(); });
  std::promise<void> release;
  create.Start(
      [finish = release.get_future().share()](const geo::WorkProgress&, std::stop_token) -> shell::CorridorJobResult {
        finish.wait();
        throw std::runtime_error("'x.plt': File access denied");
      });
  release.set_value();
  wakes.WaitForCount(1);
  create.Hear();
  EXPECT_EQ(window.endError, "'x.plt': File access denied");
  EXPECT_TRUE(window.controlsEnabled);
}

// A job that runs until it is asked to stop, as RunCorridorJob hears its stop token at
// each report; without a stop it would go on for ten minutes and then write.
shell::CorridorJobResult BlockUntilStopped(const geo::WorkProgress& progress, std::stop_token stop) {
  progress(geo::WorkStep::Building, 1, 1000);
  std::mutex mutex;
  std::condition_variable_any stopped;
  std::unique_lock lock(mutex);
  stopped.wait_for(lock, stop, 10min, [] { return false; });
  if (stop.stop_requested()) throw shell::JobCancelled();
  return Written(600);
}

// Cancel asks the job to stop; closing the window stops it and waits only for that.
TEST(CreateCommand, CancelAndFinishStopARunningJobAndTellItsEnd) {
  const struct {
    const char* what;
    void (*stop)(shell::CreateCommand& create, Wakes& wakes);
  } cases[] = {
      {"Cancel",
       [](shell::CreateCommand& create, Wakes& wakes) {
         create.Cancel();
         wakes.WaitForCount(2);  // the job's end
         create.Hear();
       }},
      {"Finish", [](shell::CreateCommand& create, Wakes&) { create.Finish(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeWindow window;
    Wakes wakes;
    shell::CreateCommand create(window, 0ms, [&] { wakes.Wake(); });
    create.Start(BlockUntilStopped);
    wakes.WaitForCount(1);  // the job runs
    create.Hear();
    EXPECT_FALSE(window.controlsEnabled);
    c.stop(create, wakes);
    EXPECT_EQ(window.ends, 1);
    EXPECT_EQ(window.endError, "The job was cancelled");
    EXPECT_EQ(window.pointsWritten, 0u);
    EXPECT_TRUE(window.controlsEnabled);
    create.Finish();  // nothing left to finish
    create.Cancel();  // nor to cancel
    EXPECT_EQ(window.ends, 1);
  }
}

// A job that has ended by itself is told as it ended, whatever is asked of it afterwards.
TEST(CreateCommand, FinishTellsTheEndOfAJobThatIgnoresTheStop) {
  FakeWindow window;
  shell::CreateCommand create(window, 0ms, [] {});
  std::promise<void> release;
  create.Start([finish = release.get_future().share()](const geo::WorkProgress&, std::stop_token) {
    finish.wait();
    return Written(4);
  });
  auto releaser = std::async(std::launch::async, [&] {
    std::this_thread::sleep_for(50ms);
    release.set_value();
  });
  create.Finish();
  EXPECT_EQ(window.ends, 1);
  EXPECT_EQ(window.pointsWritten, 4u);
  EXPECT_TRUE(window.controlsEnabled);
}

// A short job is over before anyone could cancel it: Cancel changes nothing.
TEST(CreateCommand, CancelAfterAShortJobChangesNothing) {
  FakeWindow window;
  shell::CreateCommand create(window, 10s, [] {});
  create.Start([](const geo::WorkProgress&, std::stop_token stop) {
    return stop.stop_requested() ? shell::CorridorJobResult{} : Written(8);
  });
  create.Cancel();
  EXPECT_EQ(window.ends, 1);
  EXPECT_EQ(window.pointsWritten, 8u);
}

// Both windows' Create: the command around the window's logic, told to a view without a
// display, with the error box as both windows run it.
class LogicWindow : public shell::CreateCommand::Window {
 public:
  LogicWindow(shell::MainWindowLogic& logic, testing::FakeMainWindowView& view) : logic_(logic), view_(view) {}
  void SetStatus(const std::string& text) override { view_.SetStatus(text); }
  void EnableControlsForJob(bool enabled) override { controlsEnabled = enabled; }
  void EndCreate(shell::BackgroundJob& job) override {
    shell::RunReportingErrors([&] { logic_.EndJob(view_, job); },
                              [&](const std::string& text) { view_.ShowErrorBox(text); });
  }
  bool controlsEnabled = true;

 private:
  shell::MainWindowLogic& logic_;
  testing::FakeMainWindowView& view_;
};

// Cancel, and closing the window, in the middle of a real long job: the status line
// says the job was cancelled, no error box shows, the earlier corridor file is whole
// and no temporary file is left beside it.
TEST(CreateCommand, CancelOrCloseInTheMiddleOfALongJobLeavesTheEarlierFileWhole) {
  testing::TempFolder folder;
  geo::tEarthShape track = bench::SyntheticTrack(200000);
  track.push_back(geo::kTerminator);
  const platform::FixedClock clock({2024, 3, 15, 12, 0, 0, 0});
  const std::string in = (folder.Path() / "long.plt").string(), out = (folder.Path() / "out.plt").string();
  trackfile::WriteCorridorFile(in, track, platform::RegionalSettings{}, clock);
  const struct {
    const char* what;
    void (*stop)(shell::CreateCommand& create, shell::MainWindowLogic& logic, testing::FakeMainWindowView& view);
  } cases[] = {
      {"Cancel",
       [](shell::CreateCommand& create, shell::MainWindowLogic&, testing::FakeMainWindowView&) { create.Cancel(); }},
      {"close",
       [](shell::CreateCommand& create, shell::MainWindowLogic& logic, testing::FakeMainWindowView& view) {
         create.Finish();
         logic.FormClose(view);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string earlier = "the corridor file of an earlier job";
    testing::WriteBytes(out, earlier);
    ozi::RecordingOziLink ozi(1);
    shell::MainWindowLogic logic(folder.Path(), {}, ozi, clock, platform::RegionalSettings{}, false);
    testing::FakeMainWindowView view;
    view.controls = {in, out, 25, false, 1, geo::kFlat, false};
    LogicWindow window(logic, view);
    Wakes wakes;
    int heard = 0;
    shell::CreateCommand create(window, 0ms, [&] { wakes.Wake(); });
    auto hear = [&] {
      wakes.WaitForCount(++heard);
      create.Hear();
    };
    create.Start(logic.CreateJob(view));
    while (!view.status.starts_with("Building the corridor")) hear();
    c.stop(create, logic, view);
    while (!window.controlsEnabled) hear();
    EXPECT_EQ(view.status, "Nothing was written: The job was cancelled.");
    EXPECT_TRUE(view.errors.empty());
    EXPECT_EQ(view.picture, nullptr);
    EXPECT_EQ(testing::ReadBytes(out), earlier);
    for (const std::string& name : testing::NamesIn(folder.Path()))
      EXPECT_TRUE(name == "long.plt" || name == "out.plt" || name == "Brellum.Cfg") << name;
  }
}

TEST(ProgressText, TellsTheJobsStepAndItsCounts) {
  const struct {
    shell::JobProgressReport report;
    const char* text;
  } cases[] = {
      {{geo::WorkStep::Reading, 0, 0}, "Reading the track"},
      {{geo::WorkStep::Reading, 65536, 0}, "Reading the track: 65536 track points"},
      {{geo::WorkStep::Building, 0, 1000}, "Building the corridor: 0 of 1000 track points"},
      {{geo::WorkStep::Building, 999, 1000}, "Building the corridor: 999 of 1000 track points"},
      {{geo::WorkStep::Merging, 0, 0}, "Merging the corridor"},
      {{geo::WorkStep::Merging, 3, 5}, "Merging the corridor: 3 of 5 unions"},
      {{geo::WorkStep::Writing, 0, 0}, "Writing the corridor"},
      {{geo::WorkStep::Writing, 8000, 20000}, "Writing the corridor: 8000 of 20000 points"},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::ProgressText(c.report), c.text);
}

}  // namespace
}  // namespace brellum
