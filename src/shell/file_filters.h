// The file dialogs' filters and what a dialog starts with, for both windows: the input
// dialog offers every track and route format the readers know, the output dialog
// OziExplorer track files, an export dialog its own format. Each window shows a filter
// in its toolkit's form; the patterns are kept here in the Windows form ("*.a;*.b").
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace brellum::shell {

struct FileFilter {
  std::string_view Title;     // "" shows the patterns alone
  std::string_view Patterns;  // separated by ';'
};

inline constexpr std::array<FileFilter, 2> kTrackInFilters = {
    {{"Tracks and routes", "*.plt;*.rte;*.gpx;*.kml"}, {"All files", "*.*"}}};
inline constexpr std::array<FileFilter, 1> kTrackOutFilters = {{{"", "*.plt"}}};

// What a file dialog starts with.
struct FileDialogRequest {
  std::string InitialFolder;  // none when empty
  std::span<const FileFilter> Filters;
  std::string_view DefaultExtension;  // added to a name typed without one; none when empty
};

// The filter as the dialog lists it: "Tracks and routes (*.plt;*.rte;*.gpx;*.kml)", or
// "*.plt" for a filter without a title.
std::string FilterCaption(const FileFilter& filter);

}  // namespace brellum::shell
