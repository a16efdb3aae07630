// brellum-cli as a function: reads the arguments, runs one corridor job (or a batch of
// them, batch_run.h) and reports on the given streams. Exit codes: 0 done, 1 the job
// (a batch: any of its jobs) failed, its message on `err`, 2 a usage error. Where the window ends a job silently, this
// names the cause. When `err` is a terminal, a long job shows its progress there (terminal_progress.h).
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "ozi/ozi_link.h"
#include "platform/clock.h"
#include "platform/regional_settings.h"

namespace brellum::cli {

int RunBrellumCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, ozi::OziLink& link,
                  const platform::RegionalSettings& regional, const platform::Clock& clock, bool errIsTerminal = false);

}  // namespace brellum::cli
