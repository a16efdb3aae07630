// How an error raised in a window handler reaches the user: the handler ends, the
// error box shows the error's message, and the window goes on working.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace brellum::shell {

// The message as the error box shows it: with a full stop added when its last
// character has a code above that of "." (46).
std::string ErrorBoxText(std::string_view message);

// Runs a handler; an error it raises ends it and is handed to `showErrorBox` as the
// box's text, except a cancelled job (JobCancelled), which the user asked for. Returns
// whether the handler ran to its end.
bool RunReportingErrors(const std::function<void()>& handler,
                        const std::function<void(const std::string&)>& showErrorBox);

}  // namespace brellum::shell
