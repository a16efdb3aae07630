// brellum-cli over many inputs (--output-dir) as a process: which files it writes,
// what each line and each error says, and that every output equals the one that the
// same input gives alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli_process.h"
#include "support/folder_listing.h"
#include "support/temp_folder.h"

namespace brellum {
namespace {

using testing::CliProcess;
using testing::NamesIn;
using testing::ReadBytes;
using testing::WriteBytes;

// The macro has to be a string literal, as it is joined to "/" by the compiler; names below it are
// then appended with no separator.
const std::string kData = BRELLUM_TEST_DATA "/";

// What one finished process leaves behind: its exit code and the whole text of both streams.
struct Ended {
  int exitCode = -1;  // -1: the process did not exit
  std::string out, err;
};

// A newline at the end of the text gives no extra empty line, and an empty text gives no lines at
// all, so a silent stream compares with an empty list of expectations.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A corridor file with the moment of its writing (in header line 5 and at the end of
// each point line) taken out, so that the files of two runs compare.
std::string WithoutWritingMoment(const std::string& corridorFile) {
  // The first alternative takes a date and a time with one character between them, as in the
  // header. A point line has a comma and a space there, so it needs the second alternative, which
  // also takes the -777.0 and the number after it, since that number changes with the moment too.
  // The unescaped dots accept whatever separators the date and time are written with.
  static const std::regex moment(
      R"(\d{4}.\d\d.\d\d \d\d.\d\d.\d\d|-777\.0, *[0-9.]+, \d{4}.\d\d.\d\d, \d\d.\d\d.\d\d)");
  return std::regex_replace(corridorFile, moment, "(moment)");
}

// Each test gets a fixture of its own, and with it a fresh folder tree, so that nothing written by
// one test is seen by another.
class CliBatchTest : public ::testing::Test {
 protected:
  CliBatchTest() {
    // A folder of track files in every format, a file of another kind, a track file
    // that fails, and a folder in it that is not looked into.
    std::filesystem::create_directories(Name("mixed/sub"));
    // Only the file name is kept, so files from "formats" and "tracks" end up side by side in
    // "mixed".
    for (const char* file : {"formats/bike-nyc-300.gpx", "formats/mtk-multi-cut.kml", "formats/mtk-multi-routes.rte",
                             "tracks/vezelay-short.plt"})
      std::filesystem::copy_file(kData + file, Name("mixed") / std::filesystem::path(file).filename());
    // Naming "mixed" must not give an output for this file, while naming "mixed/sub" itself must;
    // the cases check both.
    std::filesystem::copy_file(kData + "tracks/bike-nyc.plt", Name("mixed/sub/bike-nyc.plt"));
    // This file must be passed over without an error line: the case of the mixed folder expects an
    // error for bad.plt alone.
    WriteBytes(Name("mixed/notes.txt"), "Tracks of the summer\n");
    // The .plt ending gets this file picked up from the folder, and its contents then make it
    // fail, which turns the exit code to 1 while the other four files are still written.
    WriteBytes(Name("mixed/bad.plt"),
               "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\n"
               "Reserved 3\r\n0,2,255,bad,0,0,2,8421376\r\n1\r\n48.2,16.3,0\r\n");
    // Another input named as one in the folder.
    std::filesystem::create_directory(Name("other"));
    // Its stem equals that of mixed/bike-nyc-300.gpx, so both inputs ask for
    // bike-nyc-300-corridor.plt although their formats differ.
    std::filesystem::copy_file(kData + "formats/bike-nyc-300.plt", Name("other/bike-nyc-300.plt"));
    // A folder where an input is named as another input's corridor file.
    std::filesystem::create_directory(Name("named"));
    // The corridor of ride.plt would be named ride-corridor.plt, which is the next input copied
    // here.
    std::filesystem::copy_file(kData + "tracks/vezelay-short.plt", Name("named/ride.plt"));
    std::filesystem::copy_file(kData + "tracks/bike-nyc.plt", Name("named/ride-corridor.plt"));
    // Holds the captured output of each run. One case also names it as an input folder without
    // tracks, so no track or route file may be put here.
    std::filesystem::create_directory(Name("streams"));
    // Kept apart from the batch's output folder, which is emptied before each case, so that
    // reference outputs last for the whole test.
    std::filesystem::create_directory(Name("alone"));
  }

  std::string Name(const std::string& file) const { return (folder.Path() / file).string(); }

  // Runs the program to its end before reading the two files that its streams go to; read earlier,
  // they could be incomplete. A process ended by a signal gives -1, which no case expects.
  Ended Run(const std::vector<std::string>& args) {
    CliProcess run(args, Name("streams/out.txt"), Name("streams/err.txt"));
    EXPECT_TRUE(run.Started());
    const int status = run.Wait();
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(Name("streams/out.txt")),
            ReadBytes(Name("streams/err.txt"))};
  }

  // The outputs that `input` gives alone, corridor and every picture, named as a batch
  // names them, in the folder "alone".
  void WriteAlone(const std::string& input, const std::string& outputs) {
    // `outputs` is a name without its extension, such as "bike-nyc-300-corridor". One run writes
    // all five files of that name, so a later look for its .svg or .kml finds it already there.
    const std::string base = Name("alone/" + outputs);
    // The width must be the one that the batch runs are given, or the outputs could not be equal.
    const Ended alone = Run({"--width", "30", input, base + ".plt", "--picture", base + ".svg", "--geojson",
                             base + ".geojson", "--gpx", base + ".gpx", "--kml", base + ".kml"});
    ASSERT_EQ(alone.exitCode, 0) << alone.err;
  }

  // As a member it exists before the constructor's body runs, which already needs it through
  // Name().
  testing::TempFolder folder;
};

// Each case runs one command line and then checks the exit code, both streams line by line, the
// names in the output folder, and the contents of each file written.
TEST_F(CliBatchTest, each_input_gives_the_outputs_that_it_gives_alone_and_the_run_goes_on_past_a_failure) {
  struct Written {
    std::string name;   // in the output folder
    std::string input;  // the input that gives it
  };
  // One command line with all that it is expected to leave behind.
  struct Case {
    std::string what;
    std::vector<std::string> args;  // after --width 30
    // 0 when every input gave its outputs, 1 when an input or a folder failed, 2 when the command
    // line itself is refused.
    int exitCode;
    std::string outputFolder;         // "": none is looked at
    std::vector<Written> written;     // the files that the run adds to the output folder
    std::vector<std::string> lines;   // the input of each line on the standard output, in order
    // Compared with the start of the line, so an entry may stop before wording that the test does
    // not fix; "brellum-cli: " alone accepts any message of the program.
    std::vector<std::string> errors;  // what each line on the error stream holds, in order
  };
  // Listed in the order of their file names, which is the order in which the mixed folder's lines
  // are expected.
  const std::string gpx = Name("mixed/bike-nyc-300.gpx"), kml = Name("mixed/mtk-multi-cut.kml"),
                    rte = Name("mixed/mtk-multi-routes.rte"), plt = Name("mixed/vezelay-short.plt");
  // Where `written` is empty, the folder is still compared with its earlier listing, so these
  // cases check that a refused run adds no file. An output name that appears in several cases has
  // to come from the same input in each, because its reference in "alone" is made once and then
  // reused.
  const Case cases[] = {
      {"a folder of mixed files, one bad",
       {"--output-dir", Name("out"), Name("mixed")},
       1,
       Name("out"),
       {{"bike-nyc-300-corridor.plt", gpx},
        {"mtk-multi-cut-corridor.plt", kml},
        {"mtk-multi-routes-corridor.plt", rte},
        {"vezelay-short-corridor.plt", plt}},
       {gpx, kml, rte, plt},
       {"brellum-cli: '" + Name("mixed/bad.plt") + "'"}},
      {"named inputs, in the order given",
       {"--output-dir", Name("out"), plt, gpx},
       0,
       Name("out"),
       {{"vezelay-short-corridor.plt", plt}, {"bike-nyc-300-corridor.plt", gpx}},
       {plt, gpx},
       {}},
      {"a named file and a folder",
       {"--output-dir", Name("out"), Name("mixed/sub"), plt},
       0,
       Name("out"),
       {{"bike-nyc-corridor.plt", Name("mixed/sub/bike-nyc.plt")}, {"vezelay-short-corridor.plt", plt}},
       {Name("mixed/sub/bike-nyc.plt"), plt},
       {}},
      {"every export",
       {"--exports", "svg,geojson", "--exports", "gpx,kml", "--output-dir", Name("out"), kml},
       0,
       Name("out"),
       {{"mtk-multi-cut-corridor.plt", kml},
        {"mtk-multi-cut-corridor.svg", kml},
        {"mtk-multi-cut-corridor.geojson", kml},
        {"mtk-multi-cut-corridor.gpx", kml},
        {"mtk-multi-cut-corridor.kml", kml}},
       {kml},
       {}},
      {"two inputs named alike: the first is written",
       {"--exports", "svg", "--output-dir", Name("out"), gpx, Name("other/bike-nyc-300.plt")},
       1,
       Name("out"),
       {{"bike-nyc-300-corridor.plt", gpx}, {"bike-nyc-300-corridor.svg", gpx}},
       {gpx},
       {"brellum-cli: '" + Name("other/bike-nyc-300.plt") + "': Its outputs would replace those of '" + gpx + "'"}},
      {"an output that would replace another input",
       {"--output-dir", Name("named"), Name("named")},
       1,
       Name("named"),
       {{"ride-corridor-corridor.plt", Name("named/ride-corridor.plt")}},
       {Name("named/ride-corridor.plt")},
       {"brellum-cli: '" + Name("named/ride.plt") + "': The corridor file '" + Name("named/ride-corridor.plt") +
        "' would replace the input track '" + Name("named/ride-corridor.plt") + "'"}},
      {"an input that does not exist",
       {"--output-dir", Name("out"), Name("missing.plt"), plt},
       1,
       Name("out"),
       {{"vezelay-short-corridor.plt", plt}},
       {plt},
       {"brellum-cli: "}},
      {"a missing output folder",
       {"--output-dir", Name("missing"), plt},
       1,
       "",
       {},
       {},
       {"brellum-cli: The output folder '" + Name("missing") + "' does not exist"}},
      {"a file as output folder",
       {"--output-dir", plt, Name("mixed")},
       1,
       Name("mixed"),
       {},
       {},
       {"brellum-cli: The output folder '" + plt + "' is a file"}},
      {"a folder without track files",
       {"--output-dir", Name("out"), Name("streams")},
       1,
       Name("out"),
       {},
       {},
       {"brellum-cli: No track or route file to read among the inputs"}},
      {"a picture's name with an output folder",
       {"--output-dir", Name("out"), "--geojson", Name("mixed")},
       2,
       Name("out"),
       {},
       {},
       {"--geojson names one file; with --output-dir ask for --exports geojson", "Run with"}},
      {"exports without an output folder",
       {"--exports", "svg", plt, Name("out/x.plt")},
       2,
       Name("out"),
       {},
       {},
       {"--exports names the pictures of a batch and needs --output-dir", "Run with"}},
      {"an unknown export",
       {"--exports", "png", "--output-dir", Name("out"), plt},
       2,
       Name("out"),
       {},
       {},
       {"--exports: png not in {svg,geojson,gpx,kml}", "Run with"}},
      {"a load slot with an output folder",
       {"--load-slot", "3", "--output-dir", Name("out"), plt},
       2,
       Name("out"),
       {},
       {},
       {"--load-slot loads one corridor into OziExplorer and cannot be used with --output-dir", "Run with"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Files left by the case before would otherwise count as already there and hide an output that
    // this case failed to write.
    std::filesystem::remove_all(Name("out"));
    std::filesystem::create_directory(Name("out"));
    // "named" and "mixed" hold inputs and are not emptied, so what a run adds is judged against
    // the listing from before it.
    const std::vector<std::string> before =
        c.outputFolder.empty() ? std::vector<std::string>{} : NamesIn(c.outputFolder);
    std::vector<std::string> args = {"--width", "30"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const Ended run = Run(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;

    const std::vector<std::string> lines = Lines(run.out), errors = Lines(run.err);
    // The counts are asserted because the loop below indexes both lists by the same number.
    ASSERT_EQ(lines.size(), c.lines.size()) << run.out;
    // rfind with position 0 can match only at the start of the line, so this asks whether the line
    // begins with the input's name and ": ".
    for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].rfind(c.lines[i] + ": ", 0), 0u) << lines[i];
    ASSERT_EQ(errors.size(), c.errors.size()) << run.err;
    for (std::size_t i = 0; i < errors.size(); ++i) EXPECT_EQ(errors[i].rfind(c.errors[i], 0), 0u) << errors[i];

    // The folder of this case does not exist, so there is nothing to list.
    if (c.outputFolder.empty()) continue;
    // The names from before and the expected new ones must together equal the listing afterwards:
    // an extra file fails as a missing one does, and so does an input that has vanished.
    std::set<std::string> expected(before.begin(), before.end());
    for (const Written& w : c.written) expected.insert(w.name);
    const std::vector<std::string> after = NamesIn(c.outputFolder);
    EXPECT_EQ(std::set<std::string>(after.begin(), after.end()), expected);
    for (const Written& w : c.written) {
      SCOPED_TRACE(w.name);
      const std::filesystem::path name(w.name);
      // The reference is made the first time a name is needed. For "mtk-multi-cut-corridor.svg"
      // the stem "mtk-multi-cut-corridor" is passed on, and the run writes its .plt and exports as
      // well.
      if (!std::filesystem::exists(Name("alone") / name)) WriteAlone(w.input, name.stem().string());
      const std::string batch = ReadBytes(std::filesystem::path(c.outputFolder) / name),
                        alone = ReadBytes(Name("alone") / name);
      // Two empty texts would compare equal and prove nothing.
      ASSERT_FALSE(batch.empty());
      // The two runs happen at different moments, which a corridor file records, so those are
      // masked; the exports have to match byte for byte.
      if (name.extension() == ".plt")
        EXPECT_EQ(WithoutWritingMoment(batch), WithoutWritingMoment(alone));
      else
        EXPECT_EQ(batch, alone);
    }
  }
  // No input was touched.
  EXPECT_EQ(ReadBytes(Name("named/ride-corridor.plt")), ReadBytes(kData + "tracks/bike-nyc.plt"));
}

}  // namespace
}  // namespace brellum
