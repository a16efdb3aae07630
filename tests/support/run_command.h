// Runs a shell command for tests that check files with other programs (GDAL, xmllint,
// rsvg-convert): its standard output and whether it exited with 0. POSIX only.
#pragma once

#include <cstdio>
#include <string>
#include <utility>

namespace brellum::testing {

inline std::pair<std::string, bool> RunCommand(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", false};
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  return {out, pclose(pipe) == 0};
}

}  // namespace brellum::testing
