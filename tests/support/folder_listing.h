// What a folder holds, for tests that a failed or finished write leaves nothing behind.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace brellum::testing {

// The names in `folder`, sorted.
inline std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace brellum::testing
