#include "picture/gpx_file.h"

#include <vector>

#include "picture/corridor_drawing.h"
#include "picture/map_positions.h"
#include "picture/number_text.h"
#include "picture/xml_text.h"
#include "platform/file_system.h"

namespace brellum::picture {
namespace {

void AppendSegment(std::string& gpx, MapLine line) {
  WrapLongitudes(line);
  gpx += "<trkseg>\n";
  for (const MapPosition& p : line) {
    gpx += "<trkpt lat=\"";
    AppendDecimals(gpx, p.lat, 6);
    gpx += "\" lon=\"";
    AppendDecimals(gpx, p.lon, 6);
    gpx += "\"/>\n";
  }
  gpx += "</trkseg>\n";
}

void AppendTrack(std::string& gpx, const std::string& name, const std::vector<MapLine>& segments) {
  gpx += "<trk>\n<name>" + EscapedXml(name) + "</name>\n";
  for (const MapLine& segment : segments) AppendSegment(gpx, segment);
  gpx += "</trk>\n";
}

std::vector<MapLine> CorridorRings(const geo::Corridor& corridor) {
  std::vector<MapLine> rings;
  for (const geo::CorridorPart& part : corridor.Parts)
    for (MapLine& ring : PartRings(part)) rings.push_back(std::move(ring));
  return rings;
}

}  // namespace

std::string CorridorGpxText(const geo::Track& track, const geo::Corridor& corridor) {
  std::string gpx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<gpx version=\"1.1\" creator=\"Brellum\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  AppendTrack(gpx, CorridorTitle(track, corridor), CorridorRings(corridor));
  AppendTrack(gpx, SourceFileName(track), TrackLines(track));
  gpx += "</gpx>\n";
  return gpx;
}

void WriteCorridorGpx(const std::string& name, const geo::Track& track, const geo::Corridor& corridor) {
  platform::ReplacingFile file(platform::PathFromUtf8(name));
  file.Write(CorridorGpxText(track, corridor));
  file.Commit();
}

}  // namespace brellum::picture
