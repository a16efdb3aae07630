#include "trackfile/track_file.h"

#include <limits>
#include <string_view>

#include "errors/errors.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "trackfile/fixed_text.h"
#include "trackfile/float_text.h"
#include "trackfile/track_text.h"
#include "trackfile/write_stamp.h"

namespace brellum {
namespace {

// Only line 1 is looked at: its first 18 characters, trimmed of control characters
// and blanks, must read "OziExplorer Track".
bool PassesHeaderTest(std::string_view firstLine) {
  return TrimControlChars(firstLine.substr(0, 18)) == "OziExplorer Track";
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
// are not looked at.
tGeoPoint ParsePointLine(std::string_view line) {
  std::string_view rest = line;
  const std::string_view latitude = TakeField(rest);
  const std::string_view longitude = TakeField(rest);
  const std::string_view code = rest.substr(0, 1);
  tGeoPoint point;
  point.Lat = TextToFloat(latitude);
  point.Lon = TextToFloat(longitude);
  point.Code = static_cast<double>(TextToFloat(code));
  return point;
}

void StorePoint(tEarthShape& points, std::size_t index, const tGeoPoint& point) {
  if (index < points.size())
    points[index] = point;
  else
    points.push_back(point);
}

// Collects the text and hands it to the file in large blocks.
class BlockWriter {
 public:
  explicit BlockWriter(ReplacingFile& file) : file_(file) { buffer_.reserve(kBlockSize + kBlockSize / 8); }
  std::string& Text() { return buffer_; }
  void FlushWhenFull() {
    if (buffer_.size() >= kBlockSize) Flush();
  }
  void Flush() {
    file_.Write(buffer_);
    buffer_.clear();
  }

 private:
  static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
  ReplacingFile& file_;
  std::string buffer_;
};

void AppendHeader(std::string& out, std::string_view datum, std::size_t pointCount, const LocalDateTime& at,
                  const RegionalSettings& regional) {
  out += "OziExplorer Track Point File Version 2.1\r\n";
  out += datum;
  out += "\r\n"
         "Altitude is in Feet\r\n"
         "reserved 3\r\n"
         "0,4,255,";
  out += HeaderDateTimeText(at, regional);
  out += "Corridor ,0,10,3,255\r\n";
  out += std::to_string(pointCount);
  out += "\r\n";
}

}  // namespace

bool ReadTrackFile(const std::string& name, tEarthShape& trackPoints, std::int32_t& lastPointIndex,
                   std::string& datum) {
  ReadingFile file(PathFromUtf8(name));
  TrackTextReader text(file);
  if (!PassesHeaderTest(text.NextLine())) return false;
  datum = text.NextLine();
  for (int line = 3; line <= kHeaderLines; ++line) text.NextLine();
  std::size_t count = 0;
  while (!text.AtEnd()) {
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
      throw Error("The track has more points than Brellum can hold");
    StorePoint(trackPoints, count, ParsePointLine(text.NextLine()));
    ++count;
  }
  lastPointIndex = static_cast<std::int32_t>(count) - 1;
  return true;
}

bool ReadTrackFile(const std::string& name, tEarthShape& trackPoints, std::int32_t& lastPointIndex) {
  std::string datum;
  return ReadTrackFile(name, trackPoints, lastPointIndex, datum);
}

void WriteCorridorFile(const std::string& name, const tEarthShape& outline, const RegionalSettings& regional,
                       const Clock& clock, std::string_view datum) {
  const std::size_t pointCount = OutlineLength(outline);
  ReplacingFile file(PathFromUtf8(name));
  BlockWriter writer(file);
  std::string& out = writer.Text();
  AppendHeader(out, datum, pointCount, clock.Now(), regional);
  // Every line bears the clock's moment of its writing; the texts of that moment are
  // made again only when the clock has moved on.
  LocalDateTime endingMoment = clock.Now();
  std::string ending = PointLineEnding(endingMoment, regional);
  for (std::size_t i = 0; i < pointCount; ++i) {
    if (const LocalDateTime now = clock.Now(); now != endingMoment) {
      endingMoment = now;
      ending = PointLineEnding(now, regional);
    }
    AppendFixed(out, outline[i].Lat, 6, 11);
    out += ',';
    AppendFixed(out, outline[i].Lon, 6, 11);
    out += ending;
    writer.FlushWhenFull();
  }
  writer.Flush();
  file.Commit();
}

}  // namespace brellum
