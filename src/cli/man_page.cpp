#include "cli/man_page.h"

namespace brellum::cli {
namespace {

// Text as man shows it: a backslash and a minus sign escaped, and a line that would
// start with a control character kept as text.
std::string Roff(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  if (!out.empty() && (out[0] == '.' || out[0] == '\'')) return "\\&" + out;
  return out;
}

// Text in bold ('B') or italic ('I'), then back to the regular font.
std::string Styled(char font, const std::string& text) {
  std::string out = "\\f";
  out += font;
  out += Roff(text);
  out += "\\fR";
  return out;
}

// The option as the page writes it: its name in bold (a positional argument's in
// italic), then its value's name in italic.
std::string OptionWords(const OptionHelp& option) {
  std::string words = Styled(option.positional ? 'I' : 'B', option.name);
  if (!option.value.empty()) {
    words += ' ';
    words += Styled('I', option.value);
  }
  return words;
}

std::string OptionEntry(const OptionHelp& option) {
  const bool saysRequired = option.required && !option.positional;
  return std::string(".TP\n").append(OptionWords(option)) + "\n" + Roff(option.description) +
         (saysRequired ? " Required." : "") + "\n";
}

std::string Synopsis(const std::vector<OptionHelp>& options) {
  std::string synopsis = ".SY brellum\\-cli\n";
  for (const OptionHelp& option : options)
    synopsis += option.required ? OptionWords(option) + "\n" : std::string("[").append(OptionWords(option)) + "]\n";
  return synopsis + ".YS\n";
}

}  // namespace

std::string ManPage(const std::string& version, const std::vector<OptionHelp>& options) {
  std::vector<OptionHelp> usable;  // --help and --version stand apart in the synopsis
  for (const OptionHelp& option : options)
    if (option.name != "--help" && option.name != "--version") usable.push_back(option);
  std::string page = ".TH BRELLUM\\-CLI 1 \"\" \"brellum\\-cli " + Roff(version) + "\" \"User Commands\"\n";
  page += ".SH NAME\nbrellum\\-cli \\- build a corridor around an OziExplorer track\n";
  page += ".SH SYNOPSIS\n" + Synopsis(usable) + ".SY brellum\\-cli\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n.YS\n";
  page += ".SH DESCRIPTION\n" + Roff(std::string(kCliSummary)) + "\n";
  page +=
      ".PP\nThe corridor is a closed outline at a fixed width in metres on either side of the track,\n"
      "computed on the WGS\\~84 ellipsoid; OziExplorer draws the written track as a filled polygon.\n"
      "Progress is shown on the error stream when it is a terminal.\n";
  page += ".SH OPTIONS\n";
  for (const OptionHelp& option : options) page += OptionEntry(option);
  page +=
      ".SH EXIT STATUS\n.TP\n0\nThe corridor was written.\n.TP\n1\nThe job failed; one message on the error "
      "stream names the cause.\n.TP\n2\nThe command line was not understood.\n";
  page +=
      ".SH EXAMPLES\n.EX\nbrellum\\-cli \\-\\-width 50 \\-\\-ends round \\-\\-extend\\-ends ride.plt "
      "ride\\-corridor.plt\n.EE\n";
  page += ".SH SEE ALSO\n.BR brellum (1)\n";
  return page;
}

}  // namespace brellum::cli
