/*
 * Builds one path per route in a single pass. ReadRouteFile takes the four header lines itself,
 * keeping the second as the datum, and hands each later line with its number to RouteReader. An R
 * line there opens a path and a W line appends to the path opened last, so the order of the lines
 * decides which route a point joins.
 */
#include "trackfile/route_file.h"

#include "errors/errors.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "trackfile/field_values.h"
#include "trackfile/file_head.h"
#include "trackfile/track_text.h"

namespace brellum::trackfile {
namespace {

constexpr int kHeaderLines = 4;

// The comma-separated fields of a line, in order.
class Fields {
 public:
  explicit Fields(std::string_view line) : rest_(line) {}
  // The next field; empty once the line has ended.
  std::string_view Next() {
    const std::size_t comma = rest_.find(',');
    const std::string_view field = rest_.substr(0, comma);
    // Without a comma the field was the whole rest, so nothing remains and further calls give
    // empty fields: "W,1" yields "W", "1", then "".
    rest_.remove_prefix(comma == std::string_view::npos ? rest_.size() : comma + 1);
    return field;
  }
  void Skip(int count) {
    for (int i = 0; i < count; ++i) Next();
  }

 private:
  std::string_view rest_;
};

class RouteReader {
 public:
  RouteReader(const std::string& file, const geo::StepProgress& progress) : file_(file), routes_(progress) {}

  void ReadLine(std::string_view line, std::size_t number) {
    if (platform::TrimControlChars(line).empty()) return;
    Fields fields(line);
    const std::string kind = platform::TrimControlChars(fields.Next());
    if (kind == "R") {
      fields.Skip(1);  // route number
      routes_.StartPath();
      routes_.NamePathsFrom(routes_.PathCount() - 1, platform::TrimControlChars(fields.Next()));
    } else if (kind == "W" && routes_.PathCount() > 0) {
      fields.Skip(4);  // route number, number in the route and in the file, name
      const long double latitude = CoordinateValue(fields.Next(), 90, {file_, number, "latitude"});
      const long double longitude = CoordinateValue(fields.Next(), 360, {file_, number, "longitude"});
      routes_.AddPoint(latitude, longitude);
    } else {
      throw errors::Error(PlaceText(file_, number) + ": neither a route (R) nor a point of one (W) after its route");
    }
  }

  // Moves the builder's contents out, so it is callable only on an expiring reader, once all lines
  // are in.
  FileTracks Finish(std::string_view datum) && { return std::move(routes_).Finish(file_, datum, "route point"); }

 private:
  const std::string& file_;
  FileTracksBuilder routes_;
};

}  // namespace

bool IsRouteFileHead(std::string_view head) {
  return platform::TrimControlChars(FirstLineOf(head)).starts_with("OziExplorer Route File");
}

FileTracks ReadRouteFile(const std::string& name, const geo::StepProgress& progress) {
  std::size_t lineNumber = 0;  // of the line last read
  try {
    platform::ReadingFile file(platform::PathFromUtf8(name));
    TrackTextReader text(file);
    text.NextLine();
    lineNumber = 2;
    // Copied, because the view points into the reader's buffer, which later reads may move or
    // overwrite.
    const std::string datum(text.NextLine());
    // Leaves lineNumber at 4, so the first line after the header is reported as 5.
    for (; lineNumber < kHeaderLines; ++lineNumber) text.NextLine();
    RouteReader routes(name, progress);
    while (!text.AtEnd()) routes.ReadLine(text.NextLine(), ++lineNumber);
    return std::move(routes).Finish(datum);
  } catch (const errors::InOutError& error) {
    // Still 0 when opening the file fails.
    throw error.At(PlaceText(name, lineNumber));
  }
}

}  // namespace brellum::trackfile
