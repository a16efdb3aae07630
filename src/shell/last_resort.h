// The last word of a process: no error may end Brellum without a message. Each
// executable's `main` reports what its catch-all catches through its own channel (the
// error stream, an error box), and the terminate handler does the same for an error
// that nothing could catch, before the process ends with exit code 1.
#pragma once

#include <string>

namespace brellum::shell {

using LastResortReport = void (*)(const std::string& message);

// The message of the error being handled; a plain text when it carries none.
std::string CurrentErrorText();

// From now on std::terminate hands CurrentErrorText() to `report` and then ends the
// process with exit code 1 instead of aborting.
void InstallLastResortHandler(LastResortReport report);

}  // namespace brellum::shell
