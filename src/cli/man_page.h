// The manual page brellum-cli.1, in the man format, made from the command line's own
// option table (cli_options.h) at build time, so that the page and the program cannot
// tell different stories.
#pragma once

#include <string>
#include <vector>

#include "cli/cli_options.h"

namespace brellum::cli {

// The whole page for `version` ("1.0.2.0") and these options.
std::string ManPage(const std::string& version, const std::vector<OptionHelp>& options);

}  // namespace brellum::cli
