// The window logic's File > Export corridor, its file dialogs and its drop-down of the
// input's tracks, through a window without a display.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "fake_main_window_view.h"
#include "ozi/recording_ozi_link.h"
#include "geo/corridor_outline.h"
#include "picture/geojson_file.h"
#include "picture/gpx_file.h"
#include "picture/kml_file.h"
#include "shell/corridor_export.h"
#include "shell/main_window_logic.h"
#include "shell/track_choice.h"
#include "support/temp_folder.h"
#include "trackfile/track_formats.h"

namespace brellum {
namespace {

using testing::ReadBytes;
using testing::TempFolder;
using FakeView = testing::FakeMainWindowView;

// One standstill clock serves both the window logic and the reference job run beside it, so two
// corridor files compared byte for byte cannot differ through the time of day.
const platform::FixedClock kClock({2024, 3, 15, 12, 0, 0, 0});

// BRELLUM_TEST_DATA must be defined by the build as a string, or this file does not compile.
std::filesystem::path Fixture(const char* name) { return std::filesystem::path(BRELLUM_TEST_DATA) / "formats" / name; }

class WindowExportsTest : public ::testing::Test {
 protected:
  // Each test works on its own copy of the fixture, because some tests name the input as an
  // output; a failure there can then damage only the copy and not the shared test data.
  WindowExportsTest() {
    std::filesystem::copy_file(Fixture("mtk-multi-cut.gpx"), In());
    logic.FormCreate(view);
    logic.FormShow(view);
    // The controls are set after FormCreate and FormShow, so the values here hold whatever those
    // two calls put into the window.
    view.controls.TrackIn = In();
    view.controls.TrackOut = Path("corridor.plt");
    view.controls.CorridorWidth = 200;
  }

  std::string Path(const char* name) const { return (folder.Path() / name).string(); }
  std::string In() const { return Path("multi.gpx"); }

  // The order of these members matters: logic is built from folder and ozi, so both must stand
  // before it. Destruction runs the other way, and the folder is removed last, once nothing that
  // was given its path is left.
  TempFolder folder;
  ozi::RecordingOziLink ozi{0};
  // The empty second argument means there is no user settings folder, which leaves the writable
  // temporary folder as the place for settings.
  shell::MainWindowLogic logic{folder.Path(), {}, ozi, kClock, platform::RegionalSettings{}, true};
  FakeView view;
};

TEST_F(WindowExportsTest, export_is_enabled_only_after_a_create_that_built_a_corridor) {
  EXPECT_FALSE(view.exportEnabled);
  logic.ExportCorridorClick(view, shell::ExportFormat::Gpx);  // no dialog, nothing written
  EXPECT_TRUE(view.dialogFolders.empty());
  // An input that does not exist makes Create return without throwing, yet no corridor comes of
  // it, so export must stay disabled.
  view.controls.TrackIn = Path("none.gpx");
  logic.btnExecuteClick(view);
  EXPECT_FALSE(view.exportEnabled);
  view.controls.TrackIn = In();
  logic.btnExecuteClick(view);
  EXPECT_TRUE(view.exportEnabled);
  // A Create that fails keeps the last corridor to export.
  view.controls.TrackOut = In();
  // Here the output is the input itself, which Create refuses by throwing. Export was enabled by
  // the Create before it and must survive the exception.
  EXPECT_THROW(logic.btnExecuteClick(view), errors::Error);
  EXPECT_TRUE(view.exportEnabled);
}

TEST_F(WindowExportsTest, each_export_writes_what_its_writer_writes_from_a_dialog_of_its_format) {
  const shell::CorridorJobResult& result = logic.btnExecuteClick(view);
  // The specified outline: GeoJSON and KML also hold the area it covers.
  ASSERT_FALSE(result.Corridor->Choices.Merged);
  const std::optional<geo::Corridor> area = shell::AreaOfOutline(*result.Track, *result.Corridor);
  ASSERT_TRUE(area.has_value());
  struct Case {
    shell::ExportFormat format;
    const char* name;
    std::string expected;
    std::vector<shell::FileFilter> filters;
    std::string extension;
  };
  // The expected texts come from calling the writers directly on the same result, so this test
  // checks that the window passes the right data to the right writer, not what the formats
  // contain. GPX takes no area.
  const Case cases[] = {
      {shell::ExportFormat::GeoJson,
       "c.geojson",
       picture::CorridorGeoJsonText(*result.Track, *result.Corridor, &*area),
       {{"GeoJSON", "*.geojson;*.json"}},
       "geojson"},
      {shell::ExportFormat::Gpx,
       "c.gpx",
       picture::CorridorGpxText(*result.Track, *result.Corridor),
       {{"GPX", "*.gpx"}},
       "gpx"},
      {shell::ExportFormat::Kml,
       "c.kml",
       picture::CorridorKmlText(*result.Track, *result.Corridor, &*area),
       {{"KML", "*.kml"}},
       "kml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    view.dialogAnswers = {Path(c.name)};
    logic.ExportCorridorClick(view, c.format);
    EXPECT_EQ(ReadBytes(Path(c.name)), c.expected);
    // Filters and extensions are recorded once per dialog, so equal sizes mean that back() of each
    // speaks of the same dialog.
    ASSERT_EQ(view.dialogFilters.size(), view.dialogExtensions.size());
    EXPECT_EQ(view.dialogFolders.back(), folder.Path().string());  // the input's
    const std::vector<shell::FileFilter>& filters = view.dialogFilters.back();
    ASSERT_EQ(filters.size(), c.filters.size());
    EXPECT_EQ(filters[0].Title, c.filters[0].Title);
    EXPECT_EQ(filters[0].Patterns, c.filters[0].Patterns);
    EXPECT_EQ(view.dialogExtensions.back(), c.extension);
  }
  view.dialogAnswers = {std::nullopt};  // cancelled
  logic.ExportCorridorClick(view, shell::ExportFormat::Gpx);
  // Five entries: the input, corridor.plt and the three exports. A sixth would mean that the
  // cancelled dialog still wrote something.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 5);
}

TEST(CorridorExport, an_area_that_cannot_be_made_refuses_the_geojson_and_kml_but_not_the_gpx) {
  // A track once round the north pole, 1 km from it: no merged corridor goes round a pole.
  TempFolder folder;
  // The result is filled by hand instead of by a job, and neither of the two files it names is
  // ever made.
  shell::CorridorJobResult result;
  result.Choices.TrackIn = (folder.Path() / "pole.plt").string();
  result.Outcome.OutputName = (folder.Path() / "corridor.plt").string();
  geo::tEarthShape loop;
  // 37 points, 10 degrees apart, run from -180 to 180, so the last lies on the first and the loop
  // closes. Latitude 89.991 is 0.009 degrees from the pole, about 1 km.
  for (int i = 0; i <= 36; ++i) loop.push_back({89.991L, -180 + 10.0L * i, 0});
  result.Track = geo::Track{loop, "WGS 84", result.Choices.TrackIn};
  result.Corridor = geo::BuildOutline(loop, {100, geo::EndShape::Round, false, false});
  struct Case {
    shell::ExportFormat format;
    std::string name;
    bool written;
  };
  for (const Case& c :
       {Case{shell::ExportFormat::GeoJson, "c.geojson", false}, Case{shell::ExportFormat::Kml, "c.kml", false},
        Case{shell::ExportFormat::Gpx, "c.gpx", true}}) {
    SCOPED_TRACE(c.name);
    const std::string name = (folder.Path() / c.name).string();
    if (c.written) {
      shell::ExportCorridor(result, c.format, name);
    } else {
      try {
        shell::ExportCorridor(result, c.format, name);
        ADD_FAILURE() << "written";
      } catch (const errors::Error& e) {
        // Searching with rfind from position 0 can match only at the very start, so this is a
        // starts-with test; the reason inside the parentheses is left open.
        EXPECT_EQ(std::string(e.what()).rfind("The " + std::string(shell::ExportKindOf(c.format).What) + " '" + name +
                                                  "' was not written: the area the corridor covers could not be made (",
                                              0),
                  0u)
            << e.what();
      }
    }
    // Throwing is not enough: a refused export must also leave no file behind.
    EXPECT_EQ(std::filesystem::exists(name), c.written);
  }
}

TEST_F(WindowExportsTest, an_export_never_replaces_the_input_or_the_corridor_file_nor_names_a_folder) {
  logic.btnExecuteClick(view);
  // Both files are read after Create and before the refused exports, to prove at the end that no
  // attempt touched them.
  const std::string input = ReadBytes(In()), corridor = ReadBytes(Path("corridor.plt"));
  struct Case {
    std::string name, error;
  };
  const Case cases[] = {
      {In(),
       "The GPX file '" + In() + "' would replace the input track '" + In() + "': give the GPX file a name of its own"},
      {Path("corridor.plt"), "The GPX file '" + Path("corridor.plt") + "' would replace the corridor file '" +
                                 Path("corridor.plt") + "': give the GPX file a name of its own"},
      {folder.Path().string(), "'" + folder.Path().string() + "' is a folder: give the GPX file a name"},
      {Path("missing/c.gpx"), "The folder of the GPX file '" + Path("missing/c.gpx") + "' does not exist"},
  };
  for (const Case& c : cases) {
    view.dialogAnswers = {c.name};
    try {
      logic.ExportCorridorClick(view, shell::ExportFormat::Gpx);
      ADD_FAILURE() << c.name;
    } catch (const errors::Error& error) {
      EXPECT_EQ(error.what(), c.error);
    }
  }
  EXPECT_EQ(ReadBytes(In()), input);
  EXPECT_EQ(ReadBytes(Path("corridor.plt")), corridor);
}

TEST_F(WindowExportsTest, the_dialogs_start_in_the_typed_inputs_folder_when_it_exists) {
  std::filesystem::create_directory(folder.Path() / "tracks");
  view.controls.TrackIn = Path("tracks/walk.gpx");
  // One answer is queued for each dialog about to open, and both are cancels. The file walk.gpx is
  // never made: only its folder has to exist.
  view.dialogAnswers = {std::nullopt, std::nullopt};
  logic.btnOpenDialogClick(view);
  logic.btnSaveDialogClick(view);
  view.controls.TrackIn = Path("missing/walk.gpx");  // the stored folder instead
  view.dialogAnswers = {std::nullopt};
  logic.btnOpenDialogClick(view);
  EXPECT_EQ(view.dialogFolders,
            (std::vector<std::string>{Path("tracks"), Path("tracks"), shell::ExeFolderText(folder.Path())}));
  ASSERT_EQ(view.dialogFilters[0].size(), 2u);
  EXPECT_EQ(shell::FilterCaption(view.dialogFilters[0][0]), "Tracks and routes (*.plt;*.rte;*.gpx;*.kml)");
  EXPECT_EQ(shell::FilterCaption(view.dialogFilters[0][1]), "All files (*.*)");
  ASSERT_EQ(view.dialogFilters[1].size(), 1u);
  EXPECT_EQ(shell::FilterCaption(view.dialogFilters[1][0]), "*.plt");
}

TEST_F(WindowExportsTest, the_drop_down_lists_the_tracks_of_a_file_that_holds_several) {
  // "All tracks" takes item 0, so the index of every other item equals the track's number in its
  // caption.
  const std::vector<std::string> multi = {"All tracks", "1. track-1", "2. (no name)", "3. (no name)", "4. (no name)"};
  struct Case {
    std::filesystem::path file;
    std::vector<std::string> items;
  };
  // A list appears only for several tracks. A single track, a missing file and a folder all give
  // an empty list, and none of them raises an error.
  const Case cases[] = {
      {Fixture("mtk-multi-cut.gpx"), multi},
      {Fixture("mtk-multi-routes.rte"), multi},
      {Fixture("mtk-multi-cut.kml"), {"All tracks", "1. Path", "2. Path", "3. Path", "4. Path"}},
      {Fixture("mtk-multi-cut.plt"), {}},  // one track of several segments
      {Fixture("bike-nyc-300.gpx"), {}},
      {folder.Path() / "none.gpx", {}},
      {folder.Path(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    view.controls.TrackIn = c.file.string();
    logic.edtTrackInExit(view);
    EXPECT_EQ(view.trackChoice, c.items);
  }
  // The same name is not read again; a file chosen in the dialog is.
  const int shown = view.trackChoicesShown;
  // The typed name is still that of the last case, the folder, so leaving the field again must not
  // add to the count.
  logic.edtTrackInExit(view);
  EXPECT_EQ(view.trackChoicesShown, shown);
  view.dialogAnswers = {In()};
  logic.btnOpenDialogClick(view);
  // The last case left the list empty, so these items can only come from the dialog's file.
  EXPECT_EQ(view.trackChoice, multi);
}

TEST_F(WindowExportsTest, a_track_chosen_in_the_drop_down_builds_its_corridor_alone) {
  // Leaving the input field fills the list, which has to happen before an item in it is chosen.
  logic.edtTrackInExit(view);
  view.controls.TrackChoice = 2;
  const shell::CorridorJobResult& chosen = logic.btnExecuteClick(view);
  EXPECT_EQ(chosen.Choices.Select, "2");
  const std::optional<trackfile::FileTracks> file = trackfile::ReadFileTracks(In());
  ASSERT_TRUE(file);
  // Items count tracks from 1 but Paths counts from 0, so item 2 is Paths[1]. The whole file has
  // 300 points, and fewer must be read here.
  EXPECT_EQ(chosen.Outcome.PointsRead, file->Paths[1].Count);
  EXPECT_LT(chosen.Outcome.PointsRead, 300u);
  // The reference differs from the window's own choices in the output name alone, so equal bytes
  // show that the window ran the same job as a direct call.
  shell::CorridorJobChoices reference = chosen.Choices;
  reference.TrackOut = Path("reference.plt");
  shell::RunCorridorJob(reference, {ozi, false}, platform::RegionalSettings{}, kClock);
  EXPECT_EQ(ReadBytes(Path("corridor.plt")), ReadBytes(Path("reference.plt")));
  view.controls.TrackChoice = 0;
  EXPECT_EQ(logic.btnExecuteClick(view).Outcome.PointsRead, 300u);
}

// Both -1, an index before the first item, and 0 give the empty text, which stands for the whole
// file; item 3 gives "3".
TEST(SelectionOfItem, the_first_item_selects_all_and_the_others_their_number) {
  EXPECT_EQ(shell::SelectionOfItem(-1), "");
  EXPECT_EQ(shell::SelectionOfItem(0), "");
  EXPECT_EQ(shell::SelectionOfItem(3), "3");
}

}  // namespace
}  // namespace brellum
