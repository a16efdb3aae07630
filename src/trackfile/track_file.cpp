#include "trackfile/track_file.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <vector>
#include <string>
#include <string_view>

#include "errors/errors.h"
#include "platform/file_system.h"
#include "platform/large_pages.h"
#include "platform/path_text.h"
#include "geo/corridor_outline.h"
#include "geo/hole_cuts.h"
#include "geo/six_decimals.h"
#include "trackfile/field_values.h"
#include "trackfile/file_head.h"
#include "trackfile/fixed_text.h"
#include "trackfile/track_look.h"
#include "trackfile/track_text.h"
#include "trackfile/write_stamp.h"

namespace brellum::trackfile {
namespace {

// Only line 1 is looked at: its first 18 characters, trimmed of control characters
// and blanks, must read "OziExplorer Track".
bool PassesHeaderTest(std::string_view firstLine) {
  return platform::TrimControlChars(firstLine.substr(0, 18)) == "OziExplorer Track";
}

constexpr int kHeaderLines = 6;

// Everything before the first comma, and moves `rest` past it; without a comma the
// field is empty and `rest` stays whole.
std::string_view TakeField(std::string_view& rest) {
  const std::size_t comma = rest.find(',');
  if (comma == std::string_view::npos) return {};
  const std::string_view field = rest.substr(0, comma);
  rest.remove_prefix(comma + 1);
  return field;
}

// Latitude, longitude and the first character of the code field; the fields after
// are not looked at. Coordinates off the earth (columns swapped, as a rule) are
// refused; longitudes a little beyond ±180 are corridor files near the 180° meridian.
geo::tGeoPoint ParsePointLine(std::string_view text, std::string_view file, std::size_t line) {
  std::string_view rest = text;
  const std::string_view latitude = TakeField(rest);
  const std::string_view longitude = TakeField(rest);
  const std::string_view code = rest.substr(0, 1);
  geo::tGeoPoint point;
  point.Lat = CoordinateValue(latitude, 90, {file, line, "latitude"});
  point.Lon = CoordinateValue(longitude, 360, {file, line, "longitude"});
  point.Code = static_cast<double>(FieldValue(code, {file, line, "code"}));
  return point;
}

// A header line is tens of characters: the header test never reads far into a file
// that has no line ends.
constexpr std::size_t kLongestFirstLine = kHeadSize;

bool IsBlankLine(std::string_view line) { return platform::TrimControlChars(line).empty(); }

// A full array grows to twice its size in a block given large pages, where the system
// grants them, before the points move in: a long track's array then costs few page faults.
void Grow(geo::tEarthShape& points) {
  geo::tEarthShape larger;
  larger.reserve(2 * points.capacity());
  platform::AdviseLargePages(larger.data(), larger.capacity() * sizeof(geo::tGeoPoint));
  larger.assign(points.begin(), points.end());
  points.swap(larger);
}

void StorePoint(geo::tEarthShape& points, std::size_t index, const geo::tGeoPoint& point) {
  if (index < points.size()) {
    points[index] = point;
    return;
  }
  if (points.size() == points.capacity()) Grow(points);
  points.push_back(point);
}

// Collects the text and hands it to the file in large blocks.
class BlockWriter {
 public:
  explicit BlockWriter(platform::ReplacingFile& file) : file_(file) { buffer_.reserve(kBlockSize + kBlockSize / 8); }
  std::string& Text() { return buffer_; }
  // Whether it flushed.
  bool FlushWhenFull() {
    if (buffer_.size() < kBlockSize) return false;
    Flush();
    return true;
  }
  void Flush() {
    file_.Write(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
  platform::ReplacingFile& file_;
  std::string buffer_;
};

void AppendHeader(std::string& out, std::string_view datum, std::size_t pointCount, const platform::LocalDateTime& at,
                  const platform::RegionalSettings& regional) {
  out += "OziExplorer Track Point File Version 2.1\r\n";
  out += datum;
  out +=
      "\r\n"
      "Altitude is in Feet\r\n"
      "reserved 3\r\n";
  const TrackLook& look = kCorridorTrackLook;
  out += "0," + std::to_string(look.LineWidth) + ',' + std::to_string(look.LineColour) + ',';
  out += HeaderDateTimeText(at, regional);
  out += "Corridor ,0," + std::to_string(look.TrackType) + ',' + std::to_string(look.FillStyle) + ',' +
         std::to_string(look.FillColour) + "\r\n";
  out += std::to_string(pointCount);
  out += "\r\n";
}

// Reads the points into `points` from index 0 (see StorePoint) and sets `count`; false,
// having changed nothing, when the first line fails the header test.
bool ReadPoints(const std::string& name, geo::tEarthShape& points, std::size_t& count, std::string& datum,
                const geo::StepProgress& progress) {
  constexpr std::size_t kPointsPerReport = std::size_t{1} << 16;
  std::size_t lineNumber = 0;  // of the line last read
  try {
    platform::ReadingFile file(platform::PathFromUtf8(name));
    TrackTextReader text(file);
    const std::optional<std::string_view> firstLine = text.NextLineOfAtMost(kLongestFirstLine);
    lineNumber = 1;
    if (!firstLine || !PassesHeaderTest(WithoutByteOrderMark(*firstLine))) return false;
    datum = text.NextLine();
    for (lineNumber = 2; lineNumber < kHeaderLines; ++lineNumber) text.NextLine();
    // Empty lines after the last point are a common hand edit; among points, an error.
    std::size_t read = 0, firstBlankLine = 0;
    while (!text.AtEnd()) {
      const std::string_view line = text.NextLine();
      ++lineNumber;
      if (IsBlankLine(line)) {
        if (firstBlankLine == 0) firstBlankLine = lineNumber;
        continue;
      }
      if (firstBlankLine != 0) throw errors::ConversionError("", PlaceText(name, firstBlankLine, "latitude"));
      if (read >= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw errors::Error("The track has more points than Brellum can hold");
      StorePoint(points, read, ParsePointLine(line, name, lineNumber));
      ++read;
      if (progress && read % kPointsPerReport == 0) progress(read, 0);
    }
    count = read;
    return true;
  } catch (const errors::InOutError& error) {
    throw error.At(PlaceText(name, lineNumber));
  }
}

// The lines of a closed-polygon track file of the rings, each ring after the first
// starting with code 1, replacing `name` once complete.
std::size_t WriteRings(const std::string& name, const std::vector<std::span<const geo::tGeoPoint>>& rings,
                       std::string_view datum, const platform::RegionalSettings& regional, const platform::Clock& clock,
                       const geo::StepProgress& progress) {
  std::size_t pointCount = 0;
  for (const auto& ring : rings) pointCount += ring.size();
  try {
    platform::ReplacingFile file(platform::PathFromUtf8(name));
    BlockWriter writer(file);
    std::string& out = writer.Text();
    AppendHeader(out, datum, pointCount, clock.Now(), regional);
    // Every line bears the clock's moment of its writing; the texts of that moment are
    // made again only when the clock has moved on.
    platform::LocalDateTime endingMoment = clock.Now();
    std::string ending = PointLineEnding(endingMoment, regional);
    std::size_t written = 0;
    for (std::size_t r = 0; r < rings.size(); ++r) {
      for (std::size_t i = 0; i < rings[r].size(); ++i) {
        if (const platform::LocalDateTime now = clock.Now(); now != endingMoment) {
          endingMoment = now;
          ending = PointLineEnding(now, regional);
        }
        const geo::tGeoPoint& p = rings[r][i];
        AppendFixed(out, p.Lat, 6, 11);
        out += ',';
        AppendFixed(out, p.Lon, 6, 11);
        out += (i == 0 && r > 0) ? ",1" : ",0";
        out += ending;
        ++written;
        if (writer.FlushWhenFull() && progress) progress(written, pointCount);
      }
    }
    writer.Flush();
    if (progress) progress(written, pointCount);
    file.Commit();
  } catch (const errors::InOutError& error) {
    throw error.At(PlaceText(name, 0));
  }
  return pointCount;
}

// The point's latitude and longitude in millionths of a degree, as the file holds them.
struct FilePosition {
  long double lat, lon;
};
FilePosition InFile(const geo::tGeoPoint& p) {
  const geo::GridPosition at = geo::AtSixDecimals(p);
  return {static_cast<long double>(at.lat), static_cast<long double>(at.lon)};
}

bool HasAreaInFile(std::span<const geo::tGeoPoint> ring) {
  if (ring.size() < 3) return false;
  constexpr long double kWholeTurn = 360e6L;
  const FilePosition origin = InFile(ring.front());
  FilePosition last = origin, previous{0, 0};
  long double twiceArea = 0;
  for (const geo::tGeoPoint& point : ring.subspan(1)) {
    const FilePosition p = InFile(point);
    const FilePosition here{p.lat - origin.lat, previous.lon + std::remainder(p.lon - last.lon, kWholeTurn)};
    twiceArea += previous.lon * here.lat - here.lon * previous.lat;
    previous = here;
    last = p;
  }
  const bool roundAPole = previous.lon + std::remainder(origin.lon - last.lon, kWholeTurn) != 0;
  return roundAPole || twiceArea != 0;
}

}  // namespace

bool IsTrackFileHead(std::string_view head) { return PassesHeaderTest(FirstLineOf(head)); }

std::optional<geo::Track> ReadTrack(const std::string& name, const geo::StepProgress& progress) {
  geo::Track track;
  track.Points.reserve(std::size_t{1} << 12);
  std::size_t count = 0;
  if (!ReadPoints(name, track.Points, count, track.Datum, progress)) return std::nullopt;
  track.Source = name;
  return track;
}

bool ReadTrackFile(const std::string& name, geo::tEarthShape& trackPoints, std::int32_t& lastPointIndex,
                   std::string& datum) {
  std::size_t count = 0;
  if (!ReadPoints(name, trackPoints, count, datum, {})) return false;
  lastPointIndex = static_cast<std::int32_t>(count) - 1;
  return true;
}

std::size_t WriteCorridor(const std::string& name, const geo::Corridor& corridor, std::string_view datum,
                          const platform::RegionalSettings& regional, const platform::Clock& clock,
                          const geo::StepProgress& progress) {
  // Parts with holes become one ring each here; the others are written as they are.
  std::vector<geo::GeoRing> joined;
  joined.reserve(corridor.Parts.size());
  std::vector<std::span<const geo::tGeoPoint>> rings;
  for (const geo::CorridorPart& part : corridor.Parts) {
    if (part.Holes.empty()) {
      rings.emplace_back(part.Outer);
    } else {
      joined.push_back(geo::JoinedRing(part));
      rings.emplace_back(joined.back());
    }
  }
  // A width of 0 asks for the track itself as the outline; any other width for an area.
  if (corridor.Choices.Width != 0 && !std::all_of(rings.begin(), rings.end(), HasAreaInFile))
    throw geo::CorridorWidthError(
        "The corridor has no area at the six decimals of a track file, which place points to about 0.1 m: "
        "choose a wider corridor");
  return WriteRings(name, rings, datum, regional, clock, progress);
}

void WriteCorridorFile(const std::string& name, const geo::tEarthShape& outline,
                       const platform::RegionalSettings& regional, const platform::Clock& clock,
                       std::string_view datum) {
  const std::span<const geo::tGeoPoint> points =
      std::span<const geo::tGeoPoint>(outline).first(geo::OutlineLength(outline));
  std::vector<std::span<const geo::tGeoPoint>> rings = geo::SegmentsOf(points);
  // A first point of Code 1 keeps its code too: an empty ring goes before it.
  if (!points.empty() && geo::StartsSegment(points.front()))
    rings.insert(rings.begin(), std::span<const geo::tGeoPoint>{});
  WriteRings(name, rings, datum, regional, clock, {});
}

}  // namespace brellum::trackfile
