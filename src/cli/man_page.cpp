#include "cli/man_page.h"

#include <string_view>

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

// One form of the command: the options that serve it, then its names. The option that
// makes the form is not optional in it.
std::string Synopsis(const std::vector<OptionHelp>& options, std::string_view group, std::string_view makingOption,
                     const std::string& names) {
  std::string synopsis = ".SY brellum\\-cli\n";
  for (const OptionHelp& option : options) {
    if (option.positional || (option.group != kCommonGroup && option.group != group)) continue;
    const bool required = option.required || option.name == makingOption;
    synopsis += required ? OptionWords(option) + "\n" : std::string("[").append(OptionWords(option)) + "]\n";
  }
  return synopsis + names + "\n.YS\n";
}

// The options in the order given, each group of those that serve one form only, and
// the names, under their own heading.
std::string OptionEntries(const std::vector<OptionHelp>& options) {
  std::string entries, group = std::string(kCommonGroup);
  for (const OptionHelp& option : options) {
    if (const std::string heading = option.positional ? "Names" : option.group; heading != group) {
      group = heading;
      entries += ".SS " + Roff(group) + "\n";
    }
    entries += OptionEntry(option);
  }
  return entries;
}

}  // namespace

std::string ManPage(const std::string& version, const std::vector<OptionHelp>& options) {
  std::vector<OptionHelp> usable;  // --help and --version stand apart in the synopsis
  for (const OptionHelp& option : options)
    if (option.name != "--help" && option.name != "--version") usable.push_back(option);
  std::string page = ".TH BRELLUM\\-CLI 1 \"\" \"brellum\\-cli " + Roff(version) + "\" \"User Commands\"\n";
  page += ".SH NAME\nbrellum\\-cli \\- build a corridor around an OziExplorer track\n";
  page += ".SH SYNOPSIS\n" + Synopsis(usable, kOneInputGroup, "", "\\fIINPUT\\fR \\fIOUTPUT\\fR") +
          Synopsis(usable, kManyInputsGroup, "--output-dir", "\\fIINPUT\\fR ...") +
          ".SY brellum\\-cli\n\\fB\\-\\-help\\fR | \\fB\\-\\-version\\fR\n.YS\n";
  page += ".SH DESCRIPTION\n" + Roff(std::string(kCliSummary)) + "\n";
  page +=
      ".PP\nThe corridor is a closed outline at a fixed width in metres on either side of the track,\n"
      "computed on the WGS\\~84 ellipsoid; OziExplorer draws the written track as a filled polygon.\n"
      "Progress is shown on the error stream when it is a terminal.\n";
  page +=
      ".PP\nWith \\fB\\-\\-output\\-dir\\fR, each \\fIINPUT\\fR is read in turn, and a folder stands for the "
      "track and route files directly in it, recognised by their content; other files there are passed over.\n"
      "Each corridor is written to the folder as the input's name without its ending, then "
      "\\fB\\-corridor.plt\\fR, and the pictures that \\fB\\-\\-exports\\fR asks for beside it "
      "(\\fB\\-corridor.svg\\fR, \\fB.geojson\\fR, \\fB.gpx\\fR, \\fB.kml\\fR).\n"
      "Each file's result is one line on the standard output; a file that fails has its error on the error stream, "
      "and the run goes on with the next.\n"
      "An output never replaces an input, and of two inputs named alike (\\fIa/ride.plt\\fR, "
      "\\fIb/ride.gpx\\fR) only the first is written.\n";
  page += ".SH OPTIONS\n" + OptionEntries(options);
  page +=
      ".SH EXIT STATUS\n.TP\n0\nThe corridor was written; with \\fB\\-\\-output\\-dir\\fR, that of each input.\n"
      ".TP\n1\nThe job failed, or with \\fB\\-\\-output\\-dir\\fR a job of any input; the error stream names the "
      "cause.\n.TP\n2\nThe command line was not understood.\n";
  page +=
      ".SH EXAMPLES\n.EX\nbrellum\\-cli \\-\\-width 50 \\-\\-ends round \\-\\-extend\\-ends ride.plt "
      "ride\\-corridor.plt\nbrellum\\-cli \\-\\-width 2.5nmi \\-\\-exports kml,gpx \\-\\-output\\-dir corridors "
      "flights/\n.EE\n";
  page += ".SH SEE ALSO\n.BR brellum (1)\n";
  return page;
}

}  // namespace brellum::cli
