// Runs brellum-cli as a function in a fresh temporary folder, with a recording link to
// OziExplorer and a fixed clock, and keeps its exit code and both streams.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "ozi/recording_ozi_link.h"
#include "support/temp_folder.h"
#include "trackfile/track_file.h"

namespace brellum::testing {

inline const std::string kTracks = BRELLUM_TEST_DATA "/tracks/";

struct CliRun {
  int exitCode;
  std::string out, err;
};

class BrellumCli : public ::testing::Test {
 protected:
  CliRun Run(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int code = cli::RunBrellumCli(args, out, err, ozi, platform::RegionalSettings{}, clock);
    return {code, out.str(), err.str()};
  }
  std::string Name(const std::string& file) const { return (folder.Path() / file).string(); }

  TempFolder folder;
  ozi::RecordingOziLink ozi;
  platform::FixedClock clock{{2026, 12, 14, 9, 30, 5, 250}};
};

// The points of a track file, as many as it holds.
inline geo::tEarthShape ReadPoints(const std::string& name) {
  std::optional<geo::Track> track = trackfile::ReadTrack(name);
  EXPECT_TRUE(track.has_value()) << name;
  return track ? std::move(track->Points) : geo::tEarthShape{};
}

}  // namespace brellum::testing
