// The readers of every input format, on files written by other programs (GPSBabel,
// GDAL's ogr2ogr, Python's XML writer; tests/data/formats/README.md says how each was
// made) from cuts of our real tracks, held against the same track read from its .plt.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "errors/errors.h"
#include "geo/corridor_outline.h"
#include "geo/merged_corridor.h"
#include "support/temp_folder.h"
#include "trackfile/track_file.h"
#include "trackfile/track_formats.h"

namespace brellum {
namespace {

using testing::TempFolder;
using testing::WriteBytes;

// Joined by the compiler from adjacent literals, so BRELLUM_TEST_DATA must expand to a string
// literal. The closing slash lets the tests append a bare file name.
const std::string kFormats = BRELLUM_TEST_DATA "/formats/";

// Turns the empty optional for an unknown format into an exception that names the file, so a test
// stops there instead of reading through an empty value. Errors that the reader itself raises pass
// through unchanged.
trackfile::FileTracks Read(const std::string& file) {
  std::optional<trackfile::FileTracks> tracks = trackfile::ReadFileTracks(file);
  if (!tracks) throw std::runtime_error("not recognised: " + file);
  return std::move(*tracks);
}

// Keeps the file's order and gives an empty string for a path without a name, so comparing the
// result with an expected list also checks the number of paths.
std::vector<std::string> NamesOf(const trackfile::FileTracks& file) {
  std::vector<std::string> names;
  for (const trackfile::PathOfFile& path : file.Paths) names.push_back(path.Name);
  return names;
}

// Where each path begins in the .plt cuts: the points of Code 1.
std::vector<std::size_t> SegmentStarts(const geo::Track& track) {
  // These are indices into Points, the same measure as PathOfFile::First, so the two can be
  // compared directly.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < track.Points.size(); ++i)
    if (geo::StartsSegment(track.Points[i])) starts.push_back(i);
  return starts;
}

// One row pairs a file with the .plt that serves as its reference. The names list has one entry
// per expected path: {"track-1", "", "", ""} means four paths, of which the last three have no
// name.
struct FormatCase {
  std::string file;  // in tests/data/formats/
  std::string plt;   // the cut it was made from
  std::vector<std::string> names;
  std::string datum;
};

// Each file holds the .plt cut's tracks as paths, in its order; every track and
// route starts a segment where the .plt starts one.
const FormatCase kFormatCases[] = {
    {"bike-nyc-300.gpx", "bike-nyc-300.plt", {"2013-04-30T19:23:57.000Z"}, "WGS 84"},
    {"bike-nyc-300-ogr.gpx", "bike-nyc-300.plt", {"2013-04-30T19:23:57.000Z"}, "WGS 84"},
    {"bike-nyc-300-ogr.kml", "bike-nyc-300.plt", {"2013-04-30T19:23:57.000Z"}, "WGS 84"},
    {"bike-nyc-300-prefixed.gpx", "bike-nyc-300.plt", {"V\u00e9zelay / Cuncy-l\u00e8s-Varzy"}, "WGS 84"},
    {"bike-nyc-300-latin1.gpx", "bike-nyc-300.plt", {"V\u00e9zelay / Cuncy-l\u00e8s-Varzy"}, "WGS 84"},
    {"bike-nyc-300-utf16.gpx", "bike-nyc-300.plt", {"V\u00e9zelay / Cuncy-l\u00e8s-Varzy"}, "WGS 84"},
    {"bike-nyc-300.plt", "bike-nyc-300.plt", {""}, "WGS 84"},
    {"mtk-multi-cut.gpx", "mtk-multi-cut.plt", {"track-1", "", "", ""}, "WGS 84"},
    {"mtk-multi-routes.gpx", "mtk-multi-cut.plt", {"track-1", "", "", ""}, "WGS 84"},
    {"mtk-multi-routes.rte", "mtk-multi-cut.plt", {"track-1", "", "", ""}, "WGS 84"},
    {"mtk-multi-cut.kml", "mtk-multi-cut.plt", {"Path", "Path", "Path", "Path"}, "WGS 84"},
    {"mtk-multi-cut-gxtrack.kml", "mtk-multi-cut.plt", {"track-1", "", "", ""}, "WGS 84"},
};

// Coordinates must be equal to the last bit, not merely near, because both files should carry the
// same decimal numbers. Segment starts are checked twice, in the points' codes and in the list of
// paths, since the two are separate records of the same division and must agree.
TEST(TrackFormats, each_format_gives_the_points_and_paths_of_the_track_it_was_made_from) {
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.file);
    const trackfile::FileTracks file = Read(kFormats + c.file);
    const std::optional<geo::Track> plt = trackfile::ReadTrack(kFormats + c.plt);
    ASSERT_TRUE(plt);
    EXPECT_EQ(NamesOf(file), c.names);
    EXPECT_EQ(file.Track.Datum, c.datum);
    EXPECT_EQ(file.Track.Source, kFormats + c.file);
    // Stops the test on a different length, because the loop below indexes both point lists with
    // the same counter.
    ASSERT_EQ(file.Track.Points.size(), plt->Points.size());
    for (std::size_t i = 0; i < plt->Points.size(); ++i) {
      EXPECT_EQ(file.Track.Points[i].Lat, plt->Points[i].Lat) << "point " << i;
      EXPECT_EQ(file.Track.Points[i].Lon, plt->Points[i].Lon) << "point " << i;
    }
    EXPECT_EQ(SegmentStarts(file.Track), SegmentStarts(*plt));
    std::vector<std::size_t> firsts;
    for (const trackfile::PathOfFile& path : file.Paths) firsts.push_back(path.First);
    EXPECT_EQ(firsts, SegmentStarts(*plt));
  }
}

// Strict on order as well as content: parts are compared by position, so the same parts listed in
// another order count as different.
bool SameRings(const geo::Corridor& a, const geo::Corridor& b) {
  if (a.Parts.size() != b.Parts.size()) return false;
  for (std::size_t i = 0; i < a.Parts.size(); ++i)
    if (a.Parts[i].Outer != b.Parts[i].Outer || a.Parts[i].Holes != b.Parts[i].Holes) return false;
  return true;
}

// Runs each pair of files through both builders, with the same choice for the file and its .plt,
// so a difference can come only from what was read. BuildOutline receives just the points, while
// BuildMergedCorridor receives the whole track.
TEST(TrackFormats, the_corridor_of_each_file_equals_that_of_its_plt_point_for_point) {
  const geo::CorridorChoices choices[] = {{60, geo::EndShape::Round, false, false},
                                          {60, geo::EndShape::Flat, true, true}};
  for (const FormatCase& c : kFormatCases) {
    SCOPED_TRACE(c.file);
    const geo::Track track = Read(kFormats + c.file).Track;
    const geo::Track plt = *trackfile::ReadTrack(kFormats + c.plt);
    for (const geo::CorridorChoices& choice : choices) {
      SCOPED_TRACE(choice.Merged ? "merged" : "outline");
      const geo::Corridor read =
          choice.Merged ? geo::BuildMergedCorridor(track, choice) : geo::BuildOutline(track.Points, choice);
      const geo::Corridor expected =
          choice.Merged ? geo::BuildMergedCorridor(plt, choice) : geo::BuildOutline(plt.Points, choice);
      // Two empty corridors would compare as equal, so this makes sure that there is something to
      // compare.
      EXPECT_GT(read.PointCount(), 0u);
      EXPECT_TRUE(SameRings(read, expected));
    }
  }
}

// Numbers count from 1, so selection "3" means Paths[2]. The last three paths of this file have no
// name and can be told apart by number alone.
TEST(TrackFormats, a_file_of_several_tracks_gives_each_by_number_or_name) {
  const trackfile::FileTracks file = Read(kFormats + "mtk-multi-cut.gpx");
  struct Case {
    std::string selection;
    std::size_t path;
  };
  for (const Case& c : {Case{"1", 0}, Case{"3", 2}, Case{"4", 3}, Case{"track-1", 0}}) {
    SCOPED_TRACE(c.selection);
    const geo::Track one = trackfile::SelectedTrack(file, c.selection);
    const trackfile::PathOfFile& path = file.Paths[c.path];
    // The count is checked first, then the two ends: a path covers the points First to First +
    // Count - 1 of the file's whole track.
    ASSERT_EQ(one.Points.size(), path.Count);
    EXPECT_EQ(one.Points.front(), file.Track.Points[path.First]);
    EXPECT_EQ(one.Points.back(), file.Track.Points[path.First + path.Count - 1]);
    EXPECT_EQ(one.Datum, file.Track.Datum);
    EXPECT_EQ(one.Source, file.Track.Source);
  }
  // Paths that share a name are taken together.
  const trackfile::FileTracks kml = Read(kFormats + "mtk-multi-cut.kml");
  // The four paths of this file are all called "Path", so the selection must return as many points
  // as the whole file holds.
  EXPECT_EQ(trackfile::SelectedTrack(kml, "Path").Points.size(), kml.Track.Points.size());
  // The file has four paths, so 5 and 0 lie just outside the range. The empty selection must fail
  // too, rather than match the paths whose name is empty.
  for (const char* none : {"5", "0", "track-9", ""}) {
    SCOPED_TRACE(none);
    // ADD_FAILURE is reached only when the selection returns without throwing. The expected
    // message lists what could have been chosen, giving the name beside the number where there is
    // one: 1 'track-1', 2, 3, 4.
    try {
      trackfile::SelectedTrack(file, none);
      ADD_FAILURE() << "selected";
    } catch (const errors::Error& error) {
      EXPECT_EQ(std::string(error.what()), "'" + kFormats + "mtk-multi-cut.gpx' holds no track or route '" + none +
                                               "'; it holds 1 'track-1', 2, 3, 4");
    }
  }
}

// Feeds bytes made up in the test to the reader through a real file. GoogleTest builds a new
// fixture for each test, so each gets its own folder, which goes away with the fixture. Within a
// test every text goes to the same in.gpx and replaces the one before; KML and route texts use
// that name too, so these tests require the format to be found from the content and not from the
// extension.
class TrackFormatsBadInput : public ::testing::Test {
 protected:
  std::string Write(const std::string& bytes) {
    const std::string name = (folder_.Path() / "in.gpx").string();
    WriteBytes(name, bytes);
    return name;
  }
  // The message of the error that reading `bytes` raises; "" when it reads.
  std::string Message(const std::string& bytes) {
    // An unrecognised file also gives "", because ReadFileTracks then returns an empty optional
    // without throwing. An exception of another type is not caught here and fails the test.
    try {
      trackfile::ReadFileTracks(Write(bytes));
    } catch (const errors::Error& error) {
      return error.what();
    }
    return "";
  }
  TempFolder folder_;
};

const std::string kGpxOpen =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<gpx version=\"1.1\" creator=\"test\" xmlns=\"http://www.topografix.com/GPX/1/1\">\n";
const std::string kRteHead = "OziExplorer Route File Version 1.1\r\nWGS 84\r\nReserved 1\r\nReserved 2\r\n";
const std::string kKmlOpen = "<?xml version=\"1.0\"?>\n<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Document>\n";

// Each refusal names the file and, where the reader knows it, the line and column.
TEST_F(TrackFormatsBadInput, each_refusal_says_what_and_where) {
  struct Case {
    std::string what, bytes, message;  // message after "'<file>'"
  };
  const std::string bomb =
      "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n <!ENTITY a \"aaaaaaaaaa\">\n"
      " <!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n <!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
      " <!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n <!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
      " <!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n <!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
      " <!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">\n <!ENTITY i \"&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">\n]>\n"
      "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\"><trk><name>&i;</name></trk></gpx>\n";
  const Case cases[] = {
      {"mismatched tag", kGpxOpen + "<trk><trkseg>\n  <trkpt lat=\"1\" lon=\"2\"></trkseg></trk></gpx>\n",
       ", line 4, column 28: XML error: mismatched tag"},
      {"cut short", kGpxOpen + "<trk><trkseg>\n  <trkpt lat=\"1\" lon=\"2\"/>\n",
       ", line 5, column 1: XML error: no element found"},
      {"broken before the root", "<?xml version=\"1.0\"?>\n<gpx <trk>",
       ", line 2, column 6: XML error: not well-formed (invalid token)"},
      {"unbound prefix", "<?xml version=\"1.0\"?>\n<g:gpx><g:trk/></g:gpx>",
       ", line 2, column 1: XML error: unbound prefix"},
      {"no track or route", kGpxOpen + "<wpt lat=\"1\" lon=\"2\"/></gpx>\n", " holds no track or route"},
      {"an empty track", kGpxOpen + "<trk><name>empty</name><trkseg/></trk></gpx>\n", " holds no track or route"},
      {"latitude off the earth", kGpxOpen + "<rte>\n<rtept lat=\"91\" lon=\"2\"/></rte></gpx>\n",
       ", line 4, column 1, latitude: '91' is outside -90 to 90 degrees"},
      {"longitude off the earth", kGpxOpen + "<trk><trkseg>\n<trkpt lat=\"1\" lon=\"-180.5\"/></trkseg></trk></gpx>",
       ", line 4, column 1, longitude: '-180.5' is outside -180 to 180 degrees"},
      {"latitude missing", kGpxOpen + "<trk><trkseg>\n<trkpt lon=\"2\"/></trkseg></trk></gpx>",
       ", line 4, column 1, latitude: '' is not a valid floating point value"},
      {"latitude with a decimal comma", kGpxOpen + "<trk><trkseg>\n<trkpt lat=\"1,5\" lon=\"2\"/></trkseg></trk></gpx>",
       ", line 4, column 1, latitude: '1,5' is not a valid floating point value"},
      {"unknown encoding", "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>\n<gpx/>",
       ", line 1, column 31: XML error: unknown encoding"},
      {"entity bomb", bomb,
       ", line 3, column 13: XML error: the document declares entities of its own, which no track "
       "file needs"},
      {"KML with points only",
       kKmlOpen + "<Placemark><name>p</name><Point><coordinates>2,1</coordinates></Point>"
                  "</Placemark></Document></kml>",
       " holds no LineString or gx:Track"},
      {"KML coordinates swapped",
       kKmlOpen + "<Placemark><LineString><coordinates>\n 7,47 7.1,47.1\n 47.2,95.0 </coordinates></LineString>"
                  "</Placemark></Document></kml>",
       ", line 5, column 1, latitude: '95.0' is outside -90 to 90 degrees"},
      {"KML tuple without latitude",
       kKmlOpen +
           "<Placemark><LineString><coordinates>7,47 7.1</coordinates></LineString></Placemark></Document></kml>",
       ", line 3, column 45, latitude: '' is not a valid floating point value"},
      {"KML coordinates that run on",
       kKmlOpen + "<Placemark><LineString><coordinates>7," + std::string(5000, '1') +
           "</coordinates></LineString></Placemark></Document></kml>",
       std::string(", line 3, column 37, coordinates: '")
           .append(40, '1')
           .append("\u2026' is not a valid floating point value")},
      {"route line broken", kRteHead + "R,1,a route,,\r\nW,1,1,1,P1,47.0,7.0,0,0\r\nW,1,2,2,P2,47.1\r\n",
       ", line 7, longitude: '' is not a valid floating point value"},
      {"route line of no kind", kRteHead + "R,1,a route,,\r\nW,1,1,1,P1,47.0,7.0,0,0\r\nX,1\r\n",
       ", line 7: neither a route (R) nor a point of one (W) after its route"},
      {"route point before a route", kRteHead + "W,1,1,1,P1,47.0,7.0,0,0\r\n",
       ", line 5: neither a route (R) nor a point of one (W) after its route"},
      {"route without points", kRteHead + "R,1,a route,,\r\n", " holds no route point"},
      {"route point off the earth", kRteHead + "R,1,a route,,\r\nW,1,1,1,P1,147.0,7.0,0,0\r\n",
       ", line 6, latitude: '147.0' is outside -90 to 90 degrees"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written here to learn the file's name for the expected message; Message then writes the same
    // bytes to the same place again.
    const std::string file = Write(c.bytes);
    EXPECT_EQ(Message(c.bytes), "'" + file + "'" + c.message);
  }
}

// An unknown format is not an error to the reader: it returns an empty optional and must not
// throw. Two samples come close to a known format: the HTML is well-formed XML with a foreign root
// element, and the waypoint header shares its first word with the route header, so neither XML
// syntax nor that word is enough.
TEST_F(TrackFormatsBadInput, files_of_no_format_are_not_recognised) {
  for (const std::string& bytes :
       {std::string("Hello\r\n"), std::string(""), std::string("<html><body/></html>"),
        std::string("OziExplorer Waypoint File Version 1.1\r\n"), std::string("\x89PNG\r\n\x1a\n", 8)}) {
    SCOPED_TRACE(bytes);
    EXPECT_FALSE(trackfile::ReadFileTracks(Write(bytes)));
  }
}

// Names and texts in ISO-8859-1 and UTF-16 reach the track in UTF-8; a UTF-8 byte-order
// mark and the route file's version 1.0 read as well.
TEST_F(TrackFormatsBadInput, declared_encodings_and_marks_read) {
  struct Case {
    std::string what, bytes, name;
  };
  // The literal is split after \xE9 because a hex escape takes in every hex digit that follows,
  // and the next letter, e, is one.
  const std::string latin1 =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
      "<gpx><rte><name>Vall\xE9"
      "e</name><rtept lat=\"1\" lon=\"2\"/></rte></gpx>";
  // The route file case also uses bare line feeds instead of CR LF, and pads its name with spaces
  // that must not reach the track: the field "R0" followed by blanks reads as "R0".
  const Case cases[] = {
      {"Latin-1 without a namespace", latin1, "Vall\u00e9e"},
      {"UTF-8 with its mark",
       "\xEF\xBB\xBF" + kGpxOpen + "<rte><name>\u00c5</name><rtept lat=\"1\" lon=\"2\"/></rte></gpx>", "\u00c5"},
      {"route file 1.0 with its mark",
       "\xEF\xBB\xBFOziExplorer Route File Version 1.0\nWGS 84\nReserved 1\nReserved 2\n"
       "R, 0,R0                  ,,255\nW,0,1,12,012,-27.326549,153.017926,36275.71,0\n",
       "R0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<trackfile::FileTracks> file = trackfile::ReadFileTracks(Write(c.bytes));
    ASSERT_TRUE(file);
    // Guards the access to Paths[0] on the next line.
    ASSERT_EQ(file->Paths.size(), 1u);
    EXPECT_EQ(file->Paths[0].Name, c.name);
  }
}

// A name without end is kept to its first 1 KiB, whole characters only.
TEST_F(TrackFormatsBadInput, endless_names_are_cut_between_characters) {
  // The single-byte x in front makes the limit fall inside a character. Of 1024 bytes it takes one
  // and leaves 1023, which is 511 two-byte characters and one odd byte. The half character is
  // dropped, so 1 + 1022 = 1023 bytes remain; without the x, 512 characters would fit exactly and
  // the test would not show the cut.
  std::string name;
  for (int i = 0; i < 3000; ++i) name += "\u00e9";  // two bytes each
  const std::optional<trackfile::FileTracks> file = trackfile::ReadFileTracks(
      Write(kGpxOpen + "<rte><name>x" + name + "</name><rtept lat=\"1\" lon=\"2\"/></rte></gpx>"));
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Paths[0].Name, std::string("x").append(name, 0, 1022));
}

}  // namespace
}  // namespace brellum
