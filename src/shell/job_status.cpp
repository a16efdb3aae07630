/*
 * Puts a job's outcome into one line. StatusLineText picks the sentence by the outcome's End, and
 * WrittenText supplies the counts, the name and the datum of a written file. Only Written and
 * NoOutputFolder pass through WithLoadRequest, as RunCorridorJob returns before the load request
 * at the other ends.
 */
#include "shell/job_status.h"

#include "platform/path_text.h"
#include "shell/error_box.h"
#include "trackfile/track_file.h"

namespace brellum::shell {
namespace {

std::string Quoted(std::string_view name) {
  std::string text(1, '\'');
  text += name;
  text += '\'';
  return text;
}

std::string WrittenText(const CorridorJobOutcome& outcome) {
  std::string text = std::to_string(outcome.PointsWritten) + " corridor points written to " +
                     Quoted(outcome.OutputName) + " (" + std::to_string(outcome.PointsRead) + " track points read)";
  // A WGS 84 track goes without this part, so the datum is named only where it differs from the
  // usual one.
  if (!IsWgs84Datum(outcome.Datum)) text += "; datum " + Quoted(outcome.Datum) + " kept from the track";
  return text;
}

// OziExplorer is asked to load the name whether or not it was written.
std::string WithLoadRequest(std::string text, const CorridorJobOutcome& outcome) {
  if (outcome.LoadRequested)
    text += "; OziExplorer was asked to load " + Quoted(outcome.OutputName) + " into track slot " +
            std::to_string(outcome.TrackSlot);
  return text;
}

}  // namespace

// The comparison is exact after trimming, so another spelling of the same datum counts as a
// different one.
bool IsWgs84Datum(std::string_view datum) { return platform::TrimControlChars(datum) == trackfile::kWgs84Datum; }

std::string StatusLineText(const CorridorJobOutcome& outcome) {
  switch (outcome.End) {
    case CorridorJobEnd::NoInputFile:
      // A name that trims to nothing gets the prompt; another is quoted untrimmed, just as the
      // file was looked up.
      return platform::TrimControlChars(outcome.InputName).empty() ? "Choose a track file first"
                                                                   : "No input file named " + Quoted(outcome.InputName);
    case CorridorJobEnd::NoOutputName: return "Give the corridor file a name: nothing was written";
    case CorridorJobEnd::NotATrackFile: return Quoted(outcome.InputName) + " is not an OziExplorer track file";
    case CorridorJobEnd::NoOutputFolder:
      return WithLoadRequest("The folder of " + Quoted(outcome.OutputName) + " does not exist: nothing was written",
                             outcome);
    case CorridorJobEnd::Written: return WithLoadRequest(WrittenText(outcome), outcome);
  }
  return {};
}

// The message gets its full stop as in the error box: "Disk full" becomes "Nothing was written:
// Disk full."
std::string StatusLineForError(std::string_view message) { return "Nothing was written: " + ErrorBoxText(message); }

}  // namespace brellum::shell
