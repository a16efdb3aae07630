#include "cli/batch_run.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "cli/picture_options.h"
#include "errors/errors.h"
#include "platform/file_system.h"
#include "shell/job_status.h"
#include "trackfile/track_formats.h"

namespace brellum::cli {
namespace {

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

void RefuseUnusableOutputFolder(const std::string& folder) {
  const std::filesystem::path path = platform::PathFromUtf8(folder);
  if (platform::DirectoryExists(path)) return;
  if (platform::FileExists(path))
    throw errors::Error("The output folder " + Quoted(folder) + " is a file: give --output-dir a folder");
  throw errors::Error("The output folder " + Quoted(folder) + " does not exist: make it first");
}

// A file in a folder is read when a format recognises it; one that cannot even be
// opened is read too, so that its error is told rather than the file passed over.
bool IsReadFromFolder(const std::string& name) {
  try {
    return trackfile::IsTrackOrRouteFile(name);
  } catch (const errors::Error&) {
    return true;
  }
}

// The track and route files directly in `folder`, in name order.
std::vector<std::string> TrackFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(platform::PathFromUtf8(folder), error), end; !error && entry != end;
       entry.increment(error))
    if (entry->is_regular_file(error)) names.push_back(platform::Utf8FromPath(entry->path()));
  if (error) throw errors::Error("The folder " + Quoted(folder) + " could not be read: " + error.message());
  std::sort(names.begin(), names.end());
  std::erase_if(names, [](const std::string& name) { return !IsReadFromFolder(name); });
  return names;
}

// The files that the batch reads: a named file as it is, a folder's track files in its place.
std::vector<std::string> InputFiles(const std::vector<std::string>& inputs) {
  std::vector<std::string> files;
  for (const std::string& input : inputs) {
    if (!platform::DirectoryExists(platform::PathFromUtf8(input))) {
      files.push_back(input);
      continue;
    }
    const std::vector<std::string> inFolder = TrackFilesIn(input);
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  if (files.empty()) throw errors::Error("No track or route file to read among the inputs");
  return files;
}

// An input, and the corridor file that it writes.
struct ClaimedOutput {
  std::string Input;
  std::string Corridor;
};

// Two inputs named alike ("a/ride.plt", "b/ride.gpx") would write the same outputs:
// the first keeps them.
void RefuseClaimedOutput(const ClaimedOutput& wanted, const std::vector<ClaimedOutput>& claimed) {
  const std::filesystem::path corridor = platform::PathFromUtf8(wanted.Corridor);
  for (const ClaimedOutput& earlier : claimed)
    if (platform::IsSameFile(corridor, platform::PathFromUtf8(earlier.Corridor)))
      throw errors::Error("Its outputs would replace those of " + Quoted(earlier.Input) + " (" +
                          Quoted(earlier.Corridor) +
                          "): inputs named alike cannot share an output folder, so run it with another --output-dir");
}

// Writes the corridor and pictures of one input; the line that tells it.
std::string WriteOne(const shell::CorridorJobChoices& choices, const PictureRequests& pictures,
                     std::span<const std::string> batchInputs, const CliSurroundings& around) {
  RefuseUnusableOutputs(pictures, choices, batchInputs);
  const shell::CorridorJobResult result = RunWritingJob(choices, shell::OziTarget{around.link}, around);
  std::ostringstream pictureLines;  // the batch's one line names the pictures itself
  WritePictures(pictures, result, pictureLines, around.err);
  std::string line = choices.TrackIn + ": " + shell::StatusLineText(result.Outcome);
  const std::vector<std::string> written = RequestedNames(pictures);
  for (std::size_t i = 0; i < written.size(); ++i)
    line += (i == 0 ? "; also " : ", ") + platform::Utf8FromPath(platform::PathFromUtf8(written[i]).filename());
  return line;
}

}  // namespace

int RunBatch(const BatchRequest& batch, const shell::CorridorJobChoices& choices, const CliSurroundings& around) {
  std::vector<std::string> files;
  try {
    RefuseUnusableOutputFolder(batch.OutputFolder);
    files = InputFiles(batch.Inputs);
  } catch (const errors::Error& e) {
    around.err << CliErrorLine(e.what());
    return 1;
  }
  std::vector<ClaimedOutput> claimed;
  bool anyFailed = false;
  for (const std::string& file : files) {
    const std::filesystem::path outputs =
        platform::PathFromUtf8(batch.OutputFolder) / (platform::PathFromUtf8(file).stem().u8string() + u8"-corridor");
    shell::CorridorJobChoices job = choices;
    job.TrackIn = file;
    job.TrackOut = platform::Utf8FromPath(outputs) + ".plt";
    try {
      RefuseClaimedOutput({job.TrackIn, job.TrackOut}, claimed);
      claimed.push_back({job.TrackIn, job.TrackOut});
      around.out << WriteOne(job, PicturesNamedAfter(platform::Utf8FromPath(outputs), batch.Exports), files, around)
                 << '\n';
    } catch (const std::exception& e) {
      // Most messages name the file already.
      const std::string message = e.what();
      around.err << CliErrorLine(message.find(file) == std::string::npos ? Quoted(file) + ": " + message : message);
      anyFailed = true;
    }
  }
  return anyFailed ? 1 : 0;
}

}  // namespace brellum::cli
