/*
 * Turns a track file into drop-down items and a chosen item back into the job's selection text;
 * both rely on item 0 being "All tracks".
 */
#include "shell/track_choice.h"

#include <exception>

#include "platform/file_system.h"
#include "platform/path_text.h"
#include "trackfile/track_formats.h"

namespace brellum::shell {

std::vector<std::string> TrackChoiceItems(const std::string& name) {
  const std::string trimmed = platform::TrimControlChars(name);
  if (!platform::FileExists(platform::PathFromUtf8(trimmed))) return {};
  std::optional<trackfile::FileTracks> file;
  try {
    file = trackfile::ReadFileTracks(trimmed);
  } catch (const std::exception&) {
    return {};  // Create tells what is wrong with the file
  }
  // With a single track there is nothing to choose, so no list is offered.
  if (!file || file->Paths.size() < 2) return {};
  std::vector<std::string> items{std::string(kAllTracksItem)};
  for (std::size_t i = 0; i < file->Paths.size(); ++i) {
    const std::string& pathName = file->Paths[i].Name;
    // The number equals the item's index, because "All tracks" takes index 0: the second path is
    // item 2, and SelectionOfItem(2) gives "2".
    items.push_back(std::to_string(i + 1) + ". " + (pathName.empty() ? "(no name)" : pathName));
  }
  return items;
}

std::string SelectionOfItem(std::int32_t item) { return item > 0 ? std::to_string(item) : std::string(); }

}  // namespace brellum::shell
