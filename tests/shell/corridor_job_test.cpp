#include "shell/corridor_job.h"
#include "shell/job_status.h"

#include <gtest/gtest.h>

#include "errors/errors.h"
#include "geo/corridor.h"
#include "geo/merged_corridor.h"
#include "ozi/recording_ozi_link.h"
#include "support/temp_folder.h"
#include "trackfile/track_file.h"

namespace brellum {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

const std::string kHeader =
    "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
    "0,2,255,test,0,0,2,8421376\r\n3\r\n";
const std::string kThreePoints = kHeader +
                                 "  47.466222,   3.747318,0, 1258.8,39307.3279977, 13-aou-07, 07:52:19\r\n"
                                 "  47.466150,   3.747233,0, 1236.5,39307.3281134, 13-aou-07, 07:52:28\r\n"
                                 "  47.466130,   3.747113,0, 1236.5,39307.3282291, 13-aou-07, 07:52:38\r\n";

class CorridorJob : public ::testing::Test {
 protected:
  CorridorJob() {
    choices.TrackIn = Name("in.plt");
    choices.TrackOut = Name("out.plt");
    choices.CorridorWidth = 20;
    choices.EndShape = kRound;
    choices.AutoLoad = true;
    choices.TrackSlot = 12;
    state.OziAvailable = true;
    WriteBytes(folder.Path() / "in.plt", kThreePoints);
  }

  std::string Name(const std::string& file) const { return (folder.Path() / file).string(); }
  CorridorJobEnd Run() { return RunOutcome().End; }
  CorridorJobOutcome RunOutcome() { return RunCorridorJob(choices, state, ozi, RegionalSettings{}, clock); }

  // A job that ran before, whose leftovers the failures must keep.
  void RunEarlierJob() {
    ASSERT_EQ(Run(), CorridorJobEnd::Written);
    earlierOutline = state.CorridorPoints;
    ozi.loads.clear();
  }

  testing::TempFolder folder;
  CorridorJobChoices choices;
  CorridorJobState state;
  RecordingOziLink ozi;
  FixedClock clock{{2024, 3, 15, 12, 0, 0, 0}};
  tEarthShape earlierOutline;
};

TEST_F(CorridorJob, writes_the_corridor_and_asks_ozi_to_load_it) {
  choices.TrackOut = "  " + Name("out.plt") + " \t";
  EXPECT_EQ(Run(), CorridorJobEnd::Written);
  EXPECT_EQ(state.LastPointIndex, 2);
  const tEarthShape expected = BuildCorridor(state.TrackPoints, 2, kRound, 20, false);
  EXPECT_EQ(state.CorridorPoints, expected);

  tEarthShape written;
  std::int32_t last = -5;
  ASSERT_TRUE(ReadTrackFile(Name("out.plt"), written, last));
  const std::size_t outlinePoints = OutlineLength(expected);
  EXPECT_GT(outlinePoints, 362u);  // both round ends and an arc at the bend
  EXPECT_EQ(static_cast<std::size_t>(last) + 1, outlinePoints);
  EXPECT_NEAR(static_cast<double>(written[100].Lat), static_cast<double>(expected[100].Lat),
              0.5e-6);  // tolerance in degrees
  EXPECT_EQ(ozi.loads, (std::vector<RecordingOziLink::LoadRequest>{{12, Name("out.plt")}}));
}

TEST_F(CorridorJob, missing_input_ends_silently_without_a_load_request) {
  const std::string typed[] = {"", folder.Path().string(), " " + Name("in.plt"), Name("nothere.plt")};
  for (const std::string& name : typed) {
    SCOPED_TRACE(name);
    choices.TrackIn = name;
    EXPECT_EQ(Run(), CorridorJobEnd::NoInputFile);
  }
  EXPECT_TRUE(ozi.loads.empty());
  EXPECT_FALSE(std::filesystem::exists(Name("out.plt")));
}

TEST_F(CorridorJob, refused_header_leaves_the_output_untouched) {
  WriteBytes(Name("in.plt"), "OziExplorer Tracks\r\n");
  WriteBytes(Name("out.plt"), "earlier");
  EXPECT_EQ(Run(), CorridorJobEnd::NotATrackFile);
  EXPECT_EQ(ReadBytes(Name("out.plt")), "earlier");
  EXPECT_TRUE(ozi.loads.empty());
}

TEST_F(CorridorJob, no_output_folder_writes_nothing_but_still_asks_ozi) {
  for (const std::string& name : {std::string("relative.plt"), Name("missing/out.plt")}) {
    SCOPED_TRACE(name);
    ozi.loads.clear();
    choices.TrackOut = name;
    EXPECT_EQ(Run(), CorridorJobEnd::NoOutputFolder);
    EXPECT_EQ(ozi.loads, (std::vector<RecordingOziLink::LoadRequest>{{12, name}}));
  }
  EXPECT_FALSE(std::filesystem::exists(Name("missing")));
  EXPECT_FALSE(std::filesystem::exists("relative.plt"));
}

TEST_F(CorridorJob, ozi_absent_means_no_load_request_but_the_file_is_written) {
  state.OziAvailable = false;
  EXPECT_EQ(Run(), CorridorJobEnd::Written);
  EXPECT_TRUE(std::filesystem::exists(Name("out.plt")));
  EXPECT_TRUE(ozi.loads.empty());

  state.OziAvailable = true;
  choices.AutoLoad = false;
  EXPECT_EQ(Run(), CorridorJobEnd::Written);
  EXPECT_TRUE(ozi.loads.empty());
}

TEST_F(CorridorJob, output_named_as_the_input_replaces_the_input) {
  choices.TrackOut = choices.TrackIn;
  EXPECT_EQ(Run(), CorridorJobEnd::Written);
  EXPECT_NE(ReadBytes(Name("in.plt")).find("Corridor ,0,10,3,255"), std::string::npos);
}

TEST_F(CorridorJob, read_error_keeps_the_earlier_job_and_loads_nothing) {
  RunEarlierJob();
  WriteBytes(Name("in.plt"), kHeader + "  48.5,   4.5,0\r\n49.0,x,0\r\n");
  WriteBytes(Name("out.plt"), "earlier");
  try {
    Run();
    ADD_FAILURE() << "no error";
  } catch (const ConversionError& e) {
    EXPECT_EQ(e.what(), "'" + Name("in.plt") + "', line 8, longitude: 'x' is not a valid floating point value");
  }
  EXPECT_EQ(state.TrackPoints[0].Lat, 48.5L);  // new points over the old ones
  EXPECT_EQ(state.TrackPoints[1].Lat, 47.466150L);
  EXPECT_EQ(state.LastPointIndex, 2);
  EXPECT_EQ(state.CorridorPoints, earlierOutline);
  EXPECT_EQ(ReadBytes(Name("out.plt")), "earlier");
  EXPECT_TRUE(ozi.loads.empty());
}

TEST_F(CorridorJob, build_error_keeps_the_earlier_outline) {
  RunEarlierJob();
  WriteBytes(Name("in.plt"), kHeader + "  48.5,   4.5,0\r\n");
  EXPECT_THROW(Run(), TrackShapeError);
  EXPECT_EQ(state.LastPointIndex, 0);
  EXPECT_EQ(state.CorridorPoints, earlierOutline);
  EXPECT_TRUE(ozi.loads.empty());
}

TEST_F(CorridorJob, write_error_keeps_the_new_outline_and_loads_nothing) {
  std::filesystem::create_directory(Name("taken"));
  choices.TrackOut = Name("taken");
  try {
    Run();
    ADD_FAILURE() << "no error";
  } catch (const InOutError& e) {
    EXPECT_EQ(e.Code(), InOutError::kAccessDenied);
  }
  EXPECT_EQ(state.CorridorPoints, BuildCorridor(state.TrackPoints, 2, kRound, 20, false));
  EXPECT_TRUE(ozi.loads.empty());
}

TEST_F(CorridorJob, width_and_end_shape_pass_through_unchanged) {
  choices.CorridorWidth = -15;
  choices.EndShape = kNoEndShape;
  choices.BufferEnds = true;
  EXPECT_EQ(Run(), CorridorJobEnd::Written);
  EXPECT_EQ(state.CorridorPoints, BuildCorridor(state.TrackPoints, 2, kNoEndShape, -15, true));
}

// Wider, the sides passed each other and points went past the antimeridian unfolded.
TEST_F(CorridorJob, widths_the_method_cannot_serve_are_refused_before_any_work) {
  const struct {
    double width;  // metres
    const char* message;
  } cases[] = {
      {10'000'000.5,
       "A corridor width of 10000000.5 m cannot be built: the method serves widths up to 10,000 km either way"},
      {-2e7, "A corridor width of -20000000 m cannot be built: the method serves widths up to 10,000 km either way"},
      {1e300, "A corridor width of 1e+300 m cannot be built: the method serves widths up to 10,000 km either way"},
  };
  RunEarlierJob();
  WriteBytes(Name("out.plt"), "earlier");
  for (const auto& c : cases) {
    choices.CorridorWidth = c.width;
    try {
      Run();
      ADD_FAILURE() << "no error for " << c.width;
    } catch (const CorridorWidthError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  EXPECT_EQ(ReadBytes(Name("out.plt")), "earlier");
  EXPECT_EQ(state.CorridorPoints, earlierOutline);
  EXPECT_TRUE(ozi.loads.empty());

  choices.CorridorWidth = -kWidestCorridor;
  EXPECT_EQ(Run(), CorridorJobEnd::Written);
}

TEST_F(CorridorJob, carries_the_input_datum_line_to_the_output) {
  const std::string europe = "OziExplorer Track Point File Version 2.1\r\nEuropean 1950\r\n";
  WriteBytes(Name("in.plt"), europe + kThreePoints.substr(kThreePoints.find("Altitude")));
  const CorridorJobOutcome outcome = RunOutcome();
  EXPECT_EQ(outcome.Datum, "European 1950");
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
      {"empty input name", kThreePoints, "", out, true, true, "No input file named ''"},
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
    state.OziAvailable = c.oziAvailable;
    state.CorridorPoints.clear();
    const CorridorJobOutcome outcome = RunOutcome();
    std::string expected = c.expected;
    if (const std::size_t n = expected.find("{N}"); n != std::string::npos)
      expected.replace(n, 3, std::to_string(OutlineLength(state.CorridorPoints)));
    EXPECT_EQ(StatusLineText(outcome), expected);
  }
}

TEST_F(CorridorJob, status_line_of_an_error_says_nothing_was_written) {
  WriteBytes(Name("in.plt"), kHeader + "  48.5,   4.5,0\r\n");
  try {
    Run();
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_EQ(StatusLineForError(e.what()), "Nothing was written: The track needs at least two different points.");
  }
}

TEST_F(CorridorJob, merge_choice_builds_and_writes_the_merged_corridor) {
  choices.Merge = true;
  EXPECT_EQ(Run(), CorridorJobEnd::Written);
  EXPECT_EQ(state.CorridorPoints, BuildMergedCorridor(state.TrackPoints, 2, kRound, 20, false));
  tEarthShape written;
  std::int32_t last = -5;
  ASSERT_TRUE(ReadTrackFile(Name("out.plt"), written, last));
  EXPECT_EQ(static_cast<std::size_t>(last) + 1, OutlineLength(state.CorridorPoints));

  choices.CorridorWidth = -15;
  EXPECT_THROW(Run(), MergedCorridorError);
}

}  // namespace
}  // namespace brellum
