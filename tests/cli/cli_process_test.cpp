// brellum-cli as a process: where its output goes to standard output, and what an
// interruption leaves behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "synthetic_track.h"
#include "trackfile/track_file.h"

extern char** environ;

namespace brellum {
namespace {

using testing::NamesIn;
using testing::ReadBytes;
using testing::WriteBytes;

const std::string kTracks = BRELLUM_TEST_DATA "/tracks/";

// A started brellum-cli whose standard output and error go to files; an empty `out`
// sends standard output into a pipe instead, as `brellum-cli … | jq` does.
class CliProcess {
 public:
  CliProcess(const std::vector<std::string>& args, const std::filesystem::path& out, const std::filesystem::path& err) {
    std::vector<std::string> all{BRELLUM_CLI};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out.empty() && ::pipe2(pipe_, O_CLOEXEC) == 0)
      posix_spawn_file_actions_adddup2(&actions, pipe_[1], STDOUT_FILENO);
    else
      posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int started = posix_spawn(&pid_, BRELLUM_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) pid_ = -1;
    if (pipe_[1] >= 0) ::close(pipe_[1]);  // the pipe ends when the process does
  }
  ~CliProcess() {
    if (pipe_[0] >= 0) ::close(pipe_[0]);
  }
  CliProcess(const CliProcess&) = delete;
  CliProcess& operator=(const CliProcess&) = delete;
  bool Started() const { return pid_ > 0; }
  void Signal(int number) const { ::kill(pid_, number); }
  // The wait status of the ended process.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return status;
  }
  // Everything that came through the pipe, once the process has closed it.
  std::string PipedOutput() {
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipe_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    return text;
  }

 private:
  pid_t pid_ = -1;
  int pipe_[2] = {-1, -1};
};

class CliProcessTest : public ::testing::Test {
 protected:
  std::filesystem::path Name(const std::string& file) const { return folder.Path() / file; }
  testing::TempFolder folder;
};

TEST_F(CliProcessTest, standard_output_as_output_prints_the_corridor_file) {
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
  EXPECT_EQ(ReadBytes(Name("stderr.txt")), std::to_string(printed->Points.size()) +
                                               " corridor points written to '/dev/stdout' (44 track points read)\n");
}

// A document that the parser reads whole, with nothing after it.
bool IsJson(const std::string& text) { return nlohmann::json::accept(text); }

bool IsXml(const std::string& text) {
  xmlDocPtr doc = xmlReadMemory(text.data(), static_cast<int>(text.size()), "stdout.svg", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  xmlFreeDoc(doc);
  return doc != nullptr;
}

// Any output on standard output stays one whole document there: the summary and the
// export lines go to the error stream.
TEST_F(CliProcessTest, an_export_to_standard_output_stays_a_document_that_parses) {
  const std::string in = kTracks + "vezelay-short.plt", out = Name("out.plt").string();
  struct Case {
    std::vector<std::string> exports;
    std::string written;  // the export's line on the error stream
    bool (*parses)(const std::string&);
  };
  const Case cases[] = {
      {{"--geojson", "/dev/stdout"}, "GeoJSON file written to /dev/stdout\n", IsJson},
      {{"--picture", "/dev/stdout"}, "SVG picture written to /dev/stdout\n", IsXml},
      {{"--gpx", "/dev/stdout"}, "GPX file written to /dev/stdout\n", IsXml},
      {{"--kml", "/dev/stdout"}, "KML file written to /dev/stdout\n", IsXml},
      {{"--picture", "/dev/stdout", "--geojson", Name("c.geojson").string()},
       "SVG picture written to /dev/stdout\nGeoJSON file written to " + Name("c.geojson").string() + "\n",
       IsXml},
  };
  for (const bool piped : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.written + (piped ? " (piped)" : " (to a file)"));
      std::vector<std::string> args = {"--width", "10", in, out};
      args.insert(args.end(), c.exports.begin(), c.exports.end());
      CliProcess run(args, piped ? std::filesystem::path() : Name("stdout.txt"), Name("stderr.txt"));
      ASSERT_TRUE(run.Started());
      const std::string pipedOutput = piped ? run.PipedOutput() : "";
      const int status = run.Wait();
      ASSERT_TRUE(WIFEXITED(status));
      EXPECT_EQ(WEXITSTATUS(status), 0) << ReadBytes(Name("stderr.txt"));
      const std::string printed = piped ? pipedOutput : ReadBytes(Name("stdout.txt"));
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
// and no temporary file.
TEST_F(CliProcessTest, an_interrupted_write_leaves_the_earlier_output_and_no_temporary_file) {
  geo::tEarthShape track = bench::SyntheticTrack(150000);
  track.push_back(geo::kTerminator);
  trackfile::WriteCorridorFile(Name("in.plt").string(), track, platform::RegionalSettings{}, platform::SystemClock());
  const std::vector<std::string> before{"in.plt", "out.plt", "stderr.txt", "stdout.txt"};
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    WriteBytes(Name("out.plt"), "earlier");
    CliProcess run({"--width", "20", Name("in.plt").string(), Name("out.plt").string()}, Name("stdout.txt"),
                   Name("stderr.txt"));
    ASSERT_TRUE(run.Started());
    // The temporary file appears beside the output once writing has begun.
    bool writing = false;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(2);
    while (!writing && std::chrono::steady_clock::now() < giveUp) {
      writing = NamesIn(folder.Path()).size() > before.size();
      if (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(writing) << "no temporary file seen";
    run.Signal(signalNumber);
    const int status = run.Wait();
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the signal came";
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_EQ(ReadBytes(Name("out.plt")), "earlier");
    EXPECT_EQ(NamesIn(folder.Path()), before);
  }
}

}  // namespace
}  // namespace brellum
