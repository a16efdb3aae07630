/*
 * Drives the window's logic against a view without a display and a recording OziExplorer link,
 * with the settings file in a temporary folder. Most tests go through whole runs of create, show,
 * use and close: closing stores the controls in Brellum.Cfg and the next run's creation reads them
 * back, which is how persistence is checked. Tests that need to look between those steps, or to
 * make one fail, build the logic themselves. The tests at the end call the layout, range and error
 * text functions directly, without a window.
 */
#include "shell/main_window_logic.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "errors/errors.h"
#include "ozi/recording_ozi_link.h"
#include "shell/background_job.h"
#include "shell/control_ranges.h"
#include "shell/error_box.h"
#include "shell/main_window_layout.h"
#include "support/temp_folder.h"
#include "fake_main_window_view.h"

namespace brellum {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

using FakeView = testing::FakeMainWindowView;

const platform::FixedClock kClock({2024, 3, 15, 12, 0, 0, 0});

// The window as it works where OziExplorer can run (Windows), unless a test says otherwise.
constexpr bool kWhereOziExplorerRuns = true;

// GoogleTest builds a new fixture for each test, so settings and call counts pass between the runs
// inside one test but not from one test to another.
class MainWindowLogicTest : public ::testing::Test {
 protected:
  std::string FolderText() const { return shell::ExeFolderText(folder.Path()); }

  // One run of the window: created, shown, used by `use`, closed.
  void Run(ozi::RecordingOziLink& ozi, const std::function<void(shell::MainWindowLogic&, FakeView&)>& use) {
    // The logic and the view are new in each run, so a value that comes back in a later run must
    // have gone through the settings file.
    shell::MainWindowLogic logic(folder.Path(), {}, ozi, kClock, platform::RegionalSettings{}, kWhereOziExplorerRuns);
    FakeView view;
    logic.FormCreate(view);
    logic.FormShow(view);
    use(logic, view);
    // Saving happens here, after `use` has returned. An exception that leaves `use` skips it, and
    // the next run would then read the older settings.
    logic.FormClose(view);
  }

  TempFolder folder;
  // With 0 the logic finds OziExplorer; the test of its absence passes 1. The counts add up over
  // all runs of a test.
  ozi::RecordingOziLink ozi{0};
};

TEST_F(MainWindowLogicTest, creating_sets_the_caption_and_probes_once) {
  shell::MainWindowLogic logic(folder.Path(), {}, ozi, kClock, platform::RegionalSettings{}, kWhereOziExplorerRuns);
  FakeView view;
  logic.FormCreate(view);
  EXPECT_EQ(view.caption, "Brellum  v1.0.2.0");
  EXPECT_EQ(ozi.findCalls, 1);
  EXPECT_TRUE(logic.OziAvailable());
  EXPECT_TRUE(view.warnings.empty());
}

TEST_F(MainWindowLogicTest, without_ozi_explorer_a_warning_and_no_call_at_close) {
  // A link of its own hides nothing of the fixture's: this one answers that OziExplorer is absent.
  ozi::RecordingOziLink absent(1);
  shell::MainWindowLogic logic(folder.Path(), {}, absent, kClock, platform::RegionalSettings{}, kWhereOziExplorerRuns);
  FakeView view;
  logic.FormCreate(view);
  EXPECT_FALSE(logic.OziAvailable());
  EXPECT_EQ(view.warnings, std::vector<std::string>{"OziExplorer NOT found. Load results manually."});
  logic.FormShow(view);
  logic.FormClose(view);
  // The link is closed only after a successful probe, so a window that never found OziExplorer
  // must not call it on the way out.
  EXPECT_EQ(absent.closeCalls, 0);
}

TEST_F(MainWindowLogicTest, an_unreadable_settings_file_is_shown_and_creating_goes_on_as_on_a_first_run) {
  const std::filesystem::path file = folder.Path() / "Brellum.Cfg";
  // One byte short of the 532-byte record, so reading fails at the very end, after 531 bytes that
  // look like stored values.
  WriteBytes(file, std::string(531, '\x01'));
  shell::MainWindowLogic logic(folder.Path(), {}, ozi, kClock, platform::RegionalSettings{}, kWhereOziExplorerRuns);
  FakeView view;
  logic.FormCreate(view);
  EXPECT_EQ(view.errors, std::vector<std::string>{"The settings file '" + file.string() +
                                                  "' cannot be read: Read beyond end of file."});
  EXPECT_EQ(view.caption, "Brellum  v1.0.2.0");
  EXPECT_EQ(ozi.findCalls, 1);
  EXPECT_TRUE(logic.OziAvailable());
  // None of the bytes already read may survive the failure: the folder is the exe folder, not text
  // made of 0x01 bytes.
  EXPECT_EQ(shell::ConfigText(logic.Config().LastFolder), FolderText());

  // The window shows the defaults and closes, writing a whole record over the short one.
  logic.FormShow(view);
  // In order: input, output, width, auto load, track number, end shape, extended ends. The merge
  // choice is left out and takes its default, unticked.
  EXPECT_EQ(view.controls, (shell::MainWindowControls{"", "", 0, false, 1, geo::kFlat, false}));
  logic.FormClose(view);
  EXPECT_EQ(ReadBytes(file).size(), 532u);
  EXPECT_EQ(ozi.closeCalls, 1);
}

TEST_F(MainWindowLogicTest, where_ozi_explorer_cannot_run_the_load_controls_say_why_and_nothing_warns) {
  Run(ozi, [&](shell::MainWindowLogic&, FakeView& view) { view.controls.AutoLoad = true; });  // as stored on Windows
  shell::MainWindowLogic logic(folder.Path(), {}, ozi, kClock, platform::RegionalSettings{}, false);
  FakeView view;
  // The run above probed once, so the count is cleared to show that this window does not probe at
  // all.
  ozi.findCalls = 0;
  logic.FormCreate(view);
  EXPECT_TRUE(view.warnings.empty());
  EXPECT_EQ(ozi.findCalls, 0);
  EXPECT_FALSE(logic.OziAvailable());
  EXPECT_EQ(view.loadControlsDisabledBecause, shell::kNoOziExplorerHere);
  logic.FormShow(view);
  EXPECT_TRUE(view.controls.AutoLoad);  // kept for the next run on Windows
  // A ticked auto load would normally enable the track number box. Here it stays disabled, both on
  // showing and after a click on the box.
  EXPECT_FALSE(view.trackNoEnabled);
  logic.chkbxAutoLoadClick(view);
  EXPECT_FALSE(view.trackNoEnabled);
  logic.FormClose(view);
  EXPECT_EQ(ozi.closeCalls, 1);  // from the run before, where it was found
  EXPECT_EQ(logic.Config().AutoLoad, 1);
}

TEST_F(MainWindowLogicTest, first_run_shows_the_defaults_and_dialogs_start_in_the_exe_folder) {
  Run(ozi, [&](shell::MainWindowLogic& logic, FakeView& view) {
    EXPECT_EQ(view.controls, (shell::MainWindowControls{"", "", 0, false, 1, geo::kFlat, false}));
    EXPECT_FALSE(view.trackNoEnabled);
    // Two cancelled dialogs, one for each button.
    view.dialogAnswers = {std::nullopt, std::nullopt};
    logic.btnOpenDialogClick(view);
    logic.btnSaveDialogClick(view);
    EXPECT_EQ(view.dialogFolders, (std::vector<std::string>{FolderText(), FolderText()}));
    EXPECT_EQ(view.controls.TrackIn, "");  // cancelled: nothing changes
  });
  EXPECT_EQ(ozi.closeCalls, 1);
}

TEST_F(MainWindowLogicTest, every_control_comes_back_in_the_next_run) {
  // Each value differs from the first-run default, so a field that was not stored or not read back
  // would show up as that default. The merge choice has its own test further down.
  const shell::MainWindowControls chosen{"/d/in.plt", "/e/out.plt", -35, true, 42, geo::kNoEndShape, true};
  Run(ozi, [&](shell::MainWindowLogic&, FakeView& view) { view.controls = chosen; });
  Run(ozi, [&](shell::MainWindowLogic&, FakeView& view) {
    EXPECT_EQ(view.controls, chosen);
    // Nobody clicked the box in this run: showing the window enables the track number from the
    // stored auto load.
    EXPECT_TRUE(view.trackNoEnabled);
  });
}

// Track numbers are brought into 1 to 75 and end shapes to the nearest item. In the second case 99
// becomes 75 and -3 becomes no end shape. A stored flag is ticked for any byte but 0, so 2, 0xFF
// and 0x80 all count as true.
TEST_F(MainWindowLogicTest, stored_values_out_of_range_show_in_range) {
  struct Case {
    // First the three stored values, then what the window shows for them.
    std::int32_t trackNo, endShape;
    std::uint8_t autoLoad;
    std::int32_t shownTrackNo, shownEndShape;
    bool shownAutoLoad;
  };
  const Case cases[] = {{0, 5, 2, 1, geo::kPointed, true},
                        {99, -3, 0xFF, 75, geo::kNoEndShape, true},
                        {-7, 1, 0, 1, geo::kRound, false},
                        {75, 2, 1, 75, geo::kPointed, true}};
  for (const Case& c : cases) {
    shell::tConfig stored;
    stored.TrackNo = c.trackNo;
    stored.EndShape = c.endShape;
    stored.AutoLoad = c.autoLoad;
    stored.BufferEnds = 0x80;
    const shell::MainWindowControls shown = shell::ControlsFromConfig(stored);
    EXPECT_EQ(shown.TrackNo, c.shownTrackNo);
    EXPECT_EQ(shown.EndShape, c.shownEndShape);
    EXPECT_EQ(shown.AutoLoad, c.shownAutoLoad);
    EXPECT_TRUE(shown.BufferEnds);
  }
}

// The folder loses its closing slash, so `/data/tracks/in.plt` gives `/data/tracks`. The slash
// stays where the folder is the root, or where another slash stands before it, as in `/data//`. A
// name without a folder gives an empty text.
TEST_F(MainWindowLogicTest, closing_keeps_the_folder_of_the_input_name) {
  struct Case {
    std::string trackIn, lastFolder;
  };
  const Case cases[] = {{"/data/tracks/in.plt", "/data/tracks"},
                        {"/in.plt", "/"},
                        {"in.plt", ""},
                        {"", ""},
                        {"rel/dir/in.plt", "rel/dir"},
                        {"/data//in.plt", "/data//"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trackIn);
    EXPECT_EQ(shell::LastFolderOf(c.trackIn), c.lastFolder);
    // The cases share one settings file. After `/in.plt` has stored `/`, the bare `in.plt` must
    // replace it with an empty folder, so an empty result is written like any other.
    Run(ozi, [&](shell::MainWindowLogic&, FakeView& view) { view.controls.TrackIn = c.trackIn; });
    // Creating is enough to read the settings. This window is neither shown nor closed, so it
    // writes nothing back.
    shell::MainWindowLogic next(folder.Path(), {}, ozi, kClock, platform::RegionalSettings{}, kWhereOziExplorerRuns);
    FakeView view;
    next.FormCreate(view);
    EXPECT_EQ(shell::ConfigText(next.Config().LastFolder), c.lastFolder);
  }
}

TEST_F(MainWindowLogicTest, both_dialogs_start_in_the_stored_folder_wherever_files_are_chosen) {
  // Closing this run stores `/first`, the folder both dialogs of the next run start in.
  Run(ozi, [&](shell::MainWindowLogic&, FakeView& view) { view.controls.TrackIn = "/first/in.plt"; });
  Run(ozi, [&](shell::MainWindowLogic& logic, FakeView& view) {
    // Taken in turn by open, save and open. The last is cancelled, so the input name from the
    // first answer must still stand afterwards.
    view.dialogAnswers = {"/elsewhere/a.plt", "/third/b.plt", std::nullopt};
    logic.btnOpenDialogClick(view);
    logic.btnSaveDialogClick(view);
    logic.btnOpenDialogClick(view);
    // Choosing files in other folders does not move the dialogs within the run: the stored folder
    // changes at closing.
    EXPECT_EQ(view.dialogFolders, std::vector<std::string>(3, "/first"));
    EXPECT_EQ(view.controls.TrackIn, "/elsewhere/a.plt");
    EXPECT_EQ(view.controls.TrackOut, "/third/b.plt");
  });
}

TEST_F(MainWindowLogicTest, the_auto_load_box_enables_the_track_number_box) {
  Run(ozi, [&](shell::MainWindowLogic& logic, FakeView& view) {
    view.controls.TrackNo = 9;
    // The view does not react to the tick by itself, so the handler is called after each change.
    // Unticking disables the number box but must not reset its value.
    for (bool ticked : {true, false, true}) {
      view.controls.AutoLoad = ticked;
      logic.chkbxAutoLoadClick(view);
      EXPECT_EQ(view.trackNoEnabled, ticked);
      EXPECT_EQ(view.controls.TrackNo, 9);
    }
  });
}

TEST_F(MainWindowLogicTest, a_failed_save_raises_and_leaves_the_link_alone) {
  const std::filesystem::path file = folder.Path() / "Brellum.Cfg";
  // The size is right this time, so the failure below comes from the file's permissions and not
  // from its length.
  WriteBytes(file, std::string(532, '\0'));
  std::filesystem::permissions(file, std::filesystem::perms::owner_read);
  shell::MainWindowLogic logic(folder.Path(), {}, ozi, kClock, platform::RegionalSettings{}, kWhereOziExplorerRuns);
  FakeView view;
  logic.FormCreate(view);  // opened for writing too: refused
  EXPECT_EQ(view.errors,
            std::vector<std::string>{"The settings file '" + file.string() + "' cannot be read: File access denied."});
  // A settings file that cannot be opened does not stop creation: the probe for OziExplorer still
  // runs.
  EXPECT_TRUE(logic.OziAvailable());
  logic.FormShow(view);
  // Saving comes before the link is closed, and its error leaves the handler. That is why the
  // link, although found, sees no closing call.
  EXPECT_THROW(logic.FormClose(view), shell::SettingsFileError);
  EXPECT_EQ(ozi.closeCalls, 0);
  // The failed save must leave the old record as it was.
  EXPECT_EQ(ReadBytes(file), std::string(532, '\0'));
}

// A missing input file is an ordinary outcome, told by the result and the status line without an
// exception. Auto load is ticked here, and still nothing may be loaded, as nothing was written.
TEST_F(MainWindowLogicTest, create_runs_the_job_with_the_controls_values) {
  Run(ozi, [&](shell::MainWindowLogic& logic, FakeView& view) {
    view.controls = {"/no/such/input.plt", "/tmp/out.plt", 10, true, 7, geo::kRound, false};
    const shell::CorridorJobResult& result = logic.btnExecuteClick(view);
    EXPECT_EQ(result.Outcome.End, shell::CorridorJobEnd::NoInputFile);
    EXPECT_EQ(result.Choices.TrackIn, "/no/such/input.plt");
    EXPECT_EQ(result.Choices.Corridor.Width, 10.0);
    EXPECT_EQ(view.status, "No input file named '/no/such/input.plt'");
    EXPECT_TRUE(ozi.loads.empty());
  });
  // All eight controls are given, each unlike its default, to show where each one goes. The
  // negative width keeps its sign on the way from whole number to double.
  const shell::CorridorJobChoices choices =
      shell::JobChoicesFrom({"in.plt", "out.plt", -20, true, 7, geo::kNoEndShape, true, true});
  EXPECT_EQ(choices.TrackIn, "in.plt");
  EXPECT_EQ(choices.TrackOut, "out.plt");
  EXPECT_EQ(choices.Corridor.Width, -20.0);
  EXPECT_TRUE(choices.AutoLoad);
  EXPECT_EQ(choices.TrackSlot, 7);
  EXPECT_EQ(choices.Corridor.Ends, geo::EndShape::None);
  EXPECT_TRUE(choices.Corridor.Extended);
  EXPECT_TRUE(choices.Corridor.Merged);
}

// The control's item index and the job's enumeration are separate types, so each pair is checked
// by name and not by number.
TEST(JobChoicesFrom, each_end_shape_item_chooses_its_shape) {
  const std::pair<std::int32_t, geo::EndShape> cases[] = {{geo::kNoEndShape, geo::EndShape::None},
                                                          {geo::kFlat, geo::EndShape::Flat},
                                                          {geo::kRound, geo::EndShape::Round},
                                                          {geo::kPointed, geo::EndShape::Pointed}};
  for (auto [item, shape] : cases) {
    shell::MainWindowControls controls;
    controls.EndShape = item;
    EXPECT_EQ(shell::JobChoicesFrom(controls).Corridor.Ends, shape) << item;
  }
}

TEST_F(MainWindowLogicTest, an_error_in_create_shows_in_the_status_line_and_travels_on) {
  const std::string in = (folder.Path() / "in.plt").string();
  // A well-formed track file with a single point: it can be read, and the job fails later, when it
  // comes to building a corridor.
  WriteBytes(in,
             "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
             "0,2,255,Test,0,0,2,8421376\r\n1\r\n  52.0,   4.0,0, -777.0,45366.5, 2024-03-15, 12:00:00\r\n");
  Run(ozi, [&](shell::MainWindowLogic& logic, FakeView& view) {
    view.controls = {in, (folder.Path() / "out.plt").string(), 10, false, 1, geo::kFlat, false};
    // Caught by hand instead of with EXPECT_THROW, because the status line is compared with the
    // text of the very error that was thrown.
    try {
      logic.btnExecuteClick(view);
      ADD_FAILURE() << "a track of one point makes no corridor";
    } catch (const std::exception& error) {
      EXPECT_EQ(view.status, "Nothing was written: " + shell::ErrorBoxText(error.what()));
    }
  });
}

// After a Create that wrote nothing, the pane shows nothing: an earlier corridor would
// pass for this job's. What it shows is drawn with the choices the job ran with.
TEST_F(MainWindowLogicTest, the_pane_shows_only_what_the_last_create_wrote) {
  const std::string in = (folder.Path() / "in.plt").string(), out = (folder.Path() / "out.plt").string();
  const std::string header =
      "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
      "0,2,255,Test,0,0,2,8421376\r\n";
  const std::string track = header + "2\r\n  52.0,   4.0,0\r\n  52.01,   4.01,0\r\n";
  std::filesystem::create_directory(folder.Path() / "a-folder");
  WriteBytes(folder.Path() / "one.plt", header + "1\r\n  52.0,   4.0,0\r\n");
  WriteBytes(folder.Path() / "notes.plt", "Shopping list\r\n");
  WriteBytes(in, track);
  struct Case {
    const char* what;
    std::string in, out;
    bool raises;
  };
  // A job can write nothing in two ways: the first five cases end with an ordinary result, the
  // last three with an exception. The pane must be empty after both.
  const Case cases[] = {
      {"no input file", (folder.Path() / "none.plt").string(), out, false},
      {"no input name", "", out, false},
      {"not a track file", (folder.Path() / "notes.plt").string(), out, false},
      {"no output name", in, "", false},
      {"no output folder", in, (folder.Path() / "missing" / "out.plt").string(), false},
      {"a track of one point", (folder.Path() / "one.plt").string(), out, true},
      {"an output that is a folder", in, (folder.Path() / "a-folder").string(), true},
      {"an output that is the input", in, in, true},
  };
  Run(ozi, [&](shell::MainWindowLogic& logic, FakeView& view) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      // A good job runs first, so the pane holds a picture. Without it, an empty pane after the
      // failing job would prove nothing.
      view.controls = {in, out, 40, false, 1, geo::kFlat, false};
      logic.btnExecuteClick(view);
      ASSERT_NE(view.picture, nullptr);
      view.controls.TrackIn = c.in;
      view.controls.TrackOut = c.out;
      const int shownBefore = view.picturesShown;
      try {
        logic.btnExecuteClick(view);
        // Reached when the job did not throw; the catch block checks the opposite case.
        EXPECT_FALSE(c.raises);
      } catch (const std::exception&) {
        EXPECT_TRUE(c.raises);
      }
      // One call, with a null drawing: the logic clears the pane itself, and does so exactly once,
      // even when the error travels on.
      EXPECT_EQ(view.picturesShown, shownBefore + 1);
      EXPECT_EQ(view.picture, nullptr);
      // Above all for the case where the output names the input: the job must refuse before it has
      // touched the track.
      EXPECT_EQ(ReadBytes(in), track);
    }
    // A job off the window's thread: the controls change while it runs, and its picture
    // and status line still tell the choices it ran with.
    view.controls = {in, out, 40, false, 1, geo::kRound, false};
    // The wake-up does nothing, since the test waits for the job itself instead of listening for
    // news.
    shell::BackgroundJob job([] {});
    // `CreateJob` must take its copy of the choices here, before the controls change below. A job
    // that read the view later would work with 75 m, pointed ends and `other.plt`.
    job.Start(logic.CreateJob(view));
    view.controls.CorridorWidth = 75;
    view.controls.EndShape = geo::kPointed;
    view.controls.TrackOut = (folder.Path() / "other.plt").string();
    // `WaitFor` gives false when its time runs out, so the loop goes round until the job has
    // ended. `EndJob` comes after that.
    while (!job.WaitFor(std::chrono::hours(1))) {
    }
    logic.EndJob(view, job);
    ASSERT_NE(view.picture, nullptr);
    // `rfind` with position 0 can match at the start alone, so this asks whether the caption
    // begins with the width and ends the job started with.
    EXPECT_EQ(view.picture->Caption().rfind("40 m, round ends", 0), 0u) << view.picture->Caption();
    EXPECT_NE(view.status.find("written to '" + out + "'"), std::string::npos) << view.status;
  });
}

// Byte 530 of the record holds the merge choice. Byte 531 carries a value the window does not use
// and must hand back unchanged.
TEST_F(MainWindowLogicTest, the_merge_choice_goes_to_the_job_and_through_byte_530_keeping_531) {
  std::string record(sizeof(shell::tConfig), '\0');
  record[530] = 7;  // any byte but 0 counts as ticked
  // Not 0, so that a save that cleared the byte would be noticed.
  record[531] = 0x5A;
  WriteBytes(folder.Path() / "Brellum.Cfg", record);
  Run(ozi, [&](shell::MainWindowLogic&, FakeView& view) {
    EXPECT_TRUE(view.controls.Merge);
    EXPECT_TRUE(shell::JobChoicesFrom(view.controls).Corridor.Merged);
  });
  // The stored 7 is read as ticked and written back as 1, while 0x5A comes through untouched.
  EXPECT_EQ(ReadBytes(folder.Path() / "Brellum.Cfg").substr(530), "\x01\x5A");
  Run(ozi, [&](shell::MainWindowLogic&, FakeView& view) { view.controls.Merge = false; });
  // The length is given because a plain literal would end at its first zero byte and compare as
  // empty.
  EXPECT_EQ(ReadBytes(folder.Path() / "Brellum.Cfg").substr(530), std::string("\x00\x5A", 2));
  EXPECT_FALSE(shell::JobChoicesFrom(shell::MainWindowControls{}).Corridor.Merged);
}

TEST(MainWindowLayout, the_merge_box_stands_right_of_the_end_shape_group_and_follows_it_in_tab_order) {
  const shell::ControlDesign& group = shell::ControlNamed("rdgrpEndShape");
  const shell::ControlDesign& merge = shell::ControlNamed("chkbxMerge");
  EXPECT_GT(merge.place.left, group.place.right());
  EXPECT_GE(merge.place.top, group.place.top);
  EXPECT_LE(merge.place.bottom(), group.place.bottom());
  EXPECT_EQ(merge.tabOrder, group.tabOrder + 1);
  EXPECT_EQ(merge.text, "Merge overlaps");
  for (const shell::ControlDesign& other : shell::kMainWindowControls) {
    // Skips the box itself by address, which works because `ControlNamed` returns a reference into
    // this same table. The box would otherwise count as overlapping itself.
    if (&other == &merge) continue;
    // Two rectangles are apart when one lies wholly to the left of, right of, above or below the
    // other. Edges that merely touch count as apart.
    const bool apart = other.place.right() <= merge.place.left || merge.place.right() <= other.place.left ||
                       other.place.bottom() <= merge.place.top || merge.place.bottom() <= other.place.top;
    EXPECT_TRUE(apart) << other.name;
  }
}

TEST(MainWindowLayout, the_tab_order_visits_each_control_once_from_zero) {
  const std::vector<const shell::ControlDesign*> order = shell::ControlsInTabOrder();
  // Comparing position with tab order finds gaps and duplicates alike: with orders 0, 1, 1, 3 the
  // control at position 2 would carry 1 and fail.
  for (std::size_t position = 0; position < order.size(); ++position)
    EXPECT_EQ(order[position]->tabOrder, static_cast<int>(position)) << order[position]->name;
}

// Text that is no whole number, or does not fit 32 bits, counts as 0, and the result is then
// brought into the range. So an empty text gives 0 for the width but 1 for the track number, and
// `99` gives 75 there. `1.5` is not cut down to 1, and `99999999999` becomes 0, not the largest
// value.
TEST(ControlRanges, spin_edit_text_reads_as_a_whole_number_in_range) {
  struct Case {
    const char* text;
    shell::SpinEditRange range;
    std::int32_t value;
  };
  const Case cases[] = {
      {"", shell::kCorridorWidthRange, 0},
      {"-", shell::kCorridorWidthRange, 0},
      {"250", shell::kCorridorWidthRange, 250},
      {"-40", shell::kCorridorWidthRange, -40},
      {" 7 ", shell::kCorridorWidthRange, 7},
      {"+7", shell::kCorridorWidthRange, 7},
      {"1.5", shell::kCorridorWidthRange, 0},
      {"12a", shell::kCorridorWidthRange, 0},
      {"+-3", shell::kCorridorWidthRange, 0},
      {"99999999999", shell::kCorridorWidthRange, 0},
      {"2147483647", shell::kCorridorWidthRange, 2147483647},
      {"", shell::kTrackNoRange, 1},
      {"0", shell::kTrackNoRange, 1},
      {"99", shell::kTrackNoRange, 75},
      {"33", shell::kTrackNoRange, 33},
      {"-5", shell::kTrackNoRange, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(shell::SpinEditValue(c.text, c.range), c.value) << '"' << c.text << '"';
}

// Looser than reading a value: an empty text or a lone sign is allowed, because typing `-40`
// passes through `-`. The 32-bit limits still hold, so 2147483647 may be typed and 2147483648 may
// not. Spaces may surround the number but not split it.
TEST(ControlRanges, typing_may_leave_only_the_makings_of_a_whole_number) {
  const std::pair<const char*, bool> cases[] = {
      {"", true},
      {"-", true},
      {"+", true},
      {" 12 ", true},
      {"-2147483648", true},
      {"2147483647", true},
      {"2147483648", false},
      {"12.", false},
      {"12,5", false},
      {"1e3", false},
      {"x", false},
      {"--1", false},
      {"99999999999", false},
      {"1 2", false},
      {"+-", false},
  };
  for (auto [text, typable] : cases) EXPECT_EQ(shell::TypedTextCanBeWholeNumber(text), typable) << '"' << text << '"';
}

// -1 is the lowest index, for no end shape, and 2 the highest, for pointed ends. The two extreme
// integers show that the limits hold without overflow.
TEST(ControlRanges, end_shape_index_stays_between_none_and_pointed) {
  const std::pair<std::int32_t, std::int32_t> cases[] = {{-3, -1}, {-1, -1},        {0, 0},        {2, 2},
                                                         {5, 2},   {INT32_MIN, -1}, {INT32_MAX, 2}};
  for (auto [stored, shown] : cases) EXPECT_EQ(shell::EndShapeIndexInRange(stored), shown) << stored;
}

// The last byte decides: a value above that of the full stop, 46, gets one added. The bracket, 41,
// and the stop itself do not. The last byte of the umlaut is 0xBC, which must count as 188; read
// as a signed char it would be negative and get no stop. An empty message has no last byte and
// stays empty.
TEST(ErrorBox, a_full_stop_follows_messages_that_end_above_it) {
  const std::pair<std::string, std::string> cases[] = {
      {"Read beyond end of file", "Read beyond end of file."},
      {"I/O error 1", "I/O error 1."},            // '1' is 49
      {"ends in a slash/", "ends in a slash/."},  // '/' is 47
      {"ends in a stop.", "ends in a stop."},
      {"ends in a dash-", "ends in a dash-"},  // '-' is 45
      {"(bracketed)", "(bracketed)"},
      {"Umlaut \xC3\xBC", "Umlaut \xC3\xBC."},
      {"", ""},
  };
  for (const auto& [message, text] : cases) EXPECT_EQ(shell::ErrorBoxText(message), text);
}

// The return value says whether the action ran to its end: false after an error, which goes no
// further than the box, and true otherwise. The second call shows nothing, so the list holds one
// text, with the full stop added.
TEST(ErrorBox, an_error_ends_the_handler_and_reaches_the_box) {
  std::vector<std::string> shown;
  const auto show = [&](const std::string& text) { shown.push_back(text); };
  EXPECT_FALSE(shell::RunReportingErrors([] { throw errors::InOutError(errors::InOutError::kAccessDenied); }, show));
  EXPECT_TRUE(shell::RunReportingErrors([] {}, show));
  EXPECT_EQ(shown, std::vector<std::string>{"File access denied."});
}

}  // namespace
}  // namespace brellum
