#include "cli/man_page.h"

#include <gtest/gtest.h>

namespace brellum {
namespace {

// Every option that --help lists has its entry on the page, under the name and value
// that the parser reads.
TEST(ManPage, lists_every_option_of_the_parser) {
  const std::vector<cli::OptionHelp> options = cli::CommandLineOptions();
  const std::string page = cli::ManPage("1.0.2.0", options);
  const std::string help = cli::ParseCommandLine({"--help"}).output;
  ASSERT_GE(options.size(), 10u);
  for (const cli::OptionHelp& option : options) {
    std::string escaped;
    for (char c : option.name) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    const std::string entry = ".TP\n\\f" + std::string(option.positional ? "I" : "B") + escaped + "\\fR";
    EXPECT_NE(page.find(entry), std::string::npos) << option.name;
    EXPECT_NE(help.find(option.name), std::string::npos) << option.name;
    EXPECT_NE(help.find(option.description.substr(0, 30)), std::string::npos) << option.name;
  }
  EXPECT_EQ(page.rfind(".TH BRELLUM\\-CLI 1 \"\" \"brellum\\-cli 1.0.2.0\"", 0), 0u);
}

TEST(ManPage, the_width_is_required_and_takes_a_width_with_its_unit) {
  const std::string page = cli::ManPage("1", cli::CommandLineOptions());
  EXPECT_NE(page.find(".TP\n\\fB\\-\\-width\\fR \\fIWIDTH\\fR\n"), std::string::npos) << page;
  EXPECT_NE(page.find("\\fB\\-\\-merge\\fR]"), std::string::npos) << page;  // a flag, optional, no value
}

// Each form lists the options that serve it, and only there is --output-dir no choice.
TEST(ManPage, the_synopsis_shows_one_input_and_many) {
  const std::string page = cli::ManPage("1", cli::CommandLineOptions());
  // The text of the synopsis that starts at or after `from`.
  auto synopsis = [&page](std::size_t from) {
    const std::size_t start = page.find(".SY", from);
    return page.substr(start, page.find(".YS", start) - start);
  };
  const std::string one = synopsis(0), many = synopsis(page.find(".YS"));
  EXPECT_NE(one.find("[\\fB\\-\\-kml\\fR \\fIFILE\\fR]"), std::string::npos) << one;
  EXPECT_NE(one.find("\\fIINPUT\\fR \\fIOUTPUT\\fR"), std::string::npos) << one;
  EXPECT_EQ(one.find("output\\-dir"), std::string::npos) << one;
  EXPECT_NE(many.find("\n\\fB\\-\\-output\\-dir\\fR \\fIDIR\\fR\n"), std::string::npos) << many;
  EXPECT_NE(many.find("[\\fB\\-\\-exports\\fR \\fILIST\\fR]"), std::string::npos) << many;
  EXPECT_EQ(many.find("\\-kml"), std::string::npos) << many;
}

}  // namespace
}  // namespace brellum
