// brellum-cli as a process: where its output goes to standard output, and what an
// interruption leaves behind.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <libxml/parser.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "support/folder_listing.h"
#include "support/temp_folder.h"
#include "cli_process.h"
#include "synthetic_track.h"
#include "trackfile/track_file.h"

namespace brellum {
namespace {

using testing::CliProcess;
using testing::NamesIn;
using testing::ReadBytes;
using testing::WriteBytes;

// The value ends with a slash, so a track's file name can be appended as it is.
const std::string kTracks = BRELLUM_TEST_DATA "/tracks/";

// Googletest builds a new fixture for each test, so the files and folders that a test needs are
// made inside that test.
class CliProcessTest : public ::testing::Test {
 protected:
  std::filesystem::path Name(const std::string& file) const { return folder.Path() / file; }
  testing::TempFolder folder;
};

TEST_F(CliProcessTest, standard_output_as_output_prints_the_corridor_file) {
  // The process has its standard output redirected to stdout.txt, so the OUTPUT name /dev/stdout
  // leads to that file, which the test can read once the process has ended.
  CliProcess run({"--width", "10", kTracks + "vezelay-short.plt", "/dev/stdout"}, Name("stdout.txt"),
                 Name("stderr.txt"));
  ASSERT_TRUE(run.Started());
  const int status = run.Wait();
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(Name("stderr.txt"));
  // The printed file reads back as a track; the summary went to the error stream.
  const std::optional<geo::Track> printed = trackfile::ReadTrack(Name("stdout.txt").string());
  ASSERT_TRUE(printed.has_value());
  EXPECT_GT(printed->Points.size(), 101u);
  // The expected count comes from the printed file itself, so the summary has to agree with what
  // was really written. The whole stream is compared, so one extra warning fails the test.
  EXPECT_EQ(ReadBytes(Name("stderr.txt")), std::to_string(printed->Points.size()) +
                                               " corridor points written to '/dev/stdout' (44 track points read)\n");
}

// A document that the parser reads whole, with nothing after it.
bool IsJson(const std::string& text) { return nlohmann::json::accept(text); }

bool IsXml(const std::string& text) {
  // A text that is not well formed gives a null document, which xmlFreeDoc accepts, so both
  // outcomes share one path. The options keep libxml2 off the network and its messages out of the
  // test's output.
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "stdout.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeDoc(doc);
  return doc != nullptr;
}

// Any output on standard output stays one whole document there: the summary and the
// export lines go to the error stream.
TEST_F(CliProcessTest, an_export_to_standard_output_stays_a_document_that_parses) {
  // The corridor goes to an ordinary file here, which leaves standard output to the export alone.
  const std::string in = kTracks + "vezelay-short.plt", out = Name("out.plt").string();
  struct Case {
    std::vector<std::string> exports;
    std::string written;  // the export's line on the error stream
    bool (*parses)(const std::string&);
  };
  // The last row has two exports, one of them to a file: only the picture may reach standard
  // output, while the error stream names both, the picture first.
  const Case cases[] = {
      {{"--geojson", "/dev/stdout"}, "GeoJSON file written to /dev/stdout\n", IsJson},
      {{"--picture", "/dev/stdout"}, "SVG picture written to /dev/stdout\n", IsXml},
      {{"--gpx", "/dev/stdout"}, "GPX file written to /dev/stdout\n", IsXml},
      {{"--kml", "/dev/stdout"}, "KML file written to /dev/stdout\n", IsXml},
      {{"--picture", "/dev/stdout", "--geojson", Name("c.geojson").string()},
       "SVG picture written to /dev/stdout\nGeoJSON file written to " + Name("c.geojson").string() + "\n",
       IsXml},
  };
  // Each row runs once into a file and once into a pipe, because /dev/stdout opens something
  // different in each case and a pipe can't be truncated or rewound.
  for (const bool piped : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.written + (piped ? " (piped)" : " (to a file)"));
      std::vector<std::string> args = {"--width", "10", in, out};
      args.insert(args.end(), c.exports.begin(), c.exports.end());
      // An empty path is what makes CliProcess set up the pipe.
      CliProcess run(args, piped ? std::filesystem::path() : Name("stdout.txt"), Name("stderr.txt"));
      ASSERT_TRUE(run.Started());
      // The pipe has to be drained before Wait: it holds a limited amount, so a process with a
      // longer document would block in its write while the test waited for it to end.
      const std::string pipedOutput = piped ? run.PipedOutput() : "";
      const int status = run.Wait();
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(Name("stderr.txt"));
      const std::string printed = piped ? pipedOutput : ReadBytes(Name("stdout.txt"));
      // A failure shows the last 200 characters at most, where a cut or a stray line would be
      // seen. The min keeps the start from wrapping below zero: a text of 50 characters starts at
      // 50 - 50 = 0.
      EXPECT_TRUE(c.parses(printed)) << printed.substr(printed.size() - std::min<std::size_t>(printed.size(), 200));
      const std::optional<geo::Track> corridor = trackfile::ReadTrack(out);
      ASSERT_TRUE(corridor.has_value());
      EXPECT_EQ(ReadBytes(Name("stderr.txt")), std::to_string(corridor->Points.size()) +
                                                   " corridor points written to '" + out +
                                                   "' (44 track points read)\n" + c.written);
    }
  }
}

// Interrupted while writing a large corridor, the run leaves the earlier output whole
// and no temporary file; a batch stops there, before its next input.
TEST_F(CliProcessTest, an_interrupted_write_leaves_the_earlier_output_and_no_temporary_file) {
  // The track is this long so that writing its corridor lasts long enough to be noticed and
  // interrupted.
  geo::tEarthShape track = bench::SyntheticTrack(150000);
  track.push_back(geo::kTerminator);
  trackfile::WriteCorridorFile(Name("in.plt").string(), track, platform::RegionalSettings{}, platform::SystemClock());
  std::filesystem::copy_file(Name("in.plt"), Name("next.plt"));
  std::filesystem::create_directory(Name("batch"));
  std::filesystem::create_directory(Name("streams"));  // apart from the folders watched
  struct Case {
    std::string what;
    std::vector<std::string> args;
    std::filesystem::path output;  // holds "earlier" before the run
  };
  // In the batch row the watched output is that of the first input. A file made for next.plt would
  // show up in the final listing, which is how going on after the signal would be caught.
  const Case cases[] = {
      {"one input", {"--width", "20", Name("in.plt").string(), Name("out.plt").string()}, Name("out.plt")},
      {"a batch",
       {"--width", "20", "--output-dir", Name("batch").string(), Name("in.plt").string(), Name("next.plt").string()},
       Name("batch/in-corridor.plt")},
  };
  for (const Case& c : cases) {
    for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
      SCOPED_TRACE(c.what + " " + std::to_string(signalNumber));
      const std::filesystem::path outputFolder = c.output.parent_path();
      // The output has to exist before the listing is taken. Otherwise its own appearance would
      // count as the new name that the loop below waits for.
      WriteBytes(c.output, "earlier");
      const std::vector<std::string> before = NamesIn(outputFolder);
      CliProcess run(c.args, Name("streams/stdout.txt"), Name("streams/stderr.txt"));
      ASSERT_TRUE(run.Started());
      // The temporary file appears beside the output once writing has begun.
      bool writing = false;
      // The limit turns a run that never makes a temporary file into a failure instead of an
      // endless loop.
      const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
      while (!writing && std::chrono::steady_clock::now() < giveUp) {
        writing = NamesIn(outputFolder).size() > before.size();
        if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      ASSERT_TRUE(writing) << "no temporary file seen";
      run.Signal(signalNumber);
      const int status = run.Wait();
      // This holds only for a process that the signal itself ended. A run that caught the signal
      // and then exited with a code of its own, such as 130, would fail here, as would one that
      // finished first.
      ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the signal came";
      EXPECT_EQ(WTERMSIG(status), signalNumber);
      EXPECT_EQ(ReadBytes(c.output), "earlier");
      EXPECT_EQ(NamesIn(outputFolder), before);
    }
  }
}

}  // namespace
}  // namespace brellum
