// brellum-cli as a process: where its output goes to standard output, and what an
// interruption leaves behind.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

// A started brellum-cli whose standard output and error go to files.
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
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int started = posix_spawn(&pid_, BRELLUM_CLI, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) pid_ = -1;
  }
  bool Started() const { return pid_ > 0; }
  void Signal(int number) const { ::kill(pid_, number); }
  // The wait status of the ended process.
  int Wait() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    return status;
  }

 private:
  pid_t pid_ = -1;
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
