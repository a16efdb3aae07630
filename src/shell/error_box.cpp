#include "shell/error_box.h"

#include <exception>

#include "shell/corridor_job.h"

namespace brellum::shell {

std::string ErrorBoxText(std::string_view message) {
  std::string text(message);
  if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.')) text += '.';
  return text;
}

bool RunReportingErrors(const std::function<void()>& handler,
                        const std::function<void(const std::string&)>& showErrorBox) {
  try {
    handler();
    return true;
  } catch (const JobCancelled&) {
    // The user asked for it, and the status line has said so: no box.
  } catch (const std::exception& error) {
    showErrorBox(ErrorBoxText(error.what()));
  }
  return false;
}

}  // namespace brellum::shell
