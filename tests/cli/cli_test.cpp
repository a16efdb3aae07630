/*
 * Runs brellum-cli inside the test process and checks what a user would get: the exit code, both
 * streams and the files written. Most tests go through a table of argument lists, hand each to the
 * fixture's Run, compare the messages with the expected text and read the output file back. Exit
 * code 0 stands for a finished run, 1 for a run that failed on its files or data, and 2 for a
 * command line that is refused. Rows of one test share the fixture's folder and often the name
 * out.plt, so a row may find the file of the row before it.
 */
#include "cli/cli_app.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <sstream>

#include "cli_run.h"
#include "corridor_geometry.h"
#include "support/flat_corridor.h"

namespace brellum {
namespace {

using testing::BrellumCli;
using testing::CliRun;
using testing::kTracks;
using testing::ReadBytes;
using testing::ReadPoints;
using testing::WriteBytes;

// This is the whole line with its line break, because the tests compare everything that follows
// the summary with it.
const std::string kCrossingNote =
    "The corridor crosses itself where the track turns more sharply than the width allows; --merge gives one clean "
    "outline\n";

TEST_F(BrellumCli, real_tracks_give_corridors_without_spikes) {
  // This number sets the distance limit, 2.25 * 40 = 90, while the runs get their width from the
  // text "40" further down. The two have to be changed together.
  const double width = 40;
  // The second element is the kind of end and a third one means extended ends; the trace message
  // below relies on that order.
  const std::vector<std::vector<std::string>> shapes = {{"--ends", "flat"},
                                                        {"--ends", "flat", "--extend-ends"},
                                                        {"--ends", "round"},
                                                        {"--ends", "pointed"},
                                                        {"--ends", "pointed", "--extend-ends"},
                                                        {"--ends", "none"},
                                                        {"--ends", "round", "--extend-ends"}};
  for (const char* track :
       {"vezelay-short.plt", "bike-nyc.plt", "bike-power.plt", "dg100-logger.plt", "mtk-multi.plt"}) {
    const geo::tEarthShape points = ReadPoints(kTracks + track);
    // The neighbourhood is built once per track for the same distance that the queries use, and
    // then serves all the end shapes.
    const testing::TrackNeighbourhood neighbourhood(points, 2.25 * width);
    for (const auto& shape : shapes) {
      SCOPED_TRACE(::testing::Message() << track << " " << shape[1] << (shape.size() > 2 ? " extended" : ""));
      std::vector<std::string> args = {"--width", "40"};
      args.insert(args.end(), shape.begin(), shape.end());
      args.insert(args.end(), {kTracks + track, Name("out.plt")});
      const CliRun run = Run(args);
      ASSERT_EQ(run.exitCode, 0) << run.err;
      EXPECT_EQ(run.err, "");
      const geo::tEarthShape outline = ReadPoints(Name("out.plt"));
      const std::string summary = std::to_string(outline.size()) + " corridor points written to '" + Name("out.plt") +
                                  "' (" + std::to_string(points.size()) + " track points read)\n";
      // Both numbers of the summary come from files read back by the test: the outline's size from
      // the output and the track's size from the input.
      EXPECT_EQ(run.out.substr(0, summary.size()), summary);
      // After the summary there may be nothing or exactly the crossing note. Which of the two is
      // right for a real track is left open here; the test on the merge note settles it for known
      // shapes.
      EXPECT_TRUE(run.out.size() == summary.size() || run.out.substr(summary.size()) == kCrossingNote) << run.out;
      std::size_t strays = 0;
      // The stray points are counted first and checked once, so a bad outline gives one failure
      // with its number instead of a message for each point.
      for (const geo::tGeoPoint& p : outline) strays += neighbourhood.IsWithin(p, 2.25 * width) ? 0 : 1;
      EXPECT_EQ(strays, 0u) << "points farther than 2.25 W from the track";
    }
  }
}

TEST_F(BrellumCli, each_end_choice_gives_its_outline_count_for_two_points) {
  // Six header lines come before the points, the sixth being the point count. With only two points
  // the outline has no bends, so its size depends on the ends alone.
  WriteBytes(Name("two.plt"),
             "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
             "0,2,255,two,0,0,2,8421376\r\n2\r\n48.2,16.3,0\r\n48.21,16.32,0\r\n");
  struct Case {
    std::vector<std::string> choice;
    std::size_t count;
  };
  // No choice at all gives the count of flat ends. Extending adds four points to flat ends (4 to
  // 8) and to pointed ones (6 to 10), but none to round ends or to an outline without ends.
  const Case cases[] = {
      {{}, 4},
      {{"--extend-ends"}, 8},
      {{"--ends", "flat"}, 4},
      {{"--ends", "flat", "--extend-ends"}, 8},
      {{"--ends", "pointed"}, 6},
      {{"--ends", "pointed", "--extend-ends"}, 10},
      {{"--ends", "round"}, 362},
      {{"--ends", "round", "--extend-ends"}, 362},
      {{"--ends", "none"}, 4},
      {{"--ends", "none", "--extend-ends"}, 4},
  };
  // The key is the printed form of the choice, and the final comparison builds its keys in the
  // same way. Both round rows have to stay in the table: a missing key would give an empty string,
  // which differs from any outline.
  std::map<std::string, std::string> outlines;  // the written file, by choice
  for (const Case& c : cases) {
    const std::string choice = ::testing::PrintToString(c.choice);
    SCOPED_TRACE(choice);
    std::vector<std::string> args = {"--width", "25"};
    args.insert(args.end(), c.choice.begin(), c.choice.end());
    args.insert(args.end(), {Name("two.plt"), Name("out.plt")});
    const CliRun run = Run(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadPoints(Name("out.plt")).size(), c.count);
    outlines[choice] = ReadBytes(Name("out.plt"));
  }
  // Extended round ends have the count of plain ones but lie W farther out.
  EXPECT_NE(outlines[::testing::PrintToString(std::vector<std::string>{"--ends", "round"})],
            outlines[::testing::PrintToString(std::vector<std::string>{"--ends", "round", "--extend-ends"})]);
}

TEST_F(BrellumCli, failures_name_their_cause_and_exit_1) {
  WriteBytes(Name("notatrack.plt"), "Hello\r\n");
  // The first 300 bytes keep the header sound, and the added text puts something that is no number
  // among the points, so the run fails during reading and not at the check of the file type.
  WriteBytes(Name("bad.plt"), ReadBytes(kTracks + "vezelay-short.plt").substr(0, 300) + ",x\r\n");
  std::filesystem::create_directory(Name("sub"));
  WriteBytes(Name("one.plt"), "OziExplorer Track Point File Version 2.1\r\n1\r\n2\r\n3\r\n4\r\n5\r\n1,2,0\r\n");
  struct Case {
    std::string input, output, message;
  };
  // Each row has one thing wrong, either with its input or with its output, and expects the
  // complete message with the name as it was given.
  const Case cases[] = {
      {Name("nothere.plt"), Name("out.plt"), "brellum-cli: No input file named '" + Name("nothere.plt") + "'\n"},
      {Name("notatrack.plt"), Name("out.plt"),
       "brellum-cli: '" + Name("notatrack.plt") + "' is not an OziExplorer track file.\n"},
      {kTracks + "bike-nyc.plt", Name("missing/out.plt"),
       "brellum-cli: The folder of '" + Name("missing/out.plt") + "' does not exist: nothing was written.\n"},
      {Name("one.plt"), Name("out.plt"),
       "brellum-cli: '" + Name("one.plt") + "': The track needs at least two different points.\n"},
      {kTracks + "bike-nyc.plt", folder.Path().string(),
       "brellum-cli: '" + folder.Path().string() + "' is a folder: give the corridor file a name.\n"},
      {kTracks + "bike-nyc.plt", Name("sub/"),
       "brellum-cli: '" + Name("sub/") + "' is a folder: give the corridor file a name.\n"},
#ifdef __linux__
      // sysfs takes no new files, not even from root.
      {kTracks + "bike-nyc.plt", "/sys/out.plt",
       "brellum-cli: '/sys/out.plt': File access denied; the folder '/sys' takes no new files, so choose another "
       "folder.\n"},
      // Reading the start of the process's own memory fails with EIO: a real device error.
      {"/proc/self/mem", Name("out.plt"), "brellum-cli: '/proc/self/mem': " + std::string(std::strerror(EIO)) + ".\n"},
#endif
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    const CliRun run = Run({"--width", "10", c.input, c.output});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
  // This run stands apart from the table because only a part of its message is checked, not the
  // value and position that go with it.
  const CliRun conversion = Run({"--width", "10", Name("bad.plt"), Name("out.plt")});
  EXPECT_EQ(conversion.exitCode, 1);
  EXPECT_NE(conversion.err.find("is not a valid floating point value."), std::string::npos) << conversion.err;
  // The check covers the rows above as well: those that failed on their input also named out.plt
  // as their output.
  EXPECT_FALSE(std::filesystem::exists(Name("out.plt")));
}

// The output never replaces the input track: by its name, a link or a hard link.
TEST_F(BrellumCli, an_output_that_is_the_input_track_is_refused_and_the_track_kept) {
  // The test works on a copy, so a run that did overwrite its input would not damage the shared
  // test data.
  const std::string in = Name("in.plt"), track = ReadBytes(kTracks + "vezelay-short.plt");
  WriteBytes(in, track);
  std::filesystem::create_directory(Name("sub"));
  // A hard link has a path of its own and nothing to resolve, so comparing names can't reveal it;
  // the files themselves have to be compared.
  std::filesystem::create_hard_link(in, Name("hard.plt"));
#ifndef _WIN32  // symbolic links need rights that Windows users rarely have
  std::filesystem::create_symlink(in, Name("link.plt"));
#endif
  // The folder sub was made above so that sub/../in.plt leads back to the track.
  for (const std::string& output : {in, Name("sub/../in.plt"), Name("hard.plt"),
#ifndef _WIN32
                                    Name("link.plt"),
#endif
                                    Name("./in.plt")}) {
    SCOPED_TRACE(output);
    const CliRun run = Run({"--width", "50", in, output});
    EXPECT_EQ(run.exitCode, 1);
    // The message repeats the output as the user typed it, not the path it resolves to.
    EXPECT_EQ(run.err, "brellum-cli: The corridor file '" + output + "' would replace the input track '" + in +
                           "': give the corridor file a name of its own.\n");
    EXPECT_EQ(run.out, "");
    // The bytes are compared after each name, so a failure points to the spelling that let the
    // track be replaced.
    EXPECT_EQ(ReadBytes(in), track);
  }
}

TEST_F(BrellumCli, usage_errors_say_what_is_wrong) {
  const std::string in = kTracks + "bike-nyc.plt", out = Name("out.plt");
  // This hint follows every usage message in the table, so each row holds only its own part.
  const std::string more = "\nRun with --help for more information.\n";
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // The rows cover an unknown short option, a near miss of a real option (--merged for --merge), a
  // third name, and a picture name with the wrong ending.
  const Case cases[] = {
      {{"-w", "50", in, out}, "'-w' is not an option of brellum-cli" + more},
      {{"--width", "50", "--merged", in, out}, "'--merged' is not an option of brellum-cli" + more},
      {{"--width", "50", in, out, "extra"},
       "'extra' is one name too many: give INPUT and OUTPUT only, or --output-dir DIR for several inputs" + more},
      {{"--width", "50", "--picture", Name("c.png"), in, out},
       "--picture: '" + Name("c.png") + "' does not end in .svg; the picture is written as SVG only" + more},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const CliRun run = Run(c.args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
  // Each row names this output, so a refused command line must not have started on the corridor,
  // not even when only the picture's name was wrong.
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(BrellumCli, the_summary_points_to_merge_only_where_the_outline_crosses_itself) {
  // The loop is a track whose outline crosses itself at a width of 250, and the straight one has
  // two points and no bend at all. Both are written with the program's own writer, so they are
  // sound input.
  trackfile::WriteCorridorFile(Name("loop.plt"), testing::LoopTrack({45.8L, 6.9L, 0}, 1500).Points,
                               platform::RegionalSettings{}, clock);
  trackfile::WriteCorridorFile(Name("straight.plt"), {{48.2, 16.3, 0}, {48.21, 16.32, 0}}, platform::RegionalSettings{},
                               clock);
  struct Case {
    std::vector<std::string> args;
    bool note;
  };
  // The first two rows differ only in --merge, which shows that merging is what removes the note.
  // The third shows that a simple outline doesn't get it either.
  const std::vector<Case> cases = {
      {{"--width", "250", Name("loop.plt"), Name("out.plt")}, true},
      {{"--width", "250", "--merge", Name("loop.plt"), Name("out.plt")}, false},
      {{"--width", "50", Name("straight.plt"), Name("out.plt")}, false},
  };
  for (const Case& c : cases) {
    // The input is always the last argument but one. A row without --merge has four arguments and
    // one with it has five.
    SCOPED_TRACE(c.args[c.args.size() - 2] + (c.args.size() > 4 ? " merged" : ""));
    const CliRun run = Run(c.args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::size_t summaryEnd = run.out.find("track points read)\n");
    ASSERT_NE(summaryEnd, std::string::npos) << run.out;
    // "track points read)" and its line break are 19 characters, so the rest starts right after
    // the summary. It has to be the note alone or nothing.
    EXPECT_EQ(run.out.substr(summaryEnd + 19), c.note ? kCrossingNote : "");
  }
}

TEST_F(BrellumCli, extend_ends_without_ends_says_that_it_changes_nothing) {
  const std::string in = kTracks + "vezelay-short.plt";
  const CliRun plain = Run({"--width", "20", "--ends", "none", in, Name("plain.plt")});
  // The two command lines differ only in --extend-ends, so a difference between the files could
  // come from nothing else. The exit code stays 0: the message is a remark, not an error.
  const CliRun extended = Run({"--width", "20", "--ends", "none", "--extend-ends", in, Name("extended.plt")});
  ASSERT_EQ(plain.exitCode, 0);
  ASSERT_EQ(extended.exitCode, 0);
  EXPECT_EQ(plain.err, "");
  EXPECT_EQ(extended.err,
            "brellum-cli: --extend-ends changes nothing with --ends none: there are no ends to push out\n");
  EXPECT_EQ(ReadBytes(Name("plain.plt")), ReadBytes(Name("extended.plt")));
}

TEST_F(BrellumCli, usage_errors_exit_2) {
  const std::string in = kTracks + "bike-nyc.plt", out = Name("out.plt");
  // The widths fail in different ways: "abc" is no number, "nan" is one only in name, 1e999 is
  // beyond the range of a double, and 1e300 fits a double but is far too large. -10000000.1 lies
  // just past minus ten million. Slots 0 and 76 are refused, while the load test below uses 75.
  // The wording is left to the test above; here some message is enough.
  const std::vector<std::vector<std::string>> cases = {
      {in, out},  // no width
      {"--width", "abc", in, out},
      {"--width", "nan", in, out},
      {"--width", "1e999", in, out},
      {"--width", "2e7", in, out},
      {"--width", "-10000000.1", in, out},
      {"--width", "1e300", in, out},
      {"--width", "10", "--ends", "square", in, out},
      {"--width", "10", "--load-slot", "0", in, out},
      {"--width", "10", "--load-slot", "76", in, out},
      {"--width", "10", in},
      {"--width", "10", in, out, "extra"},
  };
  for (const auto& args : cases) {
    const CliRun run = Run(args);
    EXPECT_EQ(run.exitCode, 2) << ::testing::PrintToString(args);
    EXPECT_FALSE(run.err.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(BrellumCli, help_and_version) {
  const CliRun version = Run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, "brellum-cli 1.0.2.0\n");
  const CliRun help = Run({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  // Only one option is looked for, so the help text can be reworded freely, whereas the version
  // line above is compared whole.
  EXPECT_NE(help.out.find("--width WIDTH"), std::string::npos);
}

TEST_F(BrellumCli, decimal_zero_and_negative_widths) {
  // Zero and a negative width are valid without --merge. "-7" also shows that a value with a
  // leading minus is taken as the width and not as an option, and "1e1" that an exponent is
  // accepted.
  for (const char* width : {"12.5", "0", "-7", "1e1"}) {
    SCOPED_TRACE(width);
    EXPECT_EQ(Run({"--width", width, kTracks + "vezelay-short.plt", Name("out.plt")}).exitCode, 0);
  }
}

TEST_F(BrellumCli, merge_writes_one_ring_per_recorded_segment_and_refuses_a_zero_width) {
  const CliRun run = Run({"--width", "25", "--merge", kTracks + "mtk-multi.plt", Name("out.plt")});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const geo::tEarthShape written = ReadPoints(Name("out.plt"));
  std::size_t rings = 0;
  // A ring starts at a point with Code 1, and the first point counts whatever its code is. Codes
  // 1, 0, 0, 1, 0 would give two rings.
  for (std::size_t i = 0; i < written.size(); ++i) rings += (i == 0 || written[i].Code == 1) ? 1 : 0;
  EXPECT_GE(rings, 2u);
  EXPECT_LE(rings, 6u);  // the track has six recorded segments

  // The exit code is 1 and not 2: a width of 0 is valid on the command line, and only making the
  // merged corridor refuses it.
  const CliRun zero = Run({"--width", "0", "--merge", kTracks + "vezelay-short.plt", Name("zero.plt")});
  EXPECT_EQ(zero.exitCode, 1);
  EXPECT_EQ(zero.err, "brellum-cli: A merged corridor needs a width above 0 metres.\n");
}

TEST_F(BrellumCli, load_slot_asks_ozi_when_present) {
  const CliRun run = Run({"--width", "10", "--load-slot", "75", kTracks + "bike-nyc.plt", Name("out.plt")});
  EXPECT_EQ(run.exitCode, 0);
  // The whole list is compared, so the output has to be requested exactly once, in the slot given
  // and under the name it was written to. The link is also closed once.
  EXPECT_EQ(ozi.loads, (std::vector<ozi::RecordingOziLink::LoadRequest>{{75, Name("out.plt")}}));
  EXPECT_EQ(ozi.closeCalls, 1);

  // This link behaves as if OziExplorer were not there. Run always passes the fixture's own link,
  // so the program is called directly with streams made here.
  ozi::RecordingOziLink absent(1);
  std::ostringstream out, err;
  // The corridor is written all the same, so the result is 0 and the user only gets a warning.
  // Without OziExplorer there must be neither a load request nor a close.
  EXPECT_EQ(cli::RunBrellumCli({"--width", "10", "--load-slot", "3", kTracks + "bike-nyc.plt", Name("out.plt")}, out,
                               err, absent, platform::RegionalSettings{}, clock),
            0);
  EXPECT_EQ(err.str(), "brellum-cli: OziExplorer NOT found. Load results manually.\n");
  EXPECT_TRUE(absent.loads.empty());
  EXPECT_EQ(absent.closeCalls, 0);
}

// Windows refuses to remove a process's working folder.
#ifdef _WIN32
constexpr bool kWorkingFolderCanBeDeleted = false;
#else
// A constant instead of a condition around the rows keeps the table the same on every platform;
// the loop skips the rows that can't be set up.
constexpr bool kWorkingFolderCanBeDeleted = true;
#endif

// Names that cannot be used end with one message, never with an abort.
TEST_F(BrellumCli, unusable_names_give_one_message) {
  const std::string in = kTracks + "bike-nyc.plt";
  struct Case {
    std::string what;
    std::vector<std::string> args;
    bool inDeletedFolder;
    int exitCode;
    std::string message;
  };
  // An empty name is a fault of the command line and gives 2. A relative name in a deleted folder
  // is well formed but can't be resolved, which gives 1.
  const Case cases[] = {
      {"empty input", {"--width", "50", "", Name("out.plt")}, false, 2, "INPUT: an empty name names no file\n"},
      {"empty output", {"--width", "50", in, ""}, false, 2, "OUTPUT: an empty name names no file\n"},
      {"relative input, working folder deleted",
       {"--width", "50", "in.plt", Name("out.plt")},
       true,
       1,
       "brellum-cli: 'in.plt' is relative to the working folder, which no longer exists.\n"},
      {"relative output, working folder deleted",
       {"--width", "50", in, "out.plt"},
       true,
       1,
       "brellum-cli: 'out.plt' is relative to the working folder, which no longer exists.\n"},
  };
  // The folder is noted before any row runs, because asking for it fails once the working folder
  // has been deleted.
  const std::filesystem::path start = std::filesystem::current_path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.inDeletedFolder && !kWorkingFolderCanBeDeleted) continue;
    if (c.inDeletedFolder) {
      // The process moves into the new folder and then removes it, which leaves it with a working
      // folder that no longer has a path. The name is free again for the next row.
      std::filesystem::create_directory(Name("gone"));
      std::filesystem::current_path(Name("gone"));
      std::filesystem::remove(Name("gone"));
    }
    const CliRun run = Run(c.args);
    // The way back comes before the checks, so the following rows and tests don't start in a
    // deleted folder.
    std::filesystem::current_path(start);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.message);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(Name("out.plt")));
}

// Inputs as users have them: sound ones give a corridor, faulty ones one message that
// says where, and the earlier output stays as it was.
TEST_F(BrellumCli, awkward_inputs_read_or_say_where_they_fail) {
  const std::string header =
      "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\n"
      "Reserved 3\r\n0,2,255,x,0,0,2,1\r\n3\r\n";
  const std::string points = "-33.86,151.20,0\r\n-33.87,151.21,0\r\n-33.88,151.21,0\r\n";
  std::string crCrLf;
  // Each CR is doubled and the rest is copied, so every line ends with CR CR LF instead of CR LF.
  for (const char c : header + points) crCrLf += c == '\r' ? std::string("\r\r") : std::string(1, c);
  const struct {
    const char* what;
    std::string bytes;
    // The text starts with a quotation mark because it closes the one that the expected message
    // opens before the input's name.
    std::string error;  // after the input's name; empty: a corridor is written
  } cases[] = {
      {"byte-order mark", "\xEF\xBB\xBF" + header + points, ""},
      {"empty lines at the end", header + points + "\r\n\r\n", ""},
      {"CR CR LF", crCrLf, ""},
      {"columns swapped", header + "151.20,-33.86,0\r\n",
       "', line 7, latitude: '151.20' is outside -90 to 90 degrees."},
      {"empty line among points", header + "-33.86,151.20,0\r\n\r\n-33.87,151.21,0\r\n",
       "', line 8, latitude: '' is not a valid floating point value."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(Name("in.plt"), c.bytes);
    // The old content is put back before each run. A sound input has to replace it with a readable
    // corridor, and a faulty one has to leave it untouched.
    WriteBytes(Name("out.plt"), "earlier");
    const CliRun run = Run({"--width", "25", Name("in.plt"), Name("out.plt")});
    if (c.error.empty()) {
      EXPECT_EQ(run.exitCode, 0) << run.err;
      EXPECT_GT(ReadPoints(Name("out.plt")).size(), 3u);
    } else {
      EXPECT_EQ(run.exitCode, 1);
      EXPECT_EQ(run.err, "brellum-cli: '" + Name("in.plt") + c.error + "\n");
      EXPECT_EQ(ReadBytes(Name("out.plt")), "earlier");
    }
  }
}

}  // namespace
}  // namespace brellum
