// brellum-cli: the corridor job from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const std::unique_ptr<brellum::OziLink> ozi = brellum::OpenOziLink();
  return brellum::RunBrellumCli(args, std::cout, std::cerr, *ozi, brellum::ReadRegionalSettings(),
                                brellum::SystemClock());
}
