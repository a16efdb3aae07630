/*
 * Runs whole corridor jobs on real files in a temporary folder, with a recording link for
 * OziExplorer and a fixed clock, and checks what a job returns, writes and asks for. A job reads
 * the track, builds the outline or the merged corridor, writes it and may then request a load; the
 * tests follow this path and the ways it ends early, by a result, an error or a stop. The fixture
 * starts with choices that succeed, and a test alters them before it calls Run. The test of failed
 * jobs goes through MainWindowLogic, to see which result the window keeps.
 */
#include "shell/corridor_job.h"
#include "shell/job_status.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stop_token>
#include <typeinfo>
#include <vector>

#include "errors/errors.h"
#include "geo/corridor_outline.h"
#include "geo/hole_cuts.h"
#include "geo/merged_corridor.h"
#include "ozi/recording_ozi_link.h"
#include "shell/job_progress.h"
#include "shell/main_window_logic.h"
#include "support/folder_listing.h"
#include "support/temp_folder.h"
#include "synthetic_track.h"
#include "trackfile/track_file.h"
#include "fake_main_window_view.h"

namespace brellum {
namespace {

using testing::NamesIn;
using testing::ReadBytes;
using testing::WriteBytes;

const std::string kHeader =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
    "0,2,255,test,0,0,2,8421376\r\n3\r\n";
// Built from kHeader at start-up, so it has to stay below it: objects at namespace scope in one
// file are initialised in the order of their definitions.
const std::string kThreePoints = kHeader +
                                 "  47.466222,   3.747318,0, 1258.8,39307.3279977, 13-aou-07, 07:52:19\r\n"
                                 "  47.466150,   3.747233,0, 1236.5,39307.3281134, 13-aou-07, 07:52:28\r\n"
                                 "  47.466130,   3.747113,0, 1236.5,39307.3282291, 13-aou-07, 07:52:38\r\n";

// The same corridor: the same choices, and ring for ring the same points.
void ExpectSameCorridor(const geo::Corridor& actual, const geo::Corridor& expected) {
  EXPECT_EQ(actual.Choices.Width, expected.Choices.Width);
  EXPECT_EQ(actual.Choices.Ends, expected.Choices.Ends);
  EXPECT_EQ(actual.Choices.Extended, expected.Choices.Extended);
  EXPECT_EQ(actual.Choices.Merged, expected.Choices.Merged);
  // The loop indexes both lists, so unequal sizes must stop here. An ASSERT in a helper leaves
  // only the helper; the calling test goes on, marked as failed.
  ASSERT_EQ(actual.Parts.size(), expected.Parts.size());
  for (std::size_t i = 0; i < actual.Parts.size(); ++i) {
    SCOPED_TRACE("part " + std::to_string(i));
    EXPECT_EQ(actual.Parts[i].Outer, expected.Parts[i].Outer);
    EXPECT_EQ(actual.Parts[i].Holes, expected.Parts[i].Holes);
    EXPECT_EQ(actual.Parts[i].Segment, expected.Parts[i].Segment);
  }
}

// The points a track file of the corridor holds: each part one ring, its holes joined to it.
std::size_t PointsInFileOf(const geo::Corridor& corridor) {
  std::size_t points = 0;
  for (const geo::CorridorPart& part : corridor.Parts) points += geo::JoinedRing(part).size();
  return points;
}

// The constructor prepares a job that succeeds: three points in in.plt, a width of 20 and a load
// request for slot 12. Since each test gets a fixture of its own, changed choices and recorded
// requests do not leak into another test.
class CorridorJob : public ::testing::Test {
 protected:
  CorridorJob() {
    choices.TrackIn = Name("in.plt");
    choices.TrackOut = Name("out.plt");
    choices.Corridor = {20, geo::EndShape::Round, false, false};
    choices.AutoLoad = true;
    choices.TrackSlot = 12;
    WriteBytes(folder.Path() / "in.plt", kThreePoints);
  }

  // Gives names with their folder, because a bare file name as output ends the job with
  // NoOutputFolder.
  std::string Name(const std::string& file) const { return (folder.Path() / file).string(); }
  // Takes choices and oziAvailable as they are at the time of the call, so a test sets them first
  // and may run again after a change. The default stop token can never report a stop. Errors of
  // the job pass through to the test.
  shell::CorridorJobResult Run(const geo::WorkProgress& progress = {}, std::stop_token stop = {}) {
    return shell::RunCorridorJob(choices, {ozi, oziAvailable}, platform::RegionalSettings{}, clock, progress,
                                 std::move(stop));
  }
  shell::CorridorJobEnd RunEnd() { return Run().Outcome.End; }

  // The input becomes a track long enough that every step reports before it ends: the
  // reader every 65,536 points, the writer about every 13,000 points, the merged build
  // every 256 edges; its output goes to a folder of its own.
  void UseLongTrack() {
    // 70,000 points lie just above the reader's 65,536, so reading reports at least once before it
    // is done.
    geo::tEarthShape track = bench::SyntheticTrack(70'000);
    track.push_back(geo::kTerminator);
    // The project's own writer makes the input, so the tests with a long track also need the
    // reader to accept what that writer produces.
    trackfile::WriteCorridorFile(Name("long.plt"), track, platform::RegionalSettings{}, clock);
    choices.TrackIn = Name("long.plt");
    // With the input kept elsewhere, this folder should list nothing but the output, and a
    // leftover file shows at once.
    std::filesystem::create_directory(Name("long-out"));
    choices.TrackOut = Name("long-out/out.plt");
    choices.Corridor.Width = 300;
  }

  testing::TempFolder folder;
  shell::CorridorJobChoices choices;
  ozi::RecordingOziLink ozi;
  bool oziAvailable = true;
  // A fixed time keeps whatever the writer takes from the clock the same on every run.
  platform::FixedClock clock{{2024, 3, 15, 12, 0, 0, 0}};
};

TEST_F(CorridorJob, writes_the_corridor_and_asks_ozi_to_load_it) {
  // Blanks around the output name are cut off for the file and for the load request, while
  // result.Choices keeps the name as it was typed.
  choices.TrackOut = "  " + Name("out.plt") + " \t";
  const shell::CorridorJobResult result = Run();
  EXPECT_EQ(result.Outcome.End, shell::CorridorJobEnd::Written);
  EXPECT_EQ(result.Outcome.OutputName, Name("out.plt"));
  EXPECT_EQ(result.Choices.TrackOut, choices.TrackOut);
  ASSERT_TRUE(result.Track);
  ASSERT_TRUE(result.Corridor);
  EXPECT_EQ(result.Track->Points.size(), 3u);
  EXPECT_EQ(result.Outcome.PointsRead, 3u);
  // The expected corridor comes from the same builder, run on the points the job read. This checks
  // that the job hands its data on unchanged, not that the outline itself is right.
  const geo::Corridor expected = geo::BuildOutline(result.Track->Points, choices.Corridor);
  ExpectSameCorridor(*result.Corridor, expected);

  const std::optional<geo::Track> written = trackfile::ReadTrack(Name("out.plt"));
  ASSERT_TRUE(written);
  const geo::GeoRing& outline = expected.Parts.at(0).Outer;
  EXPECT_GT(outline.size(), 362u);  // both round ends and an arc at the bend
  EXPECT_EQ(written->Points.size(), outline.size());
  EXPECT_EQ(result.Outcome.PointsWritten, outline.size());
  // The tolerance is the most that rounding to six decimals can move a value.
  EXPECT_NEAR(static_cast<double>(written->Points[100].Lat), static_cast<double>(outline[100].Lat),
              0.5e-6);  // tolerance in degrees
  EXPECT_EQ(ozi.loads, (std::vector<ozi::RecordingOziLink::LoadRequest>{{12, Name("out.plt")}}));
}

TEST_F(CorridorJob, missing_input_ends_silently_without_a_load_request) {
  // Four names that lead to no input file: an empty one, a folder, a name with a blank in front
  // and one that does not exist. The third shows that an input name is not trimmed, unlike an
  // output name.
  const std::string typed[] = {"", folder.Path().string(), " " + Name("in.plt"), Name("nothere.plt")};
  for (const std::string& name : typed) {
    SCOPED_TRACE(name);
    choices.TrackIn = name;
    const shell::CorridorJobResult result = Run();
    EXPECT_EQ(result.Outcome.End, shell::CorridorJobEnd::NoInputFile);
    EXPECT_FALSE(result.Track);
    EXPECT_FALSE(result.Corridor);
  }
  EXPECT_TRUE(ozi.loads.empty());
  EXPECT_FALSE(std::filesystem::exists(Name("out.plt")));
}

TEST_F(CorridorJob, refused_header_leaves_the_output_untouched) {
  // A wrong first line is an ordinary end with a result, whereas a bad point line further down
  // raises an error.
  WriteBytes(Name("in.plt"), "OziExplorer Tracks\r\n");
  WriteBytes(Name("out.plt"), "earlier");
  const shell::CorridorJobResult result = Run();
  EXPECT_EQ(result.Outcome.End, shell::CorridorJobEnd::NotATrackFile);
  EXPECT_FALSE(result.Track);
  EXPECT_EQ(ReadBytes(Name("out.plt")), "earlier");
  EXPECT_TRUE(ozi.loads.empty());
}

TEST_F(CorridorJob, no_output_folder_writes_nothing_but_still_asks_ozi) {
  // A relative name counts as having no folder, even though the working directory exists.
  for (const std::string& name : {std::string("relative.plt"), Name("missing/out.plt")}) {
    SCOPED_TRACE(name);
    // The link gathers requests over all runs, so without this the second round would find two.
    ozi.loads.clear();
    choices.TrackOut = name;
    const shell::CorridorJobResult result = Run();
    EXPECT_EQ(result.Outcome.End, shell::CorridorJobEnd::NoOutputFolder);
    EXPECT_EQ(result.Outcome.PointsWritten, 0u);
    EXPECT_TRUE(result.Corridor);  // built, for the picture
    // The request does not depend on a written file: with AutoLoad on and OziExplorer available it
    // goes out, with the name as given.
    EXPECT_EQ(ozi.loads, (std::vector<ozi::RecordingOziLink::LoadRequest>{{12, name}}));
  }
  EXPECT_FALSE(std::filesystem::exists(Name("missing")));
  // A relative name would land in the working directory, outside the temporary folder, so that is
  // where this looks.
  EXPECT_FALSE(std::filesystem::exists("relative.plt"));
}

TEST_F(CorridorJob, ozi_absent_means_no_load_request_but_the_file_is_written) {
  oziAvailable = false;
  EXPECT_EQ(RunEnd(), shell::CorridorJobEnd::Written);
  EXPECT_TRUE(std::filesystem::exists(Name("out.plt")));
  EXPECT_TRUE(ozi.loads.empty());

  // A request needs both OziExplorer and AutoLoad. Each is taken away alone, so neither can hide
  // that the other is ignored.
  oziAvailable = true;
  choices.AutoLoad = false;
  EXPECT_EQ(RunEnd(), shell::CorridorJobEnd::Written);
  EXPECT_TRUE(ozi.loads.empty());
}

std::string ReplacesInput(const std::string& output, const std::string& input) {
  return "The corridor file '" + output + "' would replace the input track '" + input +
         "': give the corridor file a name of its own";
}

// Every error ends the job, as the window runs it: the output and OziExplorer are left
// alone, and the window keeps the result of the job before, the very same one.
TEST_F(CorridorJob, a_failed_job_raises_its_error_and_leaves_the_last_result_whole) {
  struct Failure {
    std::string what, input, trackOut;
    std::int32_t width;
    // A type_info cannot be copied, so the table keeps a reference; the object behind typeid lives
    // until the program ends.
    const std::type_info& error;
    std::string message;
  };
  const std::string in = Name("in.plt"), out = Name("out.plt"), taken = Name("taken");
  const Failure failures[] = {
      {"a bad point line", kHeader + "  48.5,   4.5,0\r\n49.0,x,0\r\n", out, 20, typeid(errors::ConversionError),
       "'" + in + "', line 8, longitude: 'x' is not a valid floating point value"},
      {"a single point", kHeader + "  48.5,   4.5,0\r\n", out, 20, typeid(geo::TrackShapeError),
       "'" + in + "': The track needs at least two different points"},
      {"an output name that is a folder", kThreePoints, taken, 20, typeid(errors::Error),
       "'" + taken + "' is a folder: give the corridor file a name"},
      {"an output name that ends in a separator", kThreePoints, taken + "/", 20, typeid(errors::Error),
       "'" + taken + "/' is a folder: give the corridor file a name"},
      // The corridor would replace the user's track, with no way back.
      {"the input's own name", kThreePoints, in, 20, typeid(errors::Error), ReplacesInput(in, in)},
      {"the input's name spelt another way", kThreePoints, Name("taken/../in.plt"), 20, typeid(errors::Error),
       ReplacesInput(Name("taken/../in.plt"), in)},
#ifndef _WIN32  // symbolic links need rights that Windows users rarely have
      {"a symbolic link to the input", kThreePoints, Name("link.plt"), 20, typeid(errors::Error),
       ReplacesInput(Name("link.plt"), in)},
#endif
      {"a hard link to the input", kThreePoints, Name("hard.plt"), 20, typeid(errors::Error),
       ReplacesInput(Name("hard.plt"), in)},
      {"a width the method cannot serve", kThreePoints, out, INT32_MAX, typeid(geo::CorridorWidthError),
       "A corridor width of 2147483647 m cannot be built: the method serves widths up to 10,000 km either way"},
  };
  // This folder has to exist before the cases run: "taken/../in.plt" leads through it, and two
  // other cases name it as the output.
  std::filesystem::create_directory(taken);
#ifndef _WIN32
  // The target of a symbolic link is read from the link's own folder, so the bare name finds
  // in.plt beside it.
  std::filesystem::create_symlink("in.plt", Name("link.plt"));
#endif
  // The hard link stays the same file as in.plt only while WriteBytes rewrites that file in place
  // and does not put a new one under its name.
  std::filesystem::create_hard_link(in, Name("hard.plt"));
  shell::MainWindowLogic logic(folder.Path(), {}, ozi, clock, platform::RegionalSettings{}, true);
  testing::FakeMainWindowView view;
  logic.FormCreate(view);
  EXPECT_EQ(logic.LastResult(), nullptr);
  view.controls = {in, out, 20, true, 12, geo::kRound, false, false};
  // A job that succeeds comes first, so that the failures have a result they could damage.
  const shell::CorridorJobResult& first = logic.btnExecuteClick(view);
  // The shared pointer keeps this result alive for the checks below, even after the logic has
  // moved on to a newer one.
  const std::shared_ptr<const shell::CorridorJobResult> earlier = logic.LastResult();
  ASSERT_EQ(earlier.get(), &first);
  ASSERT_TRUE(earlier->Track);
  ASSERT_TRUE(earlier->Corridor);
  // Full copies, because an unchanged pointer would not reveal a result that was altered in place.
  const geo::Track earlierTrack = *earlier->Track;
  const geo::Corridor earlierCorridor = *earlier->Corridor;
  ozi.loads.clear();

  for (const Failure& failure : failures) {
    SCOPED_TRACE(failure.what);
    WriteBytes(in, failure.input);
    WriteBytes(out, "earlier");
    // Listed after both files are written, so any file that the failed job leaves behind makes a
    // difference.
    const std::vector<std::string> namesBefore = NamesIn(folder.Path());
    view.controls.TrackOut = failure.trackOut;
    view.controls.CorridorWidth = failure.width;
    try {
      logic.btnExecuteClick(view);
      ADD_FAILURE() << "no error";
    } catch (const std::exception& error) {
      // For a reference to a polymorphic object, typeid gives the type that was really thrown. A
      // class merely derived from the expected one fails here, which a catch clause would let
      // through.
      EXPECT_TRUE(typeid(error) == failure.error) << typeid(error).name();
      EXPECT_EQ(error.what(), failure.message);
      // The view must already show the error when the exception arrives here, so the status line
      // is set before it leaves btnExecuteClick.
      EXPECT_EQ(view.status, shell::StatusLineForError(error.what()));
    }
    EXPECT_EQ(logic.LastResult(), earlier);
    EXPECT_EQ(earlier->Track->Points, earlierTrack.Points);
    EXPECT_EQ(earlier->Track->Datum, earlierTrack.Datum);
    EXPECT_EQ(earlier->Track->Source, earlierTrack.Source);
    ExpectSameCorridor(*earlier->Corridor, earlierCorridor);
    EXPECT_EQ(ReadBytes(out), "earlier");
    // This matters most where the output name leads to the input: the track must survive the
    // refusal byte for byte.
    EXPECT_EQ(ReadBytes(in), failure.input);
    EXPECT_EQ(NamesIn(folder.Path()), namesBefore);
    EXPECT_TRUE(ozi.loads.empty());
  }

  // A later job that raises no error replaces it; whoever holds the earlier one keeps it.
  WriteBytes(in, kThreePoints);
  view.controls.TrackOut = out;
  // A width other than the first job's 20 makes the new result easy to tell from the earlier one.
  view.controls.CorridorWidth = 35;
  const shell::CorridorJobResult& later = logic.btnExecuteClick(view);
  EXPECT_EQ(logic.LastResult().get(), &later);
  EXPECT_NE(logic.LastResult(), earlier);
  EXPECT_EQ(later.Choices.Corridor.Width, 35);
  ASSERT_TRUE(later.Track);
  ASSERT_TRUE(later.Corridor);
  ExpectSameCorridor(*later.Corridor, geo::BuildOutline(later.Track->Points, later.Choices.Corridor));
  ExpectSameCorridor(*earlier->Corridor, earlierCorridor);
  // One request, for this job alone: the list was emptied before the failures, and they added
  // nothing.
  EXPECT_EQ(ozi.loads.size(), 1u);
}

// Wider, the sides passed each other and points went past the antimeridian unfolded.
TEST_F(CorridorJob, widths_the_method_cannot_serve_are_refused_before_any_work) {
  // 10,000 km are 10,000,000 m, so the first width lies half a metre past the limit. The second
  // shows that negative widths are judged by their size.
  const struct {
    double width;  // metres
    const char* message;
  } cases[] = {
      {10'000'000.5,
       "A corridor width of 10000000.5 m cannot be built: the method serves widths up to 10,000 km either way"},
      {-2e7, "A corridor width of -20000000 m cannot be built: the method serves widths up to 10,000 km either way"},
      {1e300, "A corridor width of 1e+300 m cannot be built: the method serves widths up to 10,000 km either way"},
  };
  WriteBytes(Name("out.plt"), "earlier");
  int reports = 0;
  // Counts reports of whatever step, so a single one is enough to show that work began before the
  // width was refused.
  const geo::WorkProgress count = [&](geo::WorkStep, std::size_t, std::size_t) { ++reports; };
  for (const auto& c : cases) {
    choices.Corridor.Width = c.width;
    try {
      Run(count);
      ADD_FAILURE() << "no error for " << c.width;
    } catch (const geo::CorridorWidthError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(reports, 0) << "a step began";
  EXPECT_EQ(ReadBytes(Name("out.plt")), "earlier");
  EXPECT_TRUE(ozi.loads.empty());

  // The limit itself is still allowed, here on the negative side, and the job runs through to the
  // written file.
  choices.Corridor.Width = -geo::kWidestCorridor;
  EXPECT_EQ(RunEnd(), shell::CorridorJobEnd::Written);
}

TEST_F(CorridorJob, width_and_end_shape_pass_through_unchanged) {
  choices.Corridor = {-15, geo::EndShape::None, true, false};
  const shell::CorridorJobResult result = Run();
  EXPECT_EQ(result.Outcome.End, shell::CorridorJobEnd::Written);
  ASSERT_TRUE(result.Corridor);
  ExpectSameCorridor(*result.Corridor,
                     geo::BuildOutline(result.Track->Points, {-15, geo::EndShape::None, true, false}));
}

TEST_F(CorridorJob, carries_the_input_datum_line_to_the_output) {
  const std::string europe = "OziExplorer Track Point File Version 2.1\r\nEuropean 1950\r\n";
  // The text from "Altitude" on is taken over as it is, so the datum line is all that differs from
  // the usual input.
  WriteBytes(Name("in.plt"), europe + kThreePoints.substr(kThreePoints.find("Altitude")));
  const shell::CorridorJobResult result = Run();
  EXPECT_EQ(result.Outcome.Datum, "European 1950");
  ASSERT_TRUE(result.Track);
  EXPECT_EQ(result.Track->Datum, "European 1950");
  // Compares the first two lines byte for byte, line ends included.
  EXPECT_EQ(ReadBytes(Name("out.plt")).substr(0, europe.size()), europe);
}

// The status line of every end, as the windows show it after Create.
TEST_F(CorridorJob, status_line_tells_what_each_job_did) {
  const std::string europe = "OziExplorer Track Point File Version 2.1\r\nEuropean 1950\r\n" +
                             kThreePoints.substr(kThreePoints.find("Altitude"));
  struct Case {
    std::string what, input, trackIn, trackOut;
    bool autoLoad, oziAvailable;
    std::string expected;  // {N}: the number of outline points that the builder made
  };
  const std::string in = Name("in.plt"), out = Name("out.plt"), missing = Name("missing/out.plt");
  // The European datum is mentioned and WGS 84 is not. Names made of blanks get the same text as
  // empty ones. The last case shows that "nothing was written" and a load request can stand in one
  // line.
  const Case cases[] = {
      {"written, loaded", kThreePoints, in, out, true, true,
       "{N} corridor points written to '" + out + "' (3 track points read); OziExplorer was asked to load '" + out +
           "' into track slot 12"},
      {"written, not loaded", kThreePoints, in, out, false, true,
       "{N} corridor points written to '" + out + "' (3 track points read)"},
      {"OziExplorer absent", kThreePoints, in, out, true, false,
       "{N} corridor points written to '" + out + "' (3 track points read)"},
      {"other datum", europe, in, out, false, false,
       "{N} corridor points written to '" + out + "' (3 track points read); datum 'European 1950' kept from the track"},
      {"no input file", kThreePoints, Name("nothere.plt"), out, true, true,
       "No input file named '" + Name("nothere.plt") + "'"},
      {"empty input name", kThreePoints, "", out, true, true, "Choose a track file first"},
      {"blank input name", kThreePoints, " \t", out, true, true, "Choose a track file first"},
      {"empty output name", kThreePoints, in, "", true, true, "Give the corridor file a name: nothing was written"},
      {"blank output name", kThreePoints, in, "  ", true, true, "Give the corridor file a name: nothing was written"},
      {"not a track file", "OziExplorer Tracks\r\n", in, out, true, true,
       "'" + in + "' is not an OziExplorer track file"},
      {"no output folder", kThreePoints, in, missing, false, true,
       "The folder of '" + missing + "' does not exist: nothing was written"},
      {"no output folder, loaded", kThreePoints, in, missing, true, true,
       "The folder of '" + missing + "' does not exist: nothing was written; OziExplorer was asked to load '" +
           missing + "' into track slot 12"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(Name("in.plt"), c.input);
    choices.TrackIn = c.trackIn;
    choices.TrackOut = c.trackOut;
    choices.AutoLoad = c.autoLoad;
    oziAvailable = c.oziAvailable;
    const shell::CorridorJobResult result = Run();
    std::string expected = c.expected;
    // The number of outline points is taken from the result, so the table need not change when the
    // builder places its points differently. Cases without the mark keep their text as it stands.
    if (const std::size_t n = expected.find("{N}"); n != std::string::npos) {
      // A job that ended early has no corridor, and the next line would then read an empty
      // optional.
      ASSERT_TRUE(result.Corridor);
      expected.replace(n, 3, std::to_string(result.Corridor->PointCount()));
    }
    EXPECT_EQ(shell::StatusLineText(result.Outcome), expected);
  }
}

TEST_F(CorridorJob, status_line_of_an_error_says_nothing_was_written) {
  WriteBytes(Name("in.plt"), kHeader + "  48.5,   4.5,0\r\n");
  try {
    Run();
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    // The error's own text has no full stop; StatusLineForError puts "Nothing was written: "
    // before it and the stop behind it.
    EXPECT_EQ(shell::StatusLineForError(e.what()),
              "Nothing was written: '" + Name("in.plt") + "': The track needs at least two different points.");
  }
}

TEST_F(CorridorJob, merge_choice_builds_and_writes_the_merged_corridor) {
  choices.Corridor.Merged = true;
  const shell::CorridorJobResult result = Run();
  EXPECT_EQ(result.Outcome.End, shell::CorridorJobEnd::Written);
  ASSERT_TRUE(result.Track);
  ASSERT_TRUE(result.Corridor);
  ExpectSameCorridor(*result.Corridor, geo::BuildMergedCorridor(*result.Track, choices.Corridor));
  const std::optional<geo::Track> written = trackfile::ReadTrack(Name("out.plt"));
  ASSERT_TRUE(written);
  // The file holds each part as one ring with its holes joined in, so the count comes from
  // PointsInFileOf and not from the size of an outer ring.
  EXPECT_EQ(written->Points.size(), PointsInFileOf(*result.Corridor));
  EXPECT_EQ(result.Outcome.PointsWritten, written->Points.size());

  // A negative width is valid for the plain outline, but the merged corridor refuses it with an
  // error of its own.
  choices.Corridor.Width = -15;
  EXPECT_THROW(Run(), geo::MergedCorridorError);
}

TEST_F(CorridorJob, tells_whether_the_specified_outline_crosses_itself_only_when_asked) {
  const std::string east = "  47.466222,   3.747318,0, 1258.8,39307.3279977, 13-aou-07, 07:52:19\r\n"
                           "  47.466222,   3.757318,0, 1236.5,39307.3281134, 13-aou-07, 07:52:28\r\n";
  // The track runs about 750 m east and comes back 0.0001° further north, some 11 m away. That is
  // less than the width of 20, so the corridors of the two legs overlap and the outline crosses
  // itself.
  const std::string back = "  47.466322,   3.747318,0, 1236.5,39307.3282291, 13-aou-07, 07:52:38\r\n";
  WriteBytes(folder.Path() / "straight.plt", kHeader + east);
  WriteBytes(folder.Path() / "hairpin.plt", kHeader + east + back);
  struct Case {
    const char* track;
    bool check, merged, crosses;
  };
  // The hairpin is the same track in three rows, yet the flag is set only when the check is on and
  // the corridor is not merged. A false can therefore also mean that nobody looked.
  for (const Case& c : {Case{"hairpin.plt", true, false, true}, Case{"straight.plt", true, false, false},
                        Case{"hairpin.plt", false, false, false}, Case{"hairpin.plt", true, true, false}}) {
    SCOPED_TRACE(std::string(c.track) + (c.check ? " checked" : "") + (c.merged ? " merged" : ""));
    choices.TrackIn = Name(c.track);
    choices.CheckCrossing = c.check;
    choices.Corridor.Merged = c.merged;
    const shell::CorridorJobResult result = Run();
    EXPECT_EQ(result.Outcome.End, shell::CorridorJobEnd::Written);
    EXPECT_EQ(result.Outcome.OutlineCrossesItself, c.crosses);
  }
}

// Stopped while it reads, builds, merges or writes, a job raises JobCancelled at once:
// the output folder holds what it held, byte for byte, and OziExplorer is asked nothing.
TEST_F(CorridorJob, a_job_stopped_in_any_step_writes_nothing_and_loads_nothing) {
  // Building appears twice because the outline and the merged corridor come from different
  // functions, and both have to heed the stop.
  const struct {
    const char* what;
    geo::WorkStep step;
    bool merged;
  } cases[] = {
      {"reading", geo::WorkStep::Reading, false},
      {"building the outline", geo::WorkStep::Building, false},
      {"building the merged corridor", geo::WorkStep::Building, true},
      {"merging", geo::WorkStep::Merging, true},
      {"writing", geo::WorkStep::Writing, false},
  };
  // Has to come before the earlier output is written, since it creates the folder for it and
  // points the choices there.
  UseLongTrack();
  const std::filesystem::path outFolder = Name("long-out");
  WriteBytes(outFolder / "out.plt", "earlier");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    choices.Corridor.Merged = c.merged;
    // A stop source cannot be reset once a stop was requested, so each case needs a new one.
    std::stop_source stop;
    std::vector<geo::WorkStep> heard;
    const geo::WorkProgress stopInStep = [&](geo::WorkStep step, std::size_t, std::size_t) {
      heard.push_back(step);
      // Asking from inside the report puts the stop into the chosen step without any waiting or
      // timing.
      if (step == c.step) stop.request_stop();
    };
    EXPECT_THROW(Run(stopInStep, stop.get_token()), shell::JobCancelled);
    EXPECT_TRUE(stop.stop_requested()) << "the step never reported";
    ASSERT_FALSE(heard.empty());
    // More reports of the same step may follow the request, but none of a later step.
    EXPECT_EQ(heard.back(), c.step) << "the job went on to a later step";
    EXPECT_EQ(NamesIn(outFolder), std::vector<std::string>{"out.plt"});
    EXPECT_EQ(ReadBytes(outFolder / "out.plt"), "earlier");
    EXPECT_TRUE(ozi.loads.empty());
  }
}

TEST_F(CorridorJob, progress_names_the_steps_in_order_with_counts_that_never_go_down) {
  const struct {
    bool merged;
    std::vector<geo::WorkStep> steps;
  } cases[] = {
      {false, {geo::WorkStep::Reading, geo::WorkStep::Building, geo::WorkStep::Writing}},
      {true, {geo::WorkStep::Reading, geo::WorkStep::Building, geo::WorkStep::Merging, geo::WorkStep::Writing}},
  };
  UseLongTrack();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.merged ? "merged" : "outline");
    choices.Corridor.Merged = c.merged;
    std::vector<shell::JobProgressReport> heard;
    const shell::CorridorJobResult result = Run([&](geo::WorkStep step, std::size_t done, std::size_t all) {
      heard.push_back({step, done, all});
    });
    std::vector<geo::WorkStep> steps;
    for (std::size_t i = 0; i < heard.size(); ++i) {
      // Reports in a row from one step fold into one entry: Reading, Reading, Building, Writing
      // gives three. The first report of a step has no earlier one to be compared with. A step
      // that came back after another would be listed twice and fail the check of the order.
      if (i == 0 || heard[i].step != heard[i - 1].step) {
        steps.push_back(heard[i].step);
        continue;
      }
      EXPECT_GE(heard[i].done, heard[i - 1].done)
          << shell::ProgressText(heard[i]) << " after " << shell::ProgressText(heard[i - 1]);
      // The total stays fixed within a step, or a shown share could fall even while the count
      // rises.
      EXPECT_EQ(heard[i].all, heard[i - 1].all)
          << shell::ProgressText(heard[i]) << " after " << shell::ProgressText(heard[i - 1]);
    }
    EXPECT_EQ(steps, c.steps);
    // Searching from the end finds the last report of Building. It has to reach its full count,
    // and that count is the number of points read.
    const auto lastBuilding = std::find_if(heard.rbegin(), heard.rend(),
                                           [](const auto& report) { return report.step == geo::WorkStep::Building; });
    // Without a Building report the iterator points at nothing, and the lines below must not
    // follow it.
    ASSERT_NE(lastBuilding, heard.rend());
    EXPECT_EQ(lastBuilding->done, lastBuilding->all);
    EXPECT_EQ(lastBuilding->all, result.Outcome.PointsRead);
    // The very last report has all written points done, so a progress display ends at its full
    // mark.
    EXPECT_EQ(heard.back(), (shell::JobProgressReport{geo::WorkStep::Writing, result.Outcome.PointsWritten,
                                                      result.Outcome.PointsWritten}));
  }
}

}  // namespace
}  // namespace brellum
