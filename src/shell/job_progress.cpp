/*
 * Puts a progress report into words: WordsOf picks the step's phrase and unit, and ProgressText
 * adds the counts.
 */
#include "shell/job_progress.h"

namespace brellum::shell {
namespace {

struct StepWords {
  const char* step;
  const char* unit;
};

StepWords WordsOf(geo::WorkStep step) {
  switch (step) {
    case geo::WorkStep::Reading: return {"Reading the track", "track points"};
    case geo::WorkStep::Building: return {"Building the corridor", "track points"};
    case geo::WorkStep::Merging: return {"Merging the corridor", "unions"};
    case geo::WorkStep::Writing: return {"Writing the corridor", "points"};
  }
  // Gives a value that no case names a defined text.
  return {"Working", ""};
}

}  // namespace

std::string ProgressText(const JobProgressReport& report) {
  const StepWords words = WordsOf(report.step);
  std::string text = words.step;
  if (report.done == 0 && report.all == 0) return text;
  text += ": " + std::to_string(report.done);
  // A total of 0 counts as unknown: 500 done while reading gives "Reading the track: 500 track
  // points".
  if (report.all != 0) text += " of " + std::to_string(report.all);
  return text + " " + words.unit;
}

}  // namespace brellum::shell
