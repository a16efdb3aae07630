/*
 * Writes a corridor and its track as one KML document with shared styles. The public functions
 * work out the area polygons first and then run WriteKml into a string or a file. WriteKml hands
 * each set of parts to WritePlacemark, which calls the writer for that geometry, and all the
 * geometries end in WriteCoordinates.
 */
#include "picture/kml_file.h"

#include <optional>
#include <vector>

#include "picture/corridor_drawing.h"
#include "picture/map_positions.h"
#include "picture/text_output.h"
#include "picture/xml_text.h"

namespace brellum::picture {
namespace {

// KML writes colours as aabbggrr.
constexpr const char* kStyles =
    "<Style id=\"corridor\">\n"
    "<LineStyle><color>ff0000ff</color><width>2</width></LineStyle>\n"
    "<PolyStyle><color>400000ff</color></PolyStyle>\n"
    "</Style>\n"
    "<Style id=\"track\">\n"
    "<LineStyle><color>ff202020</color><width>2</width></LineStyle>\n"
    "</Style>\n";

// KML wants longitude before latitude, a comma within a position and white space only between
// positions, so no space may follow the comma.
void WriteCoordinates(TextOutput& out, const MapLine& line) {
  out << "<coordinates>";
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (i > 0) out << ' ';
    out.AppendDecimals(line[i].lon, 6);
    out << ',';
    out.AppendDecimals(line[i].lat, 6);
  }
  out << "</coordinates>";
}

void WriteBoundary(TextOutput& out, const char* side, const MapLine& ring) {
  out << '<' << side << "><LinearRing>";
  WriteCoordinates(out, ring);
  out << "</LinearRing></" << side << ">\n";
}

// Needs at least one ring: the first is the outer boundary and every later one a hole. Three rings
// give one outerBoundaryIs and two innerBoundaryIs.
void WritePolygon(TextOutput& out, const MapPolygon& rings) {
  out << "<Polygon><tessellate>1</tessellate>\n";
  WriteBoundary(out, "outerBoundaryIs", rings.front());
  for (std::size_t i = 1; i < rings.size(); ++i) WriteBoundary(out, "innerBoundaryIs", rings[i]);
  out << "</Polygon>\n";
}

void WriteLineString(TextOutput& out, const MapLine& line) {
  out << "<LineString><tessellate>1</tessellate>";
  WriteCoordinates(out, line);
  out << "</LineString>\n";
}

// A placemark of a geometry for each of `parts`, several of them one MultiGeometry.
template <typename Part>
void WritePlacemark(TextOutput& out, const std::string& name, const char* style, const std::vector<Part>& parts,
                    void (*writePart)(TextOutput&, const Part&)) {
  // The style must be one of the ids in kStyles, as it is written unescaped as a reference within
  // the document.
  out << "<Placemark>\n<name>" << EscapedXml(name) << "</name>\n<styleUrl>#" << style << "</styleUrl>\n";
  // A single part stands directly in the placemark. With no parts the placemark is still written,
  // with its name and style but no geometry.
  if (parts.size() > 1) out << "<MultiGeometry>\n";
  for (const Part& part : parts) writePart(out, part);
  if (parts.size() > 1) out << "</MultiGeometry>\n";
  out << "</Placemark>\n";
}

// `areaPolygons` are those of the area the corridor covers, or none for no corridor
// placemark. The lines are cut one placemark at a time, so that only one placemark's
// positions are held at once.
void WriteKml(TextOutput& out, const geo::Track& track, const geo::Corridor& corridor,
              const std::optional<std::vector<MapPolygon>>& areaPolygons) {
  const std::string title = CorridorTitle(track, corridor);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n<Document>\n<name>"
      << EscapedXml(title) << "</name>\n"
      << kStyles;
  // No value leaves the placemark out, whereas an empty list still writes one without geometry.
  if (areaPolygons) WritePlacemark(out, title, "corridor", *areaPolygons, &WritePolygon);
  if (!corridor.Choices.Merged)
    WritePlacemark(out, title + " outline", "corridor", RingLines(corridor), &WriteLineString);
  WritePlacemark(out, SourceFileName(track), "track", CutTrackLines(track), &WriteLineString);
  out << "</Document>\n</kml>\n";
}

}  // namespace

std::string CorridorKmlText(const geo::Track& track, const geo::Corridor& corridor, const geo::Corridor* coveredArea) {
  const auto polygons = CoveredAreaPolygons(corridor, coveredArea);
  return TextOf([&](TextOutput& out) { WriteKml(out, track, corridor, polygons); });
}

void WriteCorridorKml(const std::string& name, const geo::Track& track, const geo::Corridor& corridor,
                      const geo::Corridor* coveredArea) {
  // Worked out before WriteTextFile is called, so a failure here comes before any writing starts.
  // The lambda holds the polygons by reference, and they outlive the call.
  const auto polygons = CoveredAreaPolygons(corridor, coveredArea);
  WriteTextFile(name, [&](TextOutput& out) { WriteKml(out, track, corridor, polygons); });
}

}  // namespace brellum::picture
