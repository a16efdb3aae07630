#include "cli/cli_options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>

#include "cli/width_text.h"
#include "geo/corridor_outline.h"
#include "platform/file_system.h"
#include "shell/version_info.h"

namespace brellum::cli {
namespace {

std::optional<CliParse> RefuseUnservableWidthAsUsage(double metres) {
  try {
    geo::RefuseUnservableWidth(metres);
  } catch (const geo::CorridorWidthError& error) {
    return CliParse{std::nullopt, 2, std::string("--width: ") + error.what() + "\n"};
  }
  return std::nullopt;
}

// Names given on the command line are relative to the working folder; the job wants
// a folder part, so they are made absolute. Nothing when the working folder is gone.
std::optional<std::string> Absolute(const std::string& name) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(platform::PathFromUtf8(name), error);
  if (error) return std::nullopt;
  return platform::Utf8FromPath(absolute);
}

// Makes a name absolute in place; the refusal when the working folder is gone.
std::optional<CliParse> RefuseOrMakeAbsolute(std::string& name) {
  const std::optional<std::string> absolute = Absolute(name);
  if (!absolute)
    return CliParse{std::nullopt, 1,
                    "brellum-cli: '" + name + "' is relative to the working folder, which no longer exists.\n"};
  name = *absolute;
  return std::nullopt;
}

// Makes the names absolute in place, each called `what` in a refusal; the refusal when
// one cannot be used.
std::optional<CliParse> RefuseOrMakeAbsolute(std::initializer_list<std::pair<std::string, std::string*>> names) {
  for (auto [what, name] : names) {
    if (name->empty()) return CliParse{std::nullopt, 2, what + ": an empty name names no file\n"};
    if (std::optional<CliParse> refused = RefuseOrMakeAbsolute(*name)) return refused;
  }
  return std::nullopt;
}

// Makes the pictures' names absolute in place; names not given stay empty.
std::optional<CliParse> RefuseOrMakeAbsolute(PictureRequests& pictures) {
  for (std::string* name : {&pictures.Svg, &pictures.GeoJson, &pictures.Gpx, &pictures.Kml})
    if (!name->empty())
      if (std::optional<CliParse> refused = RefuseOrMakeAbsolute(*name)) return refused;
  return std::nullopt;
}

CliParse UsageError(const std::string& problem) {
  return {std::nullopt, 2, problem + "\nRun with --help for more information.\n"};
}

// What the parser left over, which can only be options that it does not know (names
// are all taken as inputs); nothing when it took every argument.
std::optional<CliParse> RefuseLeftOver(const CLI::App& app) {
  const std::vector<std::string> left = app.remaining();
  if (left.empty()) return std::nullopt;
  return UsageError("'" + left.front() + "' is not an option of brellum-cli");
}

// Usage lines for both forms, which one list of names serves.
class CliFormatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App*, std::string name) const override {
    return "Usage: " + name + " [OPTIONS] INPUT OUTPUT\n       " + name + " [OPTIONS] --output-dir DIR INPUT...\n";
  }
};

// A selection is a name, or a number counted from 1.
CLI::Validator ValidSelection() {
  return CLI::Validator(
      [](const std::string& text) -> std::string {
        if (text.empty()) return "an empty selection selects nothing";
        if (text.find_first_not_of('0') == std::string::npos) return "tracks and routes are numbered from 1";
        return {};
      },
      "");  // the option's own value name says it
}

// The values that the command line's options are read into.
struct CliValues {
  std::string width, select, ends = "flat";
  std::vector<std::string> names;  // INPUT OUTPUT, or with an output folder INPUT...
  bool extendEnds = false, merge = false;
  std::optional<int> loadSlot;
  PictureRequests pictures;
  std::optional<std::string> outputFolder;
  std::vector<std::string> exports;
};

const std::map<std::string, int> kEndShapes{
    {"flat", geo::kFlat}, {"round", geo::kRound}, {"pointed", geo::kPointed}, {"none", geo::kNoEndShape}};

// The one description of the command line: what it parses, and what its help and its
// manual page list.
void DescribeCommandLine(CLI::App& app, CliValues& values) {
  app.description(std::string(kCliSummary));
  app.name("brellum-cli");
  app.set_version_flag("--version", std::string("brellum-cli ") + BRELLUM_VERSION_TEXT);
  // On Windows the library would take "/name" for an option; it is a name there too.
  app.allow_windows_style_options(false);
  // Left over arguments are told by name (RefuseLeftOver), not as a missing option.
  app.allow_extras();
  app.add_option("--width", values.width,
                 "Corridor width on either side of the track: a number, decimals allowed, in metres or with a unit "
                 "right after it (m, km, mi, nmi, ft: 2.5nmi); at most 10,000 km either way")
      ->required()
      ->type_name("WIDTH");
  app.add_option("--ends", values.ends, "End shape: flat, round, pointed or none (default flat)")
      ->check(CLI::IsMember({"flat", "round", "pointed", "none"}));
  app.add_flag("--extend-ends", values.extendEnds, "Apply the width to the ends as well as the sides");
  app.add_flag("--merge", values.merge,
               "Write the merged corridor: the area within the width of each recorded segment, without overlaps");
  app.add_option("--select", values.select,
                 "Build the corridor of one of the file's tracks or routes only: its number (from 1) or its name")
      ->check(ValidSelection())
      ->type_name("N|NAME");
  app.add_option("--load-slot", values.loadSlot, "Ask OziExplorer to load OUTPUT into this track slot (1 to 75)")
      ->check(CLI::Range(1, 75))
      ->type_name("N")
      ->group(std::string(kOneInputGroup));
  AddPictureOptions(app, values.pictures);
  for (std::string_view name : kPictureOptions) app.get_option(std::string(name))->group(std::string(kOneInputGroup));
  app.add_option("--output-dir", values.outputFolder,
                 "Read every INPUT (files, and folders whose track and route files are all read) and write each "
                 "corridor to this folder as INPUT's name without its ending, then -corridor.plt")
      ->type_name("DIR")
      ->group(std::string(kManyInputsGroup));
  app.add_option("--exports", values.exports,
                 "Also write these, comma-separated, beside each corridor under its name: svg (the picture), "
                 "geojson, gpx, kml")
      ->type_name("LIST")
      ->delimiter(',')
      ->allow_extra_args(false)
      ->check(CLI::IsMember(std::vector<std::string>(kExportEndings.begin(), kExportEndings.end())))
      ->group(std::string(kManyInputsGroup));
  app.add_option("INPUT", values.names,
                 "Track or route file to read: OziExplorer track (.plt) or route (.rte), GPX or KML, "
                 "recognised by its content; all its tracks and routes unless --select picks one. One INPUT then "
                 "OUTPUT, the corridor track file to write; or with --output-dir any number of inputs")
      ->required()
      ->type_name("")
      ->expected(1, -1);
  app.formatter(std::make_shared<CliFormatter>());
}

// Names beyond INPUT and OUTPUT, or a missing OUTPUT, without an output folder; the
// exports of a batch asked for without one.
std::optional<CliParse> RefuseOneInputMisuse(const CLI::App& app, const CliValues& values) {
  if (app.count("--exports") > 0)
    return UsageError(
        "--exports names the pictures of a batch and needs --output-dir; for one INPUT, name them with "
        "--picture, --geojson, --gpx or --kml");
  if (values.names.size() == 1)
    return UsageError("OUTPUT is missing: give INPUT and OUTPUT, or --output-dir DIR to name the output after INPUT");
  if (values.names.size() > 2)
    return UsageError("'" + values.names[2] +
                      "' is one name too many: give INPUT and OUTPUT only, or --output-dir DIR for several inputs");
  return std::nullopt;
}

// A choice that names or loads a single output, given with an output folder.
std::optional<CliParse> RefuseManyInputsMisuse(const CLI::App& app) {
  for (std::string_view name : kPictureOptions)
    if (app.count(std::string(name)) > 0)
      return UsageError(std::string(name) + " names one file; with --output-dir ask for --exports " +
                        std::string(ExportEndingOf(name)) + " to write one beside each corridor");
  if (app.count("--load-slot") > 0)
    return UsageError("--load-slot loads one corridor into OziExplorer and cannot be used with --output-dir");
  return std::nullopt;
}

}  // namespace

std::vector<OptionHelp> CommandLineOptions() {
  CLI::App app;
  CliValues values;
  DescribeCommandLine(app, values);
  std::vector<OptionHelp> options;
  for (const CLI::Option* option : app.get_options()) {
    OptionHelp help;
    help.positional = option->get_positional();
    help.name = help.positional ? option->get_name() : "--" + option->get_lnames().front();
    // The value's name without the checks that the library appends (":{flat,round,…}").
    if (!help.positional && option->get_items_expected_max() > 0)
      help.value = option->get_type_name().substr(0, option->get_type_name().find(':'));
    help.description = option->get_description();
    help.group = option->get_group();
    help.required = option->get_required();
    options.push_back(help);
  }
  return options;
}

CliParse ParseCommandLine(const std::vector<std::string>& args) {
  CLI::App app;
  CliValues values;
  DescribeCommandLine(app, values);
  auto& [width, select, ends, names, extendEnds, merge, loadSlot, pictures, outputFolder, exports] = values;

  std::vector<std::string> reversed(args.rbegin(), args.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return {std::nullopt, 0, app.help()};
  } catch (const CLI::CallForVersion&) {
    return {std::nullopt, 0, app.version() + "\n"};
  } catch (const CLI::ParseError& e) {
    if (std::optional<CliParse> refused = RefuseLeftOver(app)) return *refused;
    // A picture option's name can take the first input ("--geojson tracks"): the misuse
    // says more than the missing input.
    if (outputFolder)
      if (std::optional<CliParse> refused = RefuseManyInputsMisuse(app)) return *refused;
    return UsageError(e.what());
  }
  if (std::optional<CliParse> refused = RefuseLeftOver(app)) return *refused;
  if (std::optional<CliParse> refused = outputFolder ? RefuseManyInputsMisuse(app) : RefuseOneInputMisuse(app, values))
    return *refused;
  if (const std::string problem = PictureNameProblem(pictures); !problem.empty()) return UsageError(problem);
  const std::optional<double> metres = WidthInMetres(width);
  if (!metres)
    return {std::nullopt, 2,
            "--width: '" + width + "' is not a width: a number of metres, or a number with the unit " +
                std::string(kWidthUnitNames) + " right after it\n"};
  if (std::optional<CliParse> refused = RefuseUnservableWidthAsUsage(*metres)) return *refused;

  std::optional<BatchRequest> batch;
  shell::CorridorJobChoices choices;
  if (outputFolder) {
    batch = BatchRequest{names, *outputFolder, exports};
    if (std::optional<CliParse> refused = RefuseOrMakeAbsolute({{"--output-dir", &batch->OutputFolder}}))
      return *refused;
    for (std::string& input : batch->Inputs)
      if (std::optional<CliParse> refused = RefuseOrMakeAbsolute({{"INPUT", &input}})) return *refused;
  } else {
    choices.TrackIn = names[0];
    choices.TrackOut = names[1];
    if (std::optional<CliParse> refused =
            RefuseOrMakeAbsolute({{"INPUT", &choices.TrackIn}, {"OUTPUT", &choices.TrackOut}}))
      return *refused;
  }
  choices.Select = select;
  choices.Corridor = {*metres, geo::EndShapeOfIndex(kEndShapes.at(ends)), extendEnds, merge};
  choices.AutoLoad = loadSlot.has_value();
  choices.TrackSlot = loadSlot.value_or(1);
  if (std::optional<CliParse> refused = RefuseOrMakeAbsolute(pictures)) return *refused;
  CliParse parse{choices, 0, {}, pictures};
  parse.batch = std::move(batch);
  // No end shape leaves no ends to push out; the user should not think it did something.
  if (ends == "none" && extendEnds)
    parse.note = "brellum-cli: --extend-ends changes nothing with --ends none: there are no ends to push out\n";
  return parse;
}

}  // namespace brellum::cli
