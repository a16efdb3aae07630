/*
 * Builds a filter's caption from its title and bracketed patterns, or the patterns alone.
 */
#include "shell/file_filters.h"

namespace brellum::shell {

std::string FilterCaption(const FileFilter& filter) {
  if (filter.Title.empty()) return std::string(filter.Patterns);
  return std::string(filter.Title) + " (" + std::string(filter.Patterns) + ")";
}

}  // namespace brellum::shell
