#include "shell/create_command.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <stdexcept>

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
  create.Start([](const geo::WorkProgress&) { return Written(8); });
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
  create.Start([finish = release.get_future().share()](const geo::WorkProgress& progress) {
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
  create.Start([&reported, finish = release.get_future().share()](const geo::WorkProgress& progress) {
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
  create.Start([finish = release.get_future().share()](const geo::WorkProgress&) -> shell::CorridorJobResult {
    finish.wait();
    throw std::runtime_error("'x.plt': File access denied");
  });
  release.set_value();
  wakes.WaitForCount(1);
  create.Hear();
  EXPECT_EQ(window.endError, "'x.plt': File access denied");
  EXPECT_TRUE(window.controlsEnabled);
}

TEST(CreateCommand, FinishWaitsForARunningJobAndTellsItsEnd) {
  FakeWindow window;
  shell::CreateCommand create(window, 0ms, [] {});
  std::promise<void> release;
  create.Start([finish = release.get_future().share()](const geo::WorkProgress&) {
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
  create.Finish();  // nothing left to finish
  EXPECT_EQ(window.ends, 1);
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
