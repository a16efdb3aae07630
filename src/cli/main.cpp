// brellum-cli: the corridor job from the command line.
#include <iostream>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/console_text.h"
#include "shell/error_box.h"
#include "shell/last_resort.h"

#ifdef _WIN32
#include <windows.h>
#include <io.h>
#include <shellapi.h>

#include "platform/text_encoding.h"
#else
#include <unistd.h>
#endif

namespace {

// The arguments as UTF-8. Windows hands `main` its arguments in the ANSI code page,
// which loses letters that the code page lacks, so there they are read as typed.
std::vector<std::string> Arguments([[maybe_unused]] int argc, [[maybe_unused]] char** argv) {
#ifdef _WIN32
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; wide != nullptr && i < count; ++i) args.push_back(brellum::platform::Utf8FromWide(wide[i]));
  LocalFree(wide);
  return args;
#else
  return std::vector<std::string>(argv + 1, argv + argc);
#endif
}

// Progress goes to the error stream only when a person watches it there.
bool ErrorStreamIsTerminal() {
#ifdef _WIN32
  return _isatty(_fileno(stderr)) != 0;
#else
  return isatty(STDERR_FILENO) != 0;
#endif
}

void ReportOnErrorStream(const std::string& message) {
  std::cerr << "brellum-cli: " << brellum::shell::ErrorBoxText(message) << std::endl;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  brellum::cli::WriteConsoleAsText(std::cout, STD_OUTPUT_HANDLE);
  brellum::cli::WriteConsoleAsText(std::cerr, STD_ERROR_HANDLE);
#endif
  brellum::shell::InstallLastResortHandler(ReportOnErrorStream);
  try {
    const std::unique_ptr<brellum::ozi::OziLink> ozi = brellum::ozi::OpenOziLink();
    return brellum::cli::RunBrellumCli(Arguments(argc, argv), std::cout, std::cerr, *ozi,
                                       brellum::platform::ReadRegionalSettings(), brellum::platform::SystemClock(),
                                       ErrorStreamIsTerminal());
  } catch (...) {
    ReportOnErrorStream(brellum::shell::CurrentErrorText());
    return 1;
  }
}
