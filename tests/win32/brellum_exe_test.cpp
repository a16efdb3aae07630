// The real Brellum.exe, run in a temporary folder with the fake OziExplorer API library
// beside it and driven from outside through its window: the controls' places and
// captions, what a run leaves in the corridor file, in Brellum.Cfg and in the calls that
// reached the API library, and what the next run shows.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "ozi/recording_ozi_link.h"
#include "picture/corridor_scene.h"
#include "picture/geojson_file.h"
#include "picture/kml_file.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "shell/config_file.h"
#include "shell/corridor_export.h"
#include "shell/corridor_job.h"
#include "shell/error_box.h"
#include "shell/job_picture.h"
#include "shell/main_window_layout.h"
#include "shell/main_window_logic.h"
#include "support/folder_listing.h"
#include "support/temp_folder.h"
#include "synthetic_track.h"
#include "trackfile/track_file.h"
#include "win32/control_ids.h"
#include "win32/corridor_pane.h"
#include "win32/window_driver.h"

namespace brellum {
namespace {

using namespace win32;
using testing::BrellumProcess;
using testing::ControlText;
using testing::IsChecked;
using testing::ReadBytes;
using testing::SetControlText;
using testing::ShownBox;
using testing::TempFolder;
using testing::WriteBytes;

// Reads a .plt file back with the program's own reader. A file that cannot be read counts as a
// failure but gives an empty list instead of stopping the test: the ASSERT macros need a function
// that returns void, and this one returns the points.
std::vector<geo::tGeoPoint> TrackPointsOf(const std::filesystem::path& file) {
  std::optional<geo::Track> track = trackfile::ReadTrack(platform::Utf8FromWide(file.wstring()));
  EXPECT_TRUE(track) << file.string();
  return track ? std::move(track->Points) : std::vector<geo::tGeoPoint>{};
}

// Compares with no tolerance. That works because both lists have gone through a .plt file and the
// same reader, so any rounding of the decimals is the same on both sides; a list that never passed
// through a file could differ in the last digits.
void ExpectSamePoints(const std::vector<geo::tGeoPoint>& actual, const std::vector<geo::tGeoPoint>& expected) {
  // The sizes come first and end this function when they differ, since the loop indexes `expected`
  // by the length of `actual`. ASSERT returns from this helper alone: the calling test goes on
  // with its next line.
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_EQ(actual[i].Lat, expected[i].Lat) << "point " << i;
    EXPECT_EQ(actual[i].Lon, expected[i].Lon) << "point " << i;
    EXPECT_EQ(actual[i].Code, expected[i].Code) << "point " << i;
  }
}

// Each test runs Brellum.exe in a folder of its own, with a copy of a real track and the
// fake API library's log beside it.
class BrellumExe : public ::testing::Test {
 protected:
  // Everything here has to stand before a test opens the window: the program finds its API library
  // beside itself, and a started process works with the environment as it was at its start.
  // Variables set after OPEN_WINDOW would not reach that run.
  void SetUp() override {
    InstallIn(folder_.Path());
    ASSERT_TRUE(CopyFileW((std::filesystem::path(BRELLUM_TEST_DATA) / "tracks" / "vezelay-short.plt").c_str(),
                          InFolder(L"track.plt").c_str(), FALSE));
    SetEnvironmentVariableW(L"BRELLUM_FAKE_OZIAPI_LOG", InFolder(L"calls.log").c_str());
    // Without this variable the fake library answers 0 to the probe, which the program takes as
    // OziExplorer being there. A test that wants the opposite sets it before it opens the window.
    SetEnvironmentVariableW(L"BRELLUM_FAKE_OZIAPI_PROBE", nullptr);
  }
  void TearDown() override {
    // The variables belong to the whole test process, so they are cleared here lest a later test
    // inherit this one's log or probe answer.
    SetEnvironmentVariableW(L"BRELLUM_FAKE_OZIAPI_LOG", nullptr);
    SetEnvironmentVariableW(L"BRELLUM_FAKE_OZIAPI_PROBE", nullptr);
  }

  // Puts Brellum.exe and the API library into `folder` and runs them from there.
  void InstallIn(const std::filesystem::path& folder) {
    // Makes missing parent folders too and accepts a folder that is already there. SetUp passes
    // the existing temporary folder, while one test passes a subfolder that does not exist yet.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(CopyFileW(std::filesystem::path(BRELLUM_EXE_PATH).c_str(), (folder / "Brellum.exe").c_str(), FALSE));
    ASSERT_TRUE(
        CopyFileW(std::filesystem::path(BRELLUM_FAKE_OZIAPI_PATH).c_str(), (folder / "oziapi.dll").c_str(), FALSE));
    // From here on Exe(), SettingsFile() and SavedConfig() mean this folder. InFolder() and the
    // call log stay with the temporary folder, so a test that installs a second time has its
    // program and its tracks in different places.
    exeFolder_ = folder;
  }

  std::filesystem::path Exe() const { return exeFolder_ / "Brellum.exe"; }
  std::filesystem::path InFolder(const wchar_t* name) const { return folder_.Path() / name; }
  std::filesystem::path SettingsFile() const { return exeFolder_ / "Brellum.Cfg"; }

  std::vector<std::string> Calls() const {
    // A log that does not exist reads as empty text and gives an empty list, so "no calls" needs
    // no case of its own. The fake library appends to the log, so a second run within one test
    // adds its lines after those of the first.
    std::istringstream lines(ReadBytes(InFolder(L"calls.log")));
    std::vector<std::string> calls;
    for (std::string line; std::getline(lines, line);) calls.push_back(line);
    return calls;
  }

  // Decodes the file with the program's own loader. Closing the window is what saves the choices,
  // so this is meaningful once process.Close() has returned; before that it would show the
  // settings of the run before.
  shell::tConfig SavedConfig() const {
    shell::tConfig config;
    shell::LoadConfigFile(config, exeFolder_);
    return config;
  }

  // What RunCorridorJob makes of the same choices: its corridor points, or its error box text.
  std::vector<geo::tGeoPoint> ReferenceCorridor(shell::CorridorJobChoices choices) const {
    // `choices` is a copy, so the caller's output name stays as it was, and whatever it held is
    // replaced: the reference must not overwrite the corridor file that Brellum.exe wrote and that
    // it is compared with. A second call in one test writes over the first call's reference.plt.
    choices.TrackOut = platform::Utf8FromWide(InFolder(L"reference.plt").wstring());
    ozi::RecordingOziLink link;
    // The job runs inside the test process with a recording link in place of the API library, so
    // it adds no lines to calls.log and the tests can still compare that log whole.
    shell::RunCorridorJob(choices, {link, false}, platform::RegionalSettings{}, platform::SystemClock());
    return TrackPointsOf(InFolder(L"reference.plt"));
  }
  // Runs the same job here and turns its exception into box text, so that a test need not spell
  // out a message that depends on the system. Unlike ReferenceCorridor it keeps TrackOut, because
  // the output name is what the job fails on.
  std::string ReferenceErrorBoxText(const shell::CorridorJobChoices& choices) const {
    ozi::RecordingOziLink link;
    try {
      shell::RunCorridorJob(choices, {link, false}, platform::RegionalSettings{}, platform::SystemClock());
    } catch (const std::exception& error) {
      return shell::ErrorBoxText(error.what());
    }
    // A job that unexpectedly succeeds gives a text that no error box shows, so the caller's
    // comparison fails visibly.
    return "no error";
  }

  TempFolder folder_;
  // The folder that the program was last installed in: the same as folder_ after SetUp, different
  // once a test calls InstallIn again.
  std::filesystem::path exeFolder_;
};

// Starts Brellum.exe and waits for its window; the test fails when it never shows.
#define OPEN_WINDOW(process, window)               \
  BrellumProcess process(Exe());                   \
  const HWND window = process.WaitForMainWindow(); \
  ASSERT_NE(window, nullptr) << "the main window never showed"

// Presses a control by message, so the mouse and the window's place on the screen do not matter.
// When it returns, the window has dealt with the click, and tests read the result directly
// afterwards, except where a job has moved to another thread.
void Click(BrellumProcess& process, HWND window, int id) {
  ASSERT_TRUE(process.Send(GetDlgItem(window, id), BM_CLICK)) << "control " << id << " did not answer";
}

// The index of the one checked radio button, -1 when none is checked and -2 when several are. With
// items 0 and 2 checked, item 0 sets 0 and item 2 turns it into -2; any further checked item
// leaves -2, so a double choice cannot pass for a valid index.
int CheckedEndShape(HWND window) {
  int checked = -1;
  for (int index = 0; index < static_cast<int>(shell::kEndShapeItems.size()); ++index)
    if (IsChecked(window, win32::ItemId(win32::krdgrpEndShape, index))) checked = checked == -1 ? index : -2;
  return checked;
}

RECT DesignRect(shell::DesignPlace place) { return {place.left, place.top, place.right(), place.bottom()}; }

// The place of a control, or of a spin edit's box and buttons together, at 96 dpi.
RECT PlaceOf(HWND window, const shell::ControlDesign& design) {
  const int id = win32::ControlId(design.name);
  RECT place = testing::ControlPlace(window, id);
  if (design.kind == shell::ControlKind::SpinEdit) {
    const RECT buttons = testing::ControlPlace(window, win32::ButtonsId(id));
    // The design gives a spin edit one rectangle, while the window has two controls for it. Left
    // and top come from the edit box, the right edge from the buttons, and the bottom from
    // whichever of the two reaches lower.
    place.right = buttons.right;
    place.bottom = std::max(place.bottom, buttons.bottom);
  }
  return place;
}

// A label's width may follow its text, a combo box's closed height its font.
struct OwnSize {
  // True means that the control sets this dimension itself. The default, both false, holds the
  // control to its design rectangle exactly, as for the radio items.
  bool width = false, height = false;
};

void ExpectPlace(const RECT& actual, const RECT& expected, OwnSize own, std::string_view name) {
  EXPECT_EQ(actual.left, expected.left) << name;
  EXPECT_EQ(actual.top, expected.top) << name;
  // The two exemptions differ in strength: an own height leaves the bottom edge unchecked, while
  // an own width still has a lower limit. A label designed to end at x = 60 may end at 75, but
  // ending at 55 fails, as its text could be cut off.
  if (!own.height) {
    EXPECT_EQ(actual.bottom, expected.bottom) << name;
  }
  if (own.width) {
    EXPECT_GE(actual.right, expected.right) << name;
  } else {
    EXPECT_EQ(actual.right, expected.right) << name;
  }
}

// Walks the same design table that the shell code defines, so a control added there is checked
// here without a change to this test. What is compared is the real window's rectangles and
// captions, read from outside the process.
TEST_F(BrellumExe, controls_stand_at_their_places_with_their_captions) {
  OPEN_WINDOW(process, window);
  for (const shell::ControlDesign& design : shell::kMainWindowControls) {
    const int id = win32::ControlId(design.name);
    // Labels may grow to their text in another font; the rest keep their width.
    // A combo box's closed height is the one its font needs.
    ExpectPlace(PlaceOf(window, design), DesignRect(design.place),
                {design.kind == shell::ControlKind::Label, design.kind == shell::ControlKind::DropDown}, design.name);
    // Edit boxes and spin edits show their values, not their design texts.
    if (design.kind != shell::ControlKind::EditBox && design.kind != shell::ControlKind::SpinEdit) {
      EXPECT_EQ(ControlText(window, id), platform::WideFromUtf8(design.text)) << design.name;
    }
    // Each radio item is a window of its own, with an id derived from its group's id and its
    // index. The loop does nothing for a design without items.
    for (std::size_t index = 0; index < design.items.size(); ++index) {
      ExpectPlace(testing::ControlPlace(window, win32::ItemId(id, index)),
                  DesignRect(shell::RadioItemPlace(design, index)), {}, design.items[index]);
      EXPECT_EQ(ControlText(window, win32::ItemId(id, index)), platform::WideFromUtf8(design.items[index]));
    }
  }
  // The client area is compared, not the outer frame, because the thickness of borders and caption
  // depends on the system's theme.
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.right, shell::MainWindowClientWidth());
  EXPECT_EQ(client.bottom, shell::MainWindowClientHeight());
  EXPECT_EQ(process.Close(), 0);
}

// One round trip in three stages: a first run with no settings file, the traces it leaves after
// closing (corridor, settings and API calls), and a second run that must show the same choices
// again.
TEST_F(BrellumExe, first_run_then_create_and_close_keep_every_choice_for_the_next_run) {
  const std::wstring in = InFolder(L"track.plt").wstring(), out = InFolder(L"corridor.plt").wstring();
  {
    OPEN_WINDOW(process, window);
    EXPECT_EQ(testing::WindowCaption(window), L"Brellum  v1.0.2.0");
    // First run: no settings file, so the design texts never show.
    EXPECT_EQ(ControlText(window, win32::kedtTrackIn), L"");
    EXPECT_EQ(ControlText(window, win32::kedtTrackOut), L"");
    EXPECT_EQ(ControlText(window, win32::kspnedtCorridorWidth), L"0");
    EXPECT_EQ(ControlText(window, win32::kSpinEdit1), L"1");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, win32::kSpinEdit1)));
    EXPECT_EQ(CheckedEndShape(window), geo::kFlat);
    EXPECT_FALSE(IsChecked(window, win32::kchkbxAutoLoad));
    EXPECT_FALSE(IsChecked(window, win32::kchkbxBufferEnds));

    SetControlText(window, win32::kedtTrackIn, in);
    SetControlText(window, win32::kedtTrackOut, out);
    SetControlText(window, win32::kspnedtCorridorWidth, L"250");
    Click(process, window, win32::kchkbxBufferEnds);
    Click(process, window, win32::kchkbxAutoLoad);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, win32::kSpinEdit1)));
    SetControlText(window, win32::kSpinEdit1, L"7");
    Click(process, window, win32::ItemId(win32::krdgrpEndShape, geo::kRound));
    Click(process, window, win32::kbtnExecute);
    EXPECT_EQ(process.Close(), 0);
    EXPECT_TRUE(process.Boxes().empty());
  }

  shell::CorridorJobChoices choices;
  choices.TrackIn = platform::Utf8FromWide(in);
  // The same choices as typed and clicked above, handed straight to the job. If one of them did
  // not get from the window into the job, the two corridors would differ.
  choices.Corridor = {250, geo::EndShape::Round, true, false};
  ExpectSamePoints(TrackPointsOf(out), ReferenceCorridor(choices));

  const shell::tConfig config = SavedConfig();
  EXPECT_EQ(shell::ConfigText(config.TrackIn), platform::Utf8FromWide(in));
  EXPECT_EQ(shell::ConfigText(config.TrackOut), platform::Utf8FromWide(out));
  EXPECT_EQ(shell::ConfigText(config.LastFolder), shell::LastFolderOf(platform::Utf8FromWide(in)));
  EXPECT_EQ(config.CorridorWidth, 250);
  EXPECT_EQ(config.TrackNo, 7);
  EXPECT_EQ(config.EndShape, geo::kRound);
  EXPECT_EQ(config.AutoLoad, 1);
  EXPECT_EQ(config.BufferEnds, 1);
  // The order matters: the probe comes at the start, the load after the corridor file is written,
  // and the close call when the program ends. Slot 7 and the full output name come from the boxes.
  const std::vector<std::string> calls = {"oziFindOzi", "oziLoadTRKfile 7 " + platform::Utf8FromWide(out),
                                          "oziCloseApi"};
  // Compared before the second run starts, since that run appends its own probe and close call to
  // the same log.
  EXPECT_EQ(Calls(), calls);

  // A new process in the same folder. The first one lives in the inner block above, so it is gone
  // by now and its variable names are free to be declared again.
  OPEN_WINDOW(process, window);
  EXPECT_EQ(ControlText(window, win32::kedtTrackIn), in);
  EXPECT_EQ(ControlText(window, win32::kedtTrackOut), out);
  EXPECT_EQ(ControlText(window, win32::kspnedtCorridorWidth), L"250");
  EXPECT_EQ(ControlText(window, win32::kSpinEdit1), L"7");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, win32::kSpinEdit1)));
  EXPECT_EQ(CheckedEndShape(window), geo::kRound);
  EXPECT_TRUE(IsChecked(window, win32::kchkbxAutoLoad));
  EXPECT_TRUE(IsChecked(window, win32::kchkbxBufferEnds));
  EXPECT_EQ(process.Close(), 0);
}

// The input dialog offers every format the readers know, the output dialog .plt files.
TEST_F(BrellumExe, both_file_dialogs_start_in_the_typed_or_last_folder_and_take_any_name) {
  const std::filesystem::path tracks = InFolder(L"tracks"), walks = InFolder(L"walks");
  std::filesystem::create_directory(tracks);
  std::filesystem::create_directory(walks);
  {
    OPEN_WINDOW(process, window);
    // This run exists for its settings alone: closing stores the folder of the typed name,
    // `tracks`, as the last folder, and the next run's first dialog has to start there.
    SetControlText(window, win32::kedtTrackIn, (tracks / L"walk.plt").wstring());
    EXPECT_EQ(process.Close(), 0);
  }
  // An empty file is enough: it lets the save dialog meet a name that is already taken.
  WriteBytes(walks / L"existing.plt", "");
  OPEN_WINDOW(process, window);
  // A name without a folder lands in the dialog's initial folder: the last one, and then
  // that of the input typed. The open dialog takes a file that does not exist; the save
  // dialog takes an existing one without asking.
  process.AnswerFileDialogsWith(L"new.plt");
  Click(process, window, win32::kbtnOpenDialog);
  EXPECT_EQ(ControlText(window, win32::kedtTrackIn), (tracks / L"new.plt").wstring());
  // Moves the typed input to the other folder, so that the output dialog can be seen to follow the
  // text in the box: "existing.plt" must become walks\existing.plt, not tracks\existing.plt.
  SetControlText(window, win32::kedtTrackIn, (walks / L"typed.gpx").wstring());
  process.AnswerFileDialogsWith(L"existing.plt");
  Click(process, window, win32::kbtnSaveDialog);
  EXPECT_EQ(ControlText(window, win32::kedtTrackOut), (walks / L"existing.plt").wstring());
  // One entry for each of the two dialogs. A question about replacing the existing file, or about
  // opening one that does not exist, would have been a third.
  ASSERT_EQ(process.Boxes().size(), 2u);
  EXPECT_EQ(process.Boxes()[0].fileTypes,
            (std::vector<std::wstring>{L"Tracks and routes (*.plt;*.rte;*.gpx;*.kml)", L"All files (*.*)"}));
  EXPECT_EQ(process.Boxes()[1].fileTypes, std::vector<std::wstring>{L"*.plt"});
  // The dialogs leave the current folder (the program's) as it was: relative names
  // still mean the files there.
  SetControlText(window, win32::kedtTrackIn, L"track.plt");
  // A file dialog can change the current folder of the process that opens it. If that had
  // happened, track.plt would not be found and this output would land in `tracks` or `walks`, so
  // both names are relative on purpose.
  SetControlText(window, win32::kedtTrackOut, L".\\relative.plt");
  SetControlText(window, win32::kspnedtCorridorWidth, L"50");
  Click(process, window, win32::kbtnExecute);
  EXPECT_TRUE(process.WaitUntil([&] { return platform::FileExists(InFolder(L"relative.plt")); }))
      << platform::Utf8FromWide(ControlText(window, win32::klblStatus));
  EXPECT_FALSE(platform::FileExists(tracks / L"relative.plt"));
  EXPECT_EQ(process.Boxes().size(), 2u);
  EXPECT_EQ(process.Close(), 0);
}

// The input box left with a file of several tracks shows the list of them.
void LeaveTrackIn(BrellumProcess& process, HWND window, const std::filesystem::path& name) {
  // Setting the text from outside does not move the focus, so the program has no sign that the
  // user is done with the box. The notification that an edit box sends on losing the focus is
  // therefore sent by hand below.
  SetControlText(window, win32::kedtTrackIn, name.wstring());
  // Built as Windows builds it: the control's id in the low word, the notification code in the
  // high word and the control's handle in lParam. It is sent, not posted, so the list has been
  // brought up to date when this returns.
  ASSERT_TRUE(process.Send(window, WM_COMMAND, MAKEWPARAM(win32::kedtTrackIn, EN_KILLFOCUS),
                           reinterpret_cast<LPARAM>(GetDlgItem(window, win32::kedtTrackIn))));
}

TEST_F(BrellumExe, the_track_list_shows_for_a_file_of_several_tracks_and_a_chosen_one_is_created) {
  const std::filesystem::path formats = std::filesystem::path(BRELLUM_TEST_DATA) / "formats";
  ASSERT_TRUE(CopyFileW((formats / "mtk-multi-cut.gpx").c_str(), InFolder(L"multi.gpx").c_str(), FALSE));
  OPEN_WINDOW(process, window);
  const HWND list = GetDlgItem(window, win32::kcmbTrack);
  EXPECT_FALSE(IsWindowVisible(list));
  // Segments are not tracks: a file with one track in several pieces offers nothing to choose, so
  // the list stays hidden.
  LeaveTrackIn(process, window, formats / "mtk-multi-cut.plt");  // one track of several segments
  EXPECT_FALSE(IsWindowVisible(list));
  LeaveTrackIn(process, window, InFolder(L"multi.gpx"));
  EXPECT_TRUE(IsWindowVisible(list));
  EXPECT_EQ(testing::ComboItems(list), (std::vector<std::wstring>{L"All tracks", L"1. track-1", L"2. (no name)",
                                                                  L"3. (no name)", L"4. (no name)"}));
  // A newly filled list starts on "All tracks", so a user who does not touch it gets the whole
  // file.
  EXPECT_EQ(SendMessageW(list, CB_GETCURSEL, 0, 0), 0);

  // Entry 0 is "All tracks", so entry 2 is the file's track 2, the one that Select "2" names
  // below. Windows sends no change notification for a selection set by this message, so Create has
  // to read the list itself.
  SendMessageW(list, CB_SETCURSEL, 2, 0);
  SetControlText(window, win32::kedtTrackOut, InFolder(L"corridor.plt").wstring());
  SetControlText(window, win32::kspnedtCorridorWidth, L"300");
  Click(process, window, win32::kbtnExecute);
  shell::CorridorJobChoices choices;
  choices.TrackIn = platform::Utf8FromWide(InFolder(L"multi.gpx").wstring());
  choices.Corridor.Width = 300;
  choices.Select = "2";
  ExpectSamePoints(TrackPointsOf(InFolder(L"corridor.plt")), ReferenceCorridor(choices));
  // An empty Select takes all tracks. Their corridor must have more points than that of track 2
  // alone; otherwise the comparison above would also hold for a program that ignored the list.
  choices.Select = "";
  EXPECT_LT(TrackPointsOf(InFolder(L"corridor.plt")).size(), ReferenceCorridor(choices).size());

  // Leaving the box with a single track must take the list away again, so that the choice made for
  // the earlier file cannot linger on the screen.
  LeaveTrackIn(process, window, InFolder(L"track.plt"));
  EXPECT_FALSE(IsWindowVisible(list));
  EXPECT_TRUE(process.Boxes().empty());
  EXPECT_EQ(process.Close(), 0);
}

// File > Export corridor writes the last Create's corridor in the format chosen, from a
// dialog of that format; an export that would replace the input is refused.
TEST_F(BrellumExe, export_writes_the_last_corridor_and_never_the_input) {
  OPEN_WINDOW(process, window);
  // Sends the command that the menu item would send, so no menu has to be opened. The call comes
  // back after the dialog has been answered and the file written, which is why the files are read
  // straight afterwards.
  const auto exportAs = [&](shell::ExportFormat format) {
    ASSERT_TRUE(process.Send(window, WM_COMMAND, win32::ExportItemId(format)));
  };
  // The answer is laid ready although no dialog is expected: if one did open, it would be
  // answered, show up in Boxes() and leave early.gpx behind, which the end of the test looks for.
  process.AnswerFileDialogsWith(InFolder(L"early.gpx").wstring());
  exportAs(shell::ExportFormat::Gpx);  // before a Create: nothing to export
  EXPECT_TRUE(process.Boxes().empty());

  shell::CorridorJobChoices choices;
  choices.TrackIn = platform::Utf8FromWide(InFolder(L"track.plt").wstring());
  choices.TrackOut = platform::Utf8FromWide(InFolder(L"corridor.plt").wstring());
  choices.Corridor.Width = 150;
  SetControlText(window, win32::kedtTrackIn, InFolder(L"track.plt").wstring());
  SetControlText(window, win32::kedtTrackOut, InFolder(L"corridor.plt").wstring());
  SetControlText(window, win32::kspnedtCorridorWidth, L"150");
  Click(process, window, win32::kbtnExecute);
  // A copy with an output of its own: the reference job must not write over the program's
  // corridor.plt, and `choices` keeps the names that the error text below is built from.
  shell::CorridorJobChoices reference = choices;
  reference.TrackOut = platform::Utf8FromWide(InFolder(L"reference.plt").wstring());
  ozi::RecordingOziLink link;
  const shell::CorridorJobResult job =
      shell::RunCorridorJob(reference, {link, false}, platform::RegionalSettings{}, platform::SystemClock());

  // A name without an extension takes the format's, in the input's folder.
  process.AnswerFileDialogsWith(L"exported");
  exportAs(shell::ExportFormat::Kml);
  ASSERT_EQ(process.Boxes().size(), 1u);
  EXPECT_EQ(process.Boxes()[0].fileTypes, std::vector<std::wstring>{L"KML (*.kml)"});
  // The specified outline's exports hold the area it covers beside it.
  const std::optional<geo::Corridor> area = shell::AreaOfOutline(*job.Track, *job.Corridor);
  ASSERT_TRUE(area);
  // Compared byte for byte with the text made here from an equal job. "exported" became
  // exported.kml, in the input's folder.
  EXPECT_EQ(ReadBytes(InFolder(L"exported.kml")), picture::CorridorKmlText(*job.Track, *job.Corridor, &*area));
  process.AnswerFileDialogsWith(InFolder(L"exported.geojson").wstring());
  exportAs(shell::ExportFormat::GeoJson);
  EXPECT_EQ(ReadBytes(InFolder(L"exported.geojson")), picture::CorridorGeoJsonText(*job.Track, *job.Corridor, &*area));

  // The bytes are kept before the attempt, so that the refusal can be judged by the file itself
  // and not just by the message.
  const std::string input = ReadBytes(InFolder(L"track.plt"));
  process.AnswerFileDialogsWith(InFolder(L"track.plt").wstring());
  exportAs(shell::ExportFormat::Gpx);
  // Three format dialogs (KML, GeoJSON, GPX) and then the error box, which is why the box is entry
  // 3. The refusal comes after the dialog, as the name is not known before that.
  ASSERT_EQ(process.Boxes().size(), 4u);
  EXPECT_EQ(process.Boxes()[3].title, L"Brellum");
  EXPECT_EQ(process.Boxes()[3].text, platform::WideFromUtf8(shell::ErrorBoxText(
                                         "The GPX file '" + choices.TrackIn + "' would replace the input track '" +
                                         choices.TrackIn + "': give the GPX file a name of its own")));
  EXPECT_EQ(ReadBytes(InFolder(L"track.plt")), input);
  EXPECT_FALSE(platform::FileExists(InFolder(L"early.gpx")));
  EXPECT_EQ(process.Close(), 0);
}

TEST_F(BrellumExe, without_ozi_the_warning_comes_before_the_window_and_no_call_follows) {
  // Any answer but 0 tells the program that OziExplorer is absent. It has to be set before the
  // window opens, since the probe runs during the start.
  SetEnvironmentVariableW(L"BRELLUM_FAKE_OZIAPI_PROBE", L"1");
  OPEN_WINDOW(process, window);
  ASSERT_EQ(process.Boxes().size(), 1u);
  EXPECT_EQ(process.Boxes()[0].title, L"Warning");
  EXPECT_EQ(process.Boxes()[0].text, platform::WideFromUtf8(shell::kOziNotFoundWarning));
  // Whether the main window was visible is noted when the box appears, so this proves the order:
  // first the warning, then the window.
  EXPECT_FALSE(process.Boxes()[0].mainWindowVisible);

  SetControlText(window, win32::kedtTrackIn, InFolder(L"track.plt").wstring());
  SetControlText(window, win32::kedtTrackOut, InFolder(L"corridor.plt").wstring());
  Click(process, window, win32::kchkbxAutoLoad);
  Click(process, window, win32::kbtnExecute);
  EXPECT_EQ(process.Close(), 0);
  EXPECT_EQ(process.Boxes().size(), 1u);
  EXPECT_TRUE(platform::FileExists(InFolder(L"corridor.plt")));
  // The probe stays the one call: ticking the auto-load box and pressing Create adds no load, and
  // closing adds no close call, while the corridor file is still written.
  EXPECT_EQ(Calls(), std::vector<std::string>{"oziFindOzi"});
}

TEST_F(BrellumExe, an_error_in_create_shows_the_error_box_and_the_window_goes_on) {
  OPEN_WINDOW(process, window);
  // An output name that names an existing folder cannot be written.
  shell::CorridorJobChoices choices;
  choices.TrackIn = platform::Utf8FromWide(InFolder(L"track.plt").wstring());
  // The temporary folder itself serves as the output name, a failure that needs no special rights
  // or broken disk to bring about.
  choices.TrackOut = platform::Utf8FromWide(folder_.Path().wstring());
  choices.Corridor.Width = 100;
  SetControlText(window, win32::kedtTrackIn, platform::WideFromUtf8(choices.TrackIn));
  SetControlText(window, win32::kedtTrackOut, platform::WideFromUtf8(choices.TrackOut));
  SetControlText(window, win32::kspnedtCorridorWidth, L"100");
  Click(process, window, win32::kbtnExecute);
  ASSERT_EQ(process.Boxes().size(), 1u);
  EXPECT_EQ(process.Boxes()[0].title, L"Brellum");
  // The reference job fails on the very same names, so the two texts agree down to the quoted
  // paths.
  EXPECT_EQ(process.Boxes()[0].text, platform::WideFromUtf8(ReferenceErrorBoxText(choices)));
  EXPECT_TRUE(process.Boxes()[0].mainWindowVisible);

  // Alt+C presses Create once the name is fixed.
  SetControlText(window, win32::kedtTrackOut, InFolder(L"corridor.plt").wstring());
  // Bit 29 of lParam is the flag for Alt being held, without which this would not count as Alt+C.
  // The message is posted, not sent, so that it goes through the program's message loop as a real
  // key does; the test therefore has to wait for the file.
  PostMessageW(GetDlgItem(window, win32::kedtTrackOut), WM_SYSCHAR, L'c', 1 << 29);
  EXPECT_TRUE(process.WaitUntil([&] { return platform::FileExists(InFolder(L"corridor.plt")); }));
  EXPECT_EQ(process.Close(), 0);
  // Still the one box from the first attempt: the second Create, with a usable name, brought no
  // other.
  EXPECT_EQ(process.Boxes().size(), 1u);
}

// A Create of more than half a second goes on off the window's thread: the window
// repaints and tells the progress while Create and the other controls stay disabled.
TEST_F(BrellumExe, a_long_job_leaves_the_window_painting_with_its_controls_disabled) {
  // So many points that the job outlasts the half second and leaves the window's thread. A much
  // smaller track could finish before the click is answered, and the checks for disabled controls
  // would then fail.
  geo::tEarthShape track = bench::SyntheticTrack(300000);
  // The outline's closing mark, which the writer is given here as in the other tests, after the
  // last real point.
  track.push_back(geo::kTerminator);
  trackfile::WriteCorridorFile(platform::Utf8FromWide(InFolder(L"long.plt").wstring()), track,
                               platform::RegionalSettings{}, platform::SystemClock());
  OPEN_WINDOW(process, window);
  SetControlText(window, win32::kedtTrackIn, InFolder(L"long.plt").wstring());
  SetControlText(window, win32::kedtTrackOut, InFolder(L"out.plt").wstring());
  SetControlText(window, win32::kspnedtCorridorWidth, L"25");
  const HWND create = GetDlgItem(window, win32::kbtnExecute);
  Click(process, window, win32::kbtnExecute);  // answers once the job has gone off the window's thread
  EXPECT_FALSE(IsWindowEnabled(create));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, win32::kedtTrackIn)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(window, win32::kchkbxBufferEnds)));
  // Marks the whole window as needing a repaint. Only the window's own thread can clear that mark,
  // so its disappearance during the job shows that the thread is still handling messages.
  InvalidateRect(window, nullptr, TRUE);
  // The job's step in the status line (reading, building, writing, each with its counts
  // once it has counted), the window painted, Create still disabled: read in this order,
  // all while the job runs.
  const std::wregex step(
      L"Reading the track(: \\d+ track points)?|Building the corridor: \\d+ of \\d+ track points|"
      L"Writing the corridor(: \\d+ of \\d+ points)?");
  // The pattern must match the whole status text, so "Building the corridor: 1200 of 300000 track
  // points" counts as a step while the closing report does not.
  EXPECT_TRUE(process.WaitUntil([&] {
    const bool inStep = std::regex_match(ControlText(window, win32::klblStatus), step);
    // GetUpdateRect answers FALSE once nothing is left to paint. Create is read last: if it is
    // still disabled then, the job was still running when the two other values were read.
    return inStep && GetUpdateRect(window, nullptr, FALSE) == FALSE && IsWindowEnabled(create) == FALSE;
  })) << "no paint or no progress while the job ran";
  // Create being enabled again is the sign that the job has ended and its result is in the status
  // line, so the checks below must not move above this wait.
  EXPECT_TRUE(process.WaitUntil([&] { return IsWindowEnabled(create) != FALSE; })) << "the job never ended";
  // Just the end of the text is compared, so the test needs neither the number of corridor points
  // nor the file name.
  EXPECT_TRUE(ControlText(window, win32::klblStatus).ends_with(L"(300000 track points read)"))
      << platform::Utf8FromWide(ControlText(window, win32::klblStatus));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(window, win32::kedtTrackIn)));
  EXPECT_TRUE(process.Boxes().empty());
  EXPECT_EQ(process.Close(), 0);
}

// Cancel, Esc, File > Exit and the close box during a long job: the job stops at once,
// the earlier corridor file stays whole and no temporary file is left; a window that
// closes does so without waiting for the job, which would have replaced the file.
TEST_F(BrellumExe, cancel_or_exit_during_a_long_job_stops_it_and_keeps_the_earlier_file) {
  geo::tEarthShape track = bench::SyntheticTrack(300000);
  track.push_back(geo::kTerminator);
  trackfile::WriteCorridorFile(platform::Utf8FromWide(InFolder(L"long.plt").wstring()), track,
                               platform::RegionalSettings{}, platform::SystemClock());
  enum How { Cancel, Esc, Exit, CloseBox };
  const struct {
    const char* what;
    How how;
  } cases[] = {{"Cancel", Cancel}, {"Esc", Esc}, {"File > Exit", Exit}, {"close box", CloseBox}};
  // No corridor file could hold this text, so any replacement of the file, even by half a
  // corridor, is noticed.
  const std::string earlier = "the corridor file of an earlier job";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(InFolder(L"out.plt"), earlier);
    // Each case starts a process of its own, because two of the four ways end the program. It
    // lives for one round of the loop, after out.plt has been set back to the earlier text.
    OPEN_WINDOW(process, window);
    SetControlText(window, win32::kedtTrackIn, InFolder(L"long.plt").wstring());
    SetControlText(window, win32::kedtTrackOut, InFolder(L"out.plt").wstring());
    SetControlText(window, win32::kspnedtCorridorWidth, L"25");
    const HWND create = GetDlgItem(window, win32::kbtnExecute), cancel = GetDlgItem(window, win32::kbtnCancel);
    EXPECT_FALSE(IsWindowEnabled(cancel));
    Click(process, window, win32::kbtnExecute);  // answers once the job has gone off the window's thread
    EXPECT_TRUE(IsWindowEnabled(cancel));
    // Waits for the middle step: the track has been read and the new corridor is not yet being
    // written, so the stop falls while there is much left to do.
    EXPECT_TRUE(process.WaitUntil(
        [&] { return ControlText(window, win32::klblStatus).starts_with(L"Building the corridor"); }));
    switch (c.how) {
      case Cancel: Click(process, window, win32::kbtnCancel); break;
      case Esc:
        PostMessageW(cancel, WM_KEYDOWN, VK_ESCAPE, 1);
        PostMessageW(cancel, WM_KEYUP, VK_ESCAPE, 0xC0000001);
        break;
      case Exit:
        // Posted, so the test does not hang on a window that goes away while it handles the
        // message. Waiting for the handle to become invalid shows that Exit closed it, not the
        // Close() below.
        PostMessageW(window, WM_COMMAND, MAKEWPARAM(win32::kExit1, 0), 0);
        EXPECT_TRUE(process.WaitUntil([&] { return IsWindow(window) == FALSE; })) << "File > Exit left it open";
        break;
      case CloseBox: break;  // Close() below
    }
    // After these two the window stays open and can report. After Exit it no longer exists, and in
    // the close box case nothing has been stopped yet, so there is no status to read.
    if (c.how == Cancel || c.how == Esc) {
      EXPECT_TRUE(process.WaitUntil([&] {
        return IsWindowEnabled(create) != FALSE && IsWindowEnabled(cancel) == FALSE;
      })) << "the job never ended";
      EXPECT_EQ(platform::Utf8FromWide(ControlText(window, win32::klblStatus)),
                "Nothing was written: The job was cancelled.");
    }
    // For the close box this is the action under test. For the others it ends or waits for the
    // program, so that the files below are looked at when nothing can write to them any more.
    EXPECT_EQ(process.Close(), 0);
    EXPECT_TRUE(process.Boxes().empty());
    // Compared whole, not printed: a replaced file holds a corridor of a million lines.
    EXPECT_TRUE(ReadBytes(InFolder(L"out.plt")) == earlier) << "the earlier corridor file was replaced";
    // Lists every name that may be there; anything else is a temporary file that the stopped job
    // left behind. A test file added to this folder has to be added here too.
    for (const std::string& name : testing::NamesIn(folder_.Path()))
      EXPECT_TRUE(name == "long.plt" || name == "out.plt" || name == "track.plt" || name == "calls.log" ||
                  name == "Brellum.exe" || name == "oziapi.dll" || name == "Brellum.Cfg")
          << name;
  }
}

TEST_F(BrellumExe, the_status_line_tells_what_each_create_did) {
  const std::string track = platform::Utf8FromWide(InFolder(L"track.plt").wstring());
  const std::string notTrack = platform::Utf8FromWide(InFolder(L"notes.plt").wstring());
  const std::string none = platform::Utf8FromWide(InFolder(L"none.plt").wstring());
  const std::string out = platform::Utf8FromWide(InFolder(L"out.plt").wstring());
  const std::string noFolder = platform::Utf8FromWide(InFolder(L"missing\\out.plt").wstring());
  WriteBytes(InFolder(L"notes.plt"), "Shopping list\r\n");
  shell::CorridorJobChoices choices;
  choices.TrackIn = track;
  choices.Corridor.Width = 250;
  // The expected numbers come from a reference job and from the reader, so the test keeps working
  // when the sample track changes.
  const std::size_t points = ReferenceCorridor(choices).size(), read = TrackPointsOf(InFolder(L"track.plt")).size();
  const std::string load = "; OziExplorer was asked to load '" + out + "' into track slot 7";
  const std::string outputFolder = platform::Utf8FromWide(folder_.Path().wstring());
  const std::string isFolder = "'" + outputFolder + "' is a folder: give the corridor file a name.";
  // Windows names differ in case and still name one file.
  const std::string trackInCapitals = platform::Utf8FromWide(InFolder(L"TRACK.PLT").wstring());
  const std::string replacesTrack = "The corridor file '" + trackInCapitals + "' would replace the input track '" +
                                    track + "': give the corridor file a name of its own.";
  struct Case {
    std::string in, out, status;
    std::string box;  // the error box's text; empty: none
  };
  // The quiet ends come first, the two errors with a box last. A missing output folder is one of
  // the quiet ones: nothing is written, no box appears, and OziExplorer is still asked to load the
  // name.
  const Case cases[] = {
      {track, out,
       std::to_string(points) + " corridor points written to '" + out + "' (" + std::to_string(read) +
           " track points read)" + load,
       ""},
      {none, out, "No input file named '" + none + "'", ""},
      {"", out, "Choose a track file first", ""},
      {notTrack, out, "'" + notTrack + "' is not an OziExplorer track file", ""},
      {track, noFolder,
       "The folder of '" + noFolder + "' does not exist: nothing was written; OziExplorer was asked to load '" +
           noFolder + "' into track slot 7",
       ""},
      {track, outputFolder, "Nothing was written: " + isFolder, isFolder},
      {track, trackInCapitals, "Nothing was written: " + replacesTrack, replacesTrack},
  };
  OPEN_WINDOW(process, window);
  EXPECT_EQ(ControlText(window, win32::klblStatus), L"");
  SetControlText(window, win32::kspnedtCorridorWidth, L"250");
  // Clicked once, before the loop, since a click toggles the box: inside the loop every second
  // case would run with auto-load off.
  Click(process, window, win32::kchkbxAutoLoad);
  SetControlText(window, win32::kSpinEdit1, L"7");
  std::size_t boxes = 0;
  for (const Case& each : cases) {
    SetControlText(window, win32::kedtTrackIn, platform::WideFromUtf8(each.in));
    SetControlText(window, win32::kedtTrackOut, platform::WideFromUtf8(each.out));
    Click(process, window, win32::kbtnExecute);
    // Read without waiting: these jobs are short enough to end before the click is answered,
    // unlike the 300000 points of the tests above.
    EXPECT_EQ(ControlText(window, win32::klblStatus), platform::WideFromUtf8(each.status));
    // Errors keep their box; the quiet ends stay free of boxes.
    boxes += !each.box.empty();
    // Boxes() holds every box since the start, so the count is a running total: 0 through the
    // first five cases, then 1 and 2.
    ASSERT_EQ(process.Boxes().size(), boxes) << each.status;
    if (!each.box.empty()) {
      EXPECT_EQ(process.Boxes().back().text, platform::WideFromUtf8(each.box));
    }
  }
  EXPECT_EQ(process.Close(), 0);
}

TEST_F(BrellumExe, the_merge_box_goes_through_byte_530_and_keeps_531) {
  // A settings record of the full length, all zero but for byte 531, which the program is to carry
  // along unread. A zero at 530 makes the merge box start unticked.
  std::string record(sizeof(shell::tConfig), '\0');
  record[531] = 0x5A;
  WriteBytes(SettingsFile(), record);
  {
    OPEN_WINDOW(process, window);
    EXPECT_FALSE(IsChecked(window, win32::kchkbxMerge));
    Click(process, window, win32::kchkbxMerge);
    EXPECT_EQ(process.Close(), 0);
  }
  // The rest of the file from byte 530 on must be exactly two bytes: 1 for the ticked box and the
  // 0x5A put there before. The comparison therefore also holds the record to 532 bytes; a field
  // added to the end of it would fail here.
  EXPECT_EQ(ReadBytes(SettingsFile()).substr(530), "\x01\x5A");
  OPEN_WINDOW(process, window);
  EXPECT_TRUE(IsChecked(window, win32::kchkbxMerge));
  EXPECT_EQ(process.Close(), 0);
}

TEST_F(BrellumExe, a_key_that_makes_no_whole_number_is_refused_and_the_text_kept) {
  OPEN_WINDOW(process, window);
  // The track number box is disabled until auto-load is ticked, and this test types into it as
  // well.
  Click(process, window, win32::kchkbxAutoLoad);
  for (int box : {win32::kspnedtCorridorWidth, win32::kSpinEdit1}) {
    SetControlText(window, box, L"12");
    const HWND edit = GetDlgItem(window, box);
    // Puts the caret behind "12", so that the keys are added at the end instead of in front.
    SendMessageW(edit, EM_SETSEL, 2, 2);
    PostMessageW(edit, WM_CHAR, L'.', 1);
    PostMessageW(edit, WM_CHAR, L'5', 1);
    // Posted keys are handled in order, so the 5 serves as a signal: once the text changes, the
    // point has already been dealt with. A refused point gives "125"; an accepted one shows up as
    // "12." or "12.5". Waiting for the point alone would be waiting for nothing to happen.
    EXPECT_TRUE(process.WaitUntil([&] { return ControlText(window, box) != L"12"; }));
    EXPECT_EQ(ControlText(window, box), L"125") << "the point was taken";
  }
  EXPECT_EQ(process.Close(), 0);
}

// Puts text on the clipboard, owned by a window of the test's own as the clipboard asks.
void PutOnClipboard(const std::wstring& text) {
  // EmptyClipboard makes the window that opened the clipboard its owner, and without an owner
  // SetClipboardData fails. A message-only window will do, as it is never shown.
  const HWND owner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  // The clipboard takes movable global memory, hence the lock around the copy. One character more
  // than the text leaves room for the closing zero that CF_UNICODETEXT needs.
  const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  std::copy_n(text.c_str(), text.size() + 1, static_cast<wchar_t*>(GlobalLock(memory)));
  GlobalUnlock(memory);
  // On success the memory belongs to the system, so it is not freed here.
  EXPECT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
  CloseClipboard();
  DestroyWindow(owner);
}

TEST_F(BrellumExe, a_paste_that_makes_no_whole_number_is_refused_and_the_text_kept) {
  // A paste is judged by the text it would produce, and taken whole or not at all: "3" after "12"
  // gives 123, "-3" would give "12-3" and changes nothing, and of "4x" not even the 4 is kept.
  const struct {
    const wchar_t* pasted;
    const wchar_t* expected;  // the width box's text after pasting at the end of "12"
  } cases[] = {{L"3", L"123"}, {L".5", L"12"}, {L"4x", L"12"}, {L" 7", L"12"}, {L"-3", L"12"}};
  OPEN_WINDOW(process, window);
  const HWND edit = GetDlgItem(window, win32::kspnedtCorridorWidth);
  for (const auto& paste : cases) {
    SetControlText(window, win32::kspnedtCorridorWidth, L"12");
    SendMessageW(edit, EM_SETSEL, 2, 2);
    PutOnClipboard(paste.pasted);
    // Sent, so the paste is over when the call returns. A refusal leaves no change to wait for,
    // which is why the test could not rely on WaitUntil here.
    ASSERT_TRUE(process.Send(edit, WM_PASTE));
    EXPECT_EQ(ControlText(window, win32::kspnedtCorridorWidth), paste.expected) << platform::Utf8FromWide(paste.pasted);
  }
  EXPECT_EQ(process.Close(), 0);
}

TEST_F(BrellumExe, tab_visits_the_controls_in_their_order) {
  OPEN_WINDOW(process, window);
  Click(process, window, win32::kchkbxAutoLoad);  // enables the track number box, a Tab stop
  // Set for the check at the end: "12x" is no whole number, and the box is to show 0 once Tab has
  // moved on from it.
  SetControlText(window, win32::kspnedtCorridorWidth, L"12x");
  // Around once, back to the first: a radio group stands as its first item.
  std::vector<int> order;
  // The expected order comes from the design table. The track list is left out, because a hidden
  // control is no Tab stop.
  for (const shell::ControlDesign* design : shell::ControlsInTabOrder()) {
    if (design->kind == shell::ControlKind::DropDown) continue;  // hidden: there is no input
    const int id = win32::ControlId(design->name);
    order.push_back(design->kind == shell::ControlKind::RadioGroup ? win32::ItemId(id, 0) : id);
  }
  // Turns the list by one place: the focus starts on the first control, so A, B, C becomes B, C,
  // A, and the walk ends where it began.
  order.push_back(order.front());
  order.erase(order.begin());
  // GetFocus answers for the calling thread, and the window belongs to another process, so the
  // focus is asked for by the id of the window's thread.
  auto focus = [&] {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    GetGUIThreadInfo(process.ThreadId(), &info);
    return info.hwndFocus;
  };
  // The window can be visible before it has the focus. A Tab posted too early would go to no
  // control and put the whole walk out of step.
  ASSERT_TRUE(process.WaitUntil([&] { return focus() == GetDlgItem(window, order.back()); }));
  for (int id : order) {
    // Each Tab goes to the control that has the focus at that moment, so the wait below must
    // succeed before the next one is posted; otherwise two keys would go to the same control.
    PostMessageW(focus(), WM_KEYDOWN, VK_TAB, 0);
    EXPECT_TRUE(process.WaitUntil([&] { return focus() == GetDlgItem(window, id); })) << "control " << id;
  }
  // Leaving a spin edit shows the value its text stands for.
  EXPECT_EQ(ControlText(window, win32::kspnedtCorridorWidth), L"0");
  EXPECT_EQ(process.Close(), 0);
}

TEST_F(BrellumExe, the_arrow_keys_step_the_spin_edits_within_their_range) {
  struct Case {
    int box;
    const wchar_t* text;
    WPARAM key;
    const wchar_t* stepped;
  };
  // The text is first read by the box's rules, then stepped and held in range. Track numbers run
  // from 1 to 75: "200" reads as 75 and steps down to 74, "abc" reads as 1 and steps up to 2, "
  // 75" cannot go higher. The width may go below zero, -5 to -6, and at 2147483647 it stays
  // instead of overflowing.
  const Case cases[] = {
      {win32::kSpinEdit1, L" 75", VK_UP, L"75"},
      {win32::kSpinEdit1, L"abc", VK_UP, L"2"},
      {win32::kSpinEdit1, L" 1", VK_DOWN, L"1"},
      {win32::kSpinEdit1, L"200", VK_DOWN, L"74"},
      {win32::kspnedtCorridorWidth, L"-5", VK_DOWN, L"-6"},
      {win32::kspnedtCorridorWidth, L"+2147483647", VK_UP, L"2147483647"},
  };
  // Every text is one that a step rewrites, so the step shows as a change of text.
  OPEN_WINDOW(process, window);
  Click(process, window, win32::kchkbxAutoLoad);
  for (const Case& each : cases) {
    SetControlText(window, each.box, each.text);
    PostMessageW(GetDlgItem(window, each.box), WM_KEYDOWN, each.key, 0);
    EXPECT_TRUE(process.WaitUntil([&] { return ControlText(window, each.box) != each.text; }));
    EXPECT_EQ(ControlText(window, each.box), each.stepped) << platform::Utf8FromWide(each.text);
  }
  EXPECT_EQ(process.Close(), 0);
}

// Bad input in the boxes: the boxes' own rules, and names stored cut to 128 characters.
TEST_F(BrellumExe, bad_input_reads_as_the_boxes_rules_say) {
  struct Case {
    const wchar_t* width;
    const wchar_t* trackNo;
    std::int32_t storedWidth, storedTrackNo;
  };
  // Two different rules: a width that is not a number becomes 0, while a track number outside 1 to
  // 75 moves to the nearer end, so 0 and -5 give 1 and 200 gives 75.
  const Case cases[] = {{L"abc", L"0", 0, 1}, {L"-", L"200", 0, 75}, {L"12x", L"-5", 0, 1}};
  const std::wstring longName(200, L'n');
  for (const Case& each : cases) {
    OPEN_WINDOW(process, window);
    SetControlText(window, win32::kedtTrackIn, longName);
    // The two names differ in character 201 alone, far beyond the cut at 128, so both are stored
    // as the same 128 letters.
    SetControlText(window, win32::kedtTrackOut, longName + L"o");
    SetControlText(window, win32::kspnedtCorridorWidth, each.width);
    Click(process, window, win32::kchkbxAutoLoad);
    SetControlText(window, win32::kSpinEdit1, each.trackNo);
    Click(process, window, win32::kbtnExecute);  // no such input file: ends without a word
    EXPECT_EQ(process.Close(), 0);
    EXPECT_TRUE(process.Boxes().empty());
    const shell::tConfig config = SavedConfig();
    EXPECT_EQ(shell::ConfigText(config.TrackIn), std::string(128, 'n'));
    EXPECT_EQ(shell::ConfigText(config.TrackOut), std::string(128, 'n'));
    EXPECT_EQ(config.CorridorWidth, each.storedWidth) << platform::Utf8FromWide(each.width);
    EXPECT_EQ(config.TrackNo, each.storedTrackNo) << platform::Utf8FromWide(each.trackNo);
  }
}

TEST_F(BrellumExe, a_short_settings_file_is_reported_before_the_window_and_creating_goes_on) {
  // Shorter than the record, so the loader runs out of bytes partway through.
  WriteBytes(SettingsFile(), std::string(100, '\x07'));
  OPEN_WINDOW(process, window);
  ASSERT_EQ(process.Boxes().size(), 1u);
  EXPECT_EQ(process.Boxes()[0].title, L"Brellum");
  EXPECT_EQ(process.Boxes()[0].text,
            L"The settings file '" + SettingsFile().wstring() + L"' cannot be read: Read beyond end of file.");
  EXPECT_FALSE(process.Boxes()[0].mainWindowVisible);
  // The rest of creation ran: the caption with the version, and the probe.
  EXPECT_EQ(testing::WindowCaption(window), L"Brellum  v1.0.2.0");
  // The track number still shows the lowest value of its range although the settings could not be
  // read.
  EXPECT_EQ(ControlText(window, win32::kSpinEdit1), L"1");
  EXPECT_EQ(process.Close(), 0);
  // Two calls and no load: the failed settings neither keep the probe from running nor the library
  // from being closed at the end.
  EXPECT_EQ(Calls(), (std::vector<std::string>{"oziFindOzi", "oziCloseApi"}));
  // Closing writes a record of full length over the short file, so the next start has a complete
  // one to read.
  EXPECT_EQ(ReadBytes(SettingsFile()).size(), sizeof(shell::tConfig));
}

TEST_F(BrellumExe, a_name_the_code_page_cannot_hold_keeps_the_one_before_and_the_rest_is_saved) {
  const std::wstring earlier = InFolder(L"earlier.plt").wstring();
  const std::wstring unheld = InFolder(L"\u0141\u00F3d\u017A.plt").wstring();  // Łódź: Ł and ź are not in 1252
  // Stops the test instead of skipping it: on a code page that has these letters the name would be
  // stored and no box would appear.
  ASSERT_EQ(GetACP(), 1252u) << "the case needs a code page without Polish letters";
  {
    OPEN_WINDOW(process, window);
    SetControlText(window, win32::kedtTrackIn, earlier);
    EXPECT_EQ(process.Close(), 0);
  }
  {
    OPEN_WINDOW(process, window);
    SetControlText(window, win32::kedtTrackIn, unheld);
    SetControlText(window, win32::kedtTrackOut, InFolder(L"out.plt").wstring());
    SetControlText(window, win32::kspnedtCorridorWidth, L"75");
    EXPECT_EQ(process.Close(), 0);
    // The box comes while closing, when the name has to be turned into the code page's bytes. The
    // name in the window, and with it a job, may hold any letter.
    ASSERT_EQ(process.Boxes().size(), 1u);
    EXPECT_EQ(process.Boxes()[0].text, L"'" + unheld +
                                           L"' has characters that the system's ANSI code page cannot hold: "
                                           L"the settings file keeps the name stored before.");
  }
  // Only what depends on the name that cannot be stored keeps its former value; the output name
  // and the width typed in the same run are saved.
  const shell::tConfig config = SavedConfig();
  EXPECT_EQ(shell::ConfigText(config.TrackIn), platform::Utf8FromWide(earlier));
  EXPECT_EQ(shell::ConfigText(config.LastFolder), shell::LastFolderOf(platform::Utf8FromWide(earlier)));
  EXPECT_EQ(shell::ConfigText(config.TrackOut), platform::Utf8FromWide(InFolder(L"out.plt").wstring()));
  EXPECT_EQ(config.CorridorWidth, 75);
  // The last line of the log after two runs: the library is closed even when saving the settings
  // has brought up a box.
  EXPECT_EQ(Calls().back(), "oziCloseApi");
}

TEST_F(BrellumExe, a_program_folder_the_code_page_cannot_hold_costs_nothing) {
  // Installs a second copy and runs it from there. The settings file moves along with it, and
  // SavedConfig() below reads from the new folder.
  InstallIn(folder_.Path() / L"\u0141\u00F3d\u017A");
  {
    OPEN_WINDOW(process, window);
    EXPECT_EQ(testing::WindowCaption(window), L"Brellum  v1.0.2.0");
    SetControlText(window, win32::kspnedtCorridorWidth, L"120");
    EXPECT_EQ(process.Close(), 0);
    EXPECT_TRUE(process.Boxes().empty());
  }
  const shell::tConfig config = SavedConfig();
  EXPECT_EQ(config.CorridorWidth, 120);
  // ExeFolder holds the folder as near as the code page comes: the same length, the
  // same characters where it has them.
  const auto characters = [](const std::string& utf8) {
    // Counts characters, not bytes, by passing over UTF-8 continuation bytes (10xxxxxx): "Łódź"
    // has 7 bytes and counts as 4. The byte lengths may differ, since a substitute for Ł can be
    // shorter in UTF-8 than Ł itself.
    return std::ranges::count_if(utf8, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  };
  const std::string exeFolder = shell::ConfigText(config.ExeFolder), expected = shell::ExeFolderText(exeFolder_);
  EXPECT_EQ(characters(exeFolder), characters(expected));
  // The part of the path above the new folder must come through unchanged; replacement characters
  // may appear in the last folder's name alone.
  EXPECT_EQ(exeFolder.substr(0, folder_.Path().string().size()), folder_.Path().string());
  EXPECT_EQ(exeFolder.back(), '\\');
  OPEN_WINDOW(process, window);
  EXPECT_EQ(ControlText(window, win32::kspnedtCorridorWidth), L"120");
  EXPECT_EQ(process.Close(), 0);
  EXPECT_TRUE(process.Boxes().empty());
}

TEST_F(BrellumExe, a_read_only_settings_file_is_reported_at_start_and_at_close_and_the_window_closes) {
  // A complete record, so the read-only mark is the one thing that can go wrong with it.
  WriteBytes(SettingsFile(), std::string(sizeof(shell::tConfig), '\0'));
  ASSERT_TRUE(SetFileAttributesW(SettingsFile().c_str(), FILE_ATTRIBUTE_READONLY));
  // The expected texts come from making the same two calls here on the same file, one load and one
  // save, since the wording can depend on the system. They must run after the file has been made
  // read-only.
  std::string loadError, saveError;
  try {
    shell::tConfig config;
    shell::LoadConfigFile(config, folder_.Path());
  } catch (const std::exception& error) {
    loadError = shell::ErrorBoxText(error.what());
  }
  try {
    shell::tConfig config;
    shell::SaveConfigFile(config, folder_.Path());
  } catch (const std::exception& error) {
    saveError = shell::ErrorBoxText(error.what());
  }
  // An empty string means that the call did not throw. The test stops then, as there would be no
  // text to expect in the program's boxes.
  ASSERT_FALSE(loadError.empty());
  ASSERT_FALSE(saveError.empty());
  {
    OPEN_WINDOW(process, window);
    EXPECT_EQ(process.Close(), 0);
    ASSERT_EQ(process.Boxes().size(), 2u);
    EXPECT_EQ(process.Boxes()[0].text, platform::WideFromUtf8(loadError));
    EXPECT_FALSE(process.Boxes()[0].mainWindowVisible);
    EXPECT_EQ(process.Boxes()[1].title, L"Brellum");
    EXPECT_EQ(process.Boxes()[1].text, platform::WideFromUtf8(saveError));
  }
  // Takes the mark away again, so that the temporary folder can be removed with everything in it.
  SetFileAttributesW(SettingsFile().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(BrellumExe, a_settings_file_of_random_bytes_shows_values_in_range_and_never_crashes) {
  // Fixed seeds give the same bytes in every run, so a failure can be repeated, and the seed is
  // printed with it.
  for (unsigned seed : {1u, 2u, 3u}) {
    std::mt19937 random(seed);
    std::string bytes(sizeof(shell::tConfig), '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
    WriteBytes(SettingsFile(), bytes);
    OPEN_WINDOW(process, window);
    // The number is read from the window, so it has already been brought into range. A text that
    // is no number makes stoi throw, which fails the test as well.
    const int trackNo = std::stoi(ControlText(window, win32::kSpinEdit1));
    EXPECT_GE(trackNo, 1);
    EXPECT_LE(trackNo, 75);
    // None checked (-1) is accepted, since random bytes need not name an end shape; two at once is
    // not.
    EXPECT_NE(CheckedEndShape(window), -2) << "two end shapes chosen";
    EXPECT_EQ(process.Close(), 0) << "seed " << seed;
    // A text that the code page cannot hold back is refused in an error box, never a crash.
    for (const ShownBox& box : process.Boxes()) {
      EXPECT_EQ(box.title, L"Brellum");
      EXPECT_FALSE(box.text.empty());
    }
    // Whatever was read, closing leaves a record of the right length, never a longer or a shorter
    // one.
    EXPECT_EQ(ReadBytes(SettingsFile()).size(), sizeof(shell::tConfig));
  }
}

// The share of the track's inner points (its ends carry marks) that the pane paints dark,
// where a view of the pane's size fitted to `drawing` puts them.
double DarkTrackShare(HWND pane, const picture::CorridorDrawing& drawing) {
  // Works out in the test where the pane should draw each point, from the pane's present size, and
  // then asks the pane for the colours there. After a resize the points move with it, so a picture
  // left at its old size no longer matches.
  RECT client{};
  GetClientRect(pane, &client);
  const picture::ViewTransform view = picture::FittedView(
      drawing, {static_cast<double>(client.right), static_cast<double>(client.bottom)}, picture::PictureLook{});
  int inside = 0, dark = 0;
  // A segment of 5 points gives the inner points 1, 2 and 3. The condition is written `i + 1 <
  // size` because size - 1 would wrap round to a huge number for an empty segment.
  for (const picture::PlanePath& segment : drawing.TrackSegments())
    for (std::size_t i = 1; i + 1 < segment.size(); ++i) {
      const picture::ViewPoint p = view.ToView(segment[i]);
      // Points outside the pane have no pixel to ask for and count neither as found nor as missed.
      if (p.x < 0 || p.y < 0 || p.x >= client.right || p.y >= client.bottom) continue;
      ++inside;
      // The pane's own message for one pixel, with x in the low word and y in the high word of
      // lParam. CLR_INVALID means that there is no colour to report, such as before the first
      // paint.
      const auto colour = static_cast<COLORREF>(SendMessageW(pane, win32::CorridorPane::kPixelMessage, 0,
                                                             MAKELPARAM(static_cast<int>(p.x), static_cast<int>(p.y))));
      if (colour != CLR_INVALID && GetRValue(colour) < 110 && GetGValue(colour) < 110 && GetBValue(colour) < 110)
        ++dark;
    }
  // With no point inside the pane the share is 0, which avoids a division by zero and keeps the
  // caller waiting instead of passing.
  return inside == 0 ? 0 : static_cast<double>(dark) / inside;
}

TEST_F(BrellumExe, create_paints_the_corridor_in_the_picture_pane_which_follows_the_window) {
  shell::CorridorJobChoices choices;
  choices.TrackIn = platform::Utf8FromWide(InFolder(L"track.plt").wstring());
  choices.TrackOut = platform::Utf8FromWide(InFolder(L"reference.plt").wstring());
  choices.Corridor.Width = 300;
  ozi::RecordingOziLink link;
  const shell::CorridorJobResult result =
      shell::RunCorridorJob(choices, {link, false}, platform::RegionalSettings{}, platform::SystemClock());
  ASSERT_GT(result.Outcome.PointsRead, 0u);
  // The drawing made from an equal job in this process tells the test where the track lies; the
  // pixels come from the running program.
  const std::shared_ptr<const picture::CorridorDrawing> picture = shell::PictureAfterJob(result);
  ASSERT_NE(picture, nullptr);
  const picture::CorridorDrawing& drawing = *picture;

  OPEN_WINDOW(process, window);
  const HWND pane = GetDlgItem(window, win32::kpnlPicture);
  ASSERT_NE(pane, nullptr);
  SetControlText(window, win32::kedtTrackIn, InFolder(L"track.plt").wstring());
  SetControlText(window, win32::kedtTrackOut, InFolder(L"corridor.plt").wstring());
  SetControlText(window, win32::kspnedtCorridorWidth, L"300");
  Click(process, window, win32::kbtnExecute);
  EXPECT_TRUE(IsWindowVisible(pane));
  // The pane paints when the window's queue is idle.
  EXPECT_TRUE(process.WaitUntil([&] { return DarkTrackShare(pane, drawing) > 0.9; }));

  // The same menu command hides and shows the pane in turn, so sending it twice brings the first
  // state back.
  ASSERT_TRUE(process.Send(window, WM_COMMAND, win32::kPicture1));
  EXPECT_FALSE(IsWindowVisible(pane));
  ASSERT_TRUE(process.Send(window, WM_COMMAND, win32::kPicture1));
  EXPECT_TRUE(IsWindowVisible(pane));

  // A larger window gives the pane the new width and height; the status line stays at the bottom.
  const RECT before = testing::ControlPlace(window, win32::kpnlPicture);
  RECT frame{};
  GetWindowRect(window, &frame);
  // The window grows by 200 by 150 pixels, and below the pane must grow by exactly that: none of
  // the new space goes to the other controls. SWP_NOMOVE makes the two zeros before the size
  // meaningless.
  ASSERT_TRUE(SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left + 200, frame.bottom - frame.top + 150,
                           SWP_NOMOVE | SWP_NOZORDER));
  const RECT after = testing::ControlPlace(window, win32::kpnlPicture);
  EXPECT_EQ(after.right - after.left, before.right - before.left + 200);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 150);
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(testing::ControlPlace(window, win32::klblStatus).bottom, client.bottom - shell::kClientBottomMargin);
  // Measured again with the new size: the pane has to have fitted and painted the picture anew,
  // not just stretched its window.
  EXPECT_TRUE(process.WaitUntil([&] { return DarkTrackShare(pane, drawing) > 0.9; }));
  EXPECT_EQ(process.Close(), 0);
}

TEST_F(BrellumExe, the_pane_hatches_the_corridor_as_the_look_draws_it) {
  // A straight track 2 km west to east with a flat corridor 300 m to each side.
  const std::string track = platform::Utf8FromWide(InFolder(L"band.plt").wstring());
  // At 48 degrees north a degree of longitude is about 74.6 km, so 0.027 degrees make about 2 km.
  // Two points on one parallel give a nearly level line, with wide plain areas of corridor on both
  // sides for the block of pixels below.
  trackfile::WriteCorridorFile(track, {{48, 11, 0}, {48, 11.027, 0}, geo::kTerminator}, platform::RegionalSettings{},
                               platform::SystemClock());
  shell::CorridorJobChoices choices;
  choices.TrackIn = track;
  choices.TrackOut = platform::Utf8FromWide(InFolder(L"reference.plt").wstring());
  choices.Corridor.Width = 300;
  ozi::RecordingOziLink link;
  const std::shared_ptr<const picture::CorridorDrawing> picture = shell::PictureAfterJob(
      shell::RunCorridorJob(choices, {link, false}, platform::RegionalSettings{}, platform::SystemClock()));
  ASSERT_NE(picture, nullptr);
  const picture::CorridorDrawing& drawing = *picture;

  OPEN_WINDOW(process, window);
  const HWND pane = GetDlgItem(window, win32::kpnlPicture);
  SetControlText(window, win32::kedtTrackIn, InFolder(L"band.plt").wstring());
  SetControlText(window, win32::kedtTrackOut, InFolder(L"corridor.plt").wstring());
  SetControlText(window, win32::kspnedtCorridorWidth, L"300");
  // The reference job above leaves the end shape at its default, so the window must start with the
  // matching one, or the two drawings would differ.
  ASSERT_EQ(CheckedEndShape(window), geo::kFlat);
  RECT client{};
  GetClientRect(pane, &client);
  const picture::ViewTransform view = picture::FittedView(
      drawing, {static_cast<double>(client.right), static_cast<double>(client.bottom)}, picture::PictureLook{});
  const picture::PlanePath& line = drawing.TrackSegments()[0];
  // The middle of the track's one line, in the pane's pixels: far from the end marks and the
  // corridor's edges.
  const picture::ViewPoint middle = view.ToView({(line[0].x + line[1].x) / 2, (line[0].y + line[1].y) / 2});
  const auto pixel = [&](int x, int y) {
    return static_cast<COLORREF>(SendMessageW(pane, win32::CorridorPane::kPixelMessage, 0, MAKELPARAM(x, y)));
  };
  Click(process, window, win32::kbtnExecute);
  // The dark line shows that the picture has been painted. The block below is read just once for
  // each pixel, without waiting, so this must come first.
  ASSERT_TRUE(process.WaitUntil([&] {
    const COLORREF onTrack = pixel(static_cast<int>(middle.x), static_cast<int>(middle.y));
    return onTrack != CLR_INVALID && GetRValue(onTrack) < 110 && GetGValue(onTrack) < 110 && GetBValue(onTrack) < 110;
  })) << "the track's line never painted";

  // Halfway along the track and halfway to its north side, a 16 x 16 block: the hatch's
  // pixels in the corridor's colour, the others white.
  const int centreX = static_cast<int>(middle.x), centreY = static_cast<int>(middle.y - 150 * view.Scale());
  const picture::PictureLook look;
  // The block's centre is 150 m from the line, half of the 300 m width, and y is smaller there
  // because the view's y grows downwards while north is up. From -8 to +7 make the 16 pixels of
  // each side.
  for (int y = centreY - 8; y < centreY + 8; ++y)
    for (int x = centreX - 8; x < centreX + 8; ++x) {
      // The hatch is looked up by the pixel's place in the pane, not in the block, so the pattern
      // has to start at the pane's corner. A hatch that moved with the drawing would fail here.
      const picture::Rgb expected =
          picture::HatchTileHas(look.corridorHatch, x, y) ? look.corridorFill : look.background;
      // The colours must match exactly: each pixel is either the corridor's colour or the
      // background, with no blended shades between.
      EXPECT_EQ(pixel(x, y), RGB(expected.r, expected.g, expected.b)) << x << "," << y;
    }
  EXPECT_EQ(process.Close(), 0);
}

}  // namespace
}  // namespace brellum
