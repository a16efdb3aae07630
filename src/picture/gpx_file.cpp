/*
 * Writes a corridor and its track as one GPX document of two tracks. Both public functions run the
 * same WriteGpx, one into a string and the other into a file, so their content is the same. Each
 * ring or segment passes through WriteSegment, which folds its longitudes before writing them.
 */
#include "picture/gpx_file.h"

#include <vector>

#include "picture/corridor_drawing.h"
#include "picture/map_positions.h"
#include "picture/text_output.h"
#include "picture/xml_text.h"

namespace brellum::picture {
namespace {

// Takes the line by value because the folding changes it in place; callers move theirs in, which
// saves a copy.
void WriteSegment(TextOutput& out, MapLine line) {
  WrapLongitudes(line);
  out << "<trkseg>\n";
  for (const MapPosition& p : line) {
    out << "<trkpt lat=\"";
    out.AppendDecimals(p.lat, 6);
    out << "\" lon=\"";
    out.AppendDecimals(p.lon, 6);
    out << "\"/>\n";
  }
  out << "</trkseg>\n";
}

// A track named `name` whose segments `writeSegments` writes.
template <typename WriteSegments>
void WriteTrack(TextOutput& out, const std::string& name, const WriteSegments& writeSegments) {
  // File names may hold characters such as & or <, which would break the XML if left unescaped.
  out << "<trk>\n<name>" << EscapedXml(name) << "</name>\n";
  writeSegments();
  out << "</trk>\n";
}

// The corridor's rings are taken a part at a time, so that only one part's positions
// are held at once besides the track's.
void WriteGpx(TextOutput& out, const geo::Track& track, const geo::Corridor& corridor) {
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<gpx version=\"1.1\" creator=\"Brellum\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
  WriteTrack(out, CorridorTitle(track, corridor), [&] {
    for (const geo::CorridorPart& part : corridor.Parts)
      for (MapLine& ring : PartRings(part)) WriteSegment(out, std::move(ring));
  });
  WriteTrack(out, SourceFileName(track), [&] {
    // The reference is not const so that each segment can be moved from; the list is not used
    // again afterwards.
    for (MapLine& segment : TrackLines(track)) WriteSegment(out, std::move(segment));
  });
  out << "</gpx>\n";
}

}  // namespace

std::string CorridorGpxText(const geo::Track& track, const geo::Corridor& corridor) {
  return TextOf([&](TextOutput& out) { WriteGpx(out, track, corridor); });
}

void WriteCorridorGpx(const std::string& name, const geo::Track& track, const geo::Corridor& corridor) {
  WriteTextFile(name, [&](TextOutput& out) { WriteGpx(out, track, corridor); });
}

}  // namespace brellum::picture
