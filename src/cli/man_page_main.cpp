// Writes the manual page of brellum-cli to standard output; the build runs it.
#include <iostream>

#include "cli/man_page.h"
#include "shell/version_info.h"

int main() {
  std::cout << brellum::cli::ManPage(BRELLUM_VERSION_TEXT, brellum::cli::CommandLineOptions());
  return std::cout.good() ? 0 : 1;
}
