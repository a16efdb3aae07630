// The windows' drop-down of the input's tracks and routes (cmbTrack): shown when the
// file holds more than one, its first item "All tracks" builds the corridor of them all,
// item N that of the file's Nth, as brellum-cli's --select N does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace brellum::shell {

inline constexpr std::string_view kAllTracksItem = "All tracks";

// The drop-down's items for the file `name` (UTF-8): "All tracks", then "1. <name>" or
// "1. (no name)" for each; none when the file holds one track or route at most, or no
// format reads it. Reading the file whole, it is asked when the name is done with.
std::vector<std::string> TrackChoiceItems(const std::string& name);

// The job's selection for the drop-down's chosen item: "" for all tracks (item 0, or
// none chosen), else the track's number.
std::string SelectionOfItem(std::int32_t item);

}  // namespace brellum::shell
