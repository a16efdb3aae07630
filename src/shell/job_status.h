// The outcome of a corridor job in one line of words, for a window's status line and
// the command line's report: what was written and where, in which datum when it is
// not WGS 84, and the load request; or why nothing was written.
#pragma once

#include <string>
#include <string_view>

#include "shell/corridor_job.h"

namespace brellum::shell {

// For a job that raised no error. Names are quoted as they were typed or written.
std::string StatusLineText(const CorridorJobOutcome& outcome);

// For a job that an error ended: nothing was written and no load was requested.
std::string StatusLineForError(std::string_view message);

// The datum line names WGS 84, the datum that Brellum computes on.
bool IsWgs84Datum(std::string_view datum);

}  // namespace brellum::shell
