/*
 * Keeps one report function for the process and calls it from the terminate handler with the
 * current error's text. The function is stored before the handler is set, so the handler finds it
 * in place.
 */
#include "shell/last_resort.h"

#include <cstdlib>
#include <exception>

namespace brellum::shell {
namespace {

LastResortReport installedReport = nullptr;

[[noreturn]] void ReportAndExit() {
  if (installedReport != nullptr) installedReport(CurrentErrorText());
  // Ends the process without running static destructors or atexit handlers.
  std::_Exit(1);
}

}  // namespace

std::string CurrentErrorText() {
  const std::exception_ptr current = std::current_exception();
  if (!current) return "Brellum stopped on an internal error";
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& error) {
    return error.what();
  } catch (...) {
    return "Brellum stopped on an unknown error";
  }
}

void InstallLastResortHandler(LastResortReport report) {
  installedReport = report;
  std::set_terminate(ReportAndExit);
}

}  // namespace brellum::shell
