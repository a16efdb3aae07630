// The picture files as other programs read them: the SVG picture parsed by libxml2 and
// rendered by rsvg-convert (its pixels read through ImageMagick), the GeoJSON file read
// by GDAL's ogrinfo, its polygons held valid by GEOS, the GPX and KML files checked
// against their schemas by xmllint and read by ogrinfo. Built natively only, where
// those programs are installed.
#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cmath>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geo/corridor_outline.h"
#include "geo/merged_corridor.h"
#include "picture/corridor_drawing.h"
#include "picture/geojson_file.h"
#include "picture/gpx_file.h"
#include "picture/kml_file.h"
#include "picture/svg_picture.h"
#include "support/flat_corridor.h"
#include "support/geos_validity.h"
#include "support/run_command.h"
#include "support/temp_folder.h"
#include "trackfile/track_file.h"

namespace brellum {
namespace {

using testing::GeosInvalidity;
using testing::RunCommand;

const std::string kTracks = BRELLUM_TEST_DATA "/tracks/";

// A track file of the test data and the outline of round-ended corridor around it.
struct TrackAndCorridor {
  geo::Track track;
  geo::Corridor corridor;
  const geo::GeoRing& Outline() const { return corridor.Parts.at(0).Outer; }
  // The merged corridor of the same choices: the area the outline covers.
  geo::Corridor Area() const {
    geo::CorridorChoices merged = corridor.Choices;
    merged.Merged = true;
    return geo::BuildMergedCorridor(track, merged);
  }
};

TrackAndCorridor RealCorridor(const std::string& file, double width) {
  std::optional<geo::Track> track = trackfile::ReadTrack(kTracks + file);
  EXPECT_TRUE(track.has_value());
  if (!track) return {};
  geo::Corridor corridor = geo::BuildOutline(track->Points, {width, geo::EndShape::Round, false, false});
  return {std::move(*track), std::move(corridor)};
}

// The document parsed by libxml2, which reports every error it finds.
class XmlDocument {
 public:
  explicit XmlDocument(const std::string& name) {
    xmlSetStructuredErrorFunc(&errors_, [](void* errors, xmlError* error) {
      static_cast<std::vector<std::string>*>(errors)->push_back(error->message);
    });
    doc_ = xmlReadFile(name.c_str(), nullptr, XML_PARSE_NONET);
    xmlSetStructuredErrorFunc(nullptr, nullptr);
  }
  ~XmlDocument() { xmlFreeDoc(doc_); }
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;

  bool WellFormed() const { return doc_ != nullptr && errors_.empty(); }
  const std::vector<std::string>& Errors() const { return errors_; }
  // The attribute of the element with this id, searched depth first.
  std::string Attribute(const std::string& id, const std::string& attribute) const {
    return Find(xmlDocGetRootElement(doc_), id, attribute);
  }
  std::string RootName() const { return reinterpret_cast<const char*>(xmlDocGetRootElement(doc_)->name); }

 private:
  static std::string Property(xmlNode* node, const std::string& name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name.c_str()));
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
  }
  static std::string Find(xmlNode* node, const std::string& id, const std::string& attribute) {
    for (; node != nullptr; node = node->next) {
      if (node->type != XML_ELEMENT_NODE) continue;
      if (Property(node, "id") == id) return Property(node, attribute);
      if (std::string found = Find(node->children, id, attribute); !found.empty()) return found;
    }
    return {};
  }

  xmlDocPtr doc_ = nullptr;
  std::vector<std::string> errors_;
};

// The points of SVG path data as the picture writes it: each subpath an absolute move
// (M) and then relative lines (l), "x,y" pairs apart by spaces, closed ones ending in Z.
std::vector<picture::ViewPoint> PathPoints(const std::string& d) {
  std::vector<picture::ViewPoint> points;
  const char* p = d.data();
  const char* end = p + d.size();
  bool relative = false;
  while (p < end) {
    if (*p == 'M' || *p == 'l') relative = *p == 'l';
    if (*p == 'M' || *p == 'l' || *p == 'Z' || *p == ' ') {
      ++p;
      continue;
    }
    picture::ViewPoint v;
    p = std::from_chars(p, end, v.x).ptr + 1;
    p = std::from_chars(p, end, v.y).ptr;
    if (relative) v = {points.back().x + v.x, points.back().y + v.y};
    points.push_back(v);
  }
  return points;
}

// Within the tenth of a view unit to which the picture rounds its path data.
bool AtPlaceOf(picture::ViewPoint written, picture::ViewPoint exact) {
  return std::fabs(written.x - exact.x) <= 0.0501 && std::fabs(written.y - exact.y) <= 0.0501;
}

// An image read from a binary PPM file.
struct Pixels {
  int width = 0, height = 0;
  std::string rgb;
  picture::Rgb At(int x, int y) const {
    const std::size_t i =
        3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x));
    return {static_cast<std::uint8_t>(rgb[i]), static_cast<std::uint8_t>(rgb[i + 1]),
            static_cast<std::uint8_t>(rgb[i + 2])};
  }
};

Pixels Rendered(const std::string& svg, const testing::TempFolder& folder) {
  const std::string png = (folder.Path() / "picture.png").string(), ppm = (folder.Path() / "picture.ppm").string();
  const auto [messages, rendered] = RunCommand("rsvg-convert -o '" + png + "' '" + svg + "' 2>&1");
  EXPECT_TRUE(rendered) << messages;
  EXPECT_EQ(messages, "");
  EXPECT_TRUE(RunCommand("convert '" + png + "' -background white -flatten -depth 8 '" + ppm + "'").second);
  const std::string bytes = testing::ReadBytes(ppm);
  Pixels pixels;
  int maxValue = 0;
  char magic[3] = {};
  int consumed = 0;
  std::sscanf(bytes.c_str(), "%2s %d %d %d%n", magic, &pixels.width, &pixels.height, &maxValue, &consumed);
  EXPECT_EQ(std::string(magic), "P6");
  pixels.rgb = bytes.substr(static_cast<std::size_t>(consumed) + 1);
  EXPECT_EQ(pixels.rgb.size(), 3u * static_cast<std::size_t>(pixels.width * pixels.height));
  return pixels;
}

bool IsRed(picture::Rgb c) { return c.r > 200 && c.g < 90 && c.b < 90; }
bool IsWhite(picture::Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
bool IsDark(picture::Rgb c) { return c.r < 110 && c.g < 110 && c.b < 110; }

TEST(SvgPicture, a_real_corridor_is_well_formed_renders_and_lies_on_its_outline) {
  testing::TempFolder folder;
  const TrackAndCorridor c = RealCorridor("bike-nyc.plt", 40);
  const geo::GeoRing& outline = c.Outline();
  const picture::CorridorDrawing drawing(c.track, &c.corridor);
  const std::string name = (folder.Path() / "corridor.svg").string();
  picture::WriteSvgPicture(name, drawing);

  const XmlDocument svg(name);
  ASSERT_TRUE(svg.WellFormed()) << (svg.Errors().empty() ? "" : svg.Errors()[0]);
  EXPECT_EQ(svg.RootName(), "svg");
  EXPECT_EQ(svg.Attribute("background", "fill"), "#ffffff");
  EXPECT_EQ(svg.Attribute("corridor", "stroke"), "#ff0000");
  // At screen detail: outline points where the view puts them, in order, from the first
  // to the last, with those that change nothing visible left out.
  const picture::ViewTransform view = picture::FittedView(drawing, picture::kSvgSize, picture::PictureLook{});
  const auto inView = [&](const geo::tGeoPoint& p) { return view.ToView(drawing.Projection().ToPlane(p)); };
  const std::vector<picture::ViewPoint> points = PathPoints(svg.Attribute("corridor", "d"));
  ASSERT_GE(points.size(), 2u);
  EXPECT_LT(points.size(), outline.size() / 2);
  EXPECT_TRUE(AtPlaceOf(points.front(), inView(outline.front())));
  EXPECT_TRUE(AtPlaceOf(points.back(), inView(outline.back())));
  std::size_t at = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    while (at < outline.size() && !AtPlaceOf(points[i], inView(outline[at]))) ++at;
    ASSERT_LT(at, outline.size()) << "point " << i << " is no outline point in order";
  }
  const geo::tEarthShape& track = c.track.Points;
  const std::size_t trackPoints = PathPoints(svg.Attribute("track", "d")).size();
  EXPECT_GE(trackPoints, 2u);
  EXPECT_LT(trackPoints, track.size());

  const Pixels pixels = Rendered(name, folder);
  EXPECT_EQ(pixels.width, 1200);
  EXPECT_EQ(pixels.height, 800);
  EXPECT_TRUE(IsWhite(pixels.At(1190, 400)));
  // The track's line is dark where the view puts its points, away from the marks.
  std::size_t dark = 0;
  for (std::size_t i = 100; i + 100 < track.size(); i += 50) {
    const picture::ViewPoint v = inView(track[i]);
    dark += IsDark(pixels.At(static_cast<int>(v.x), static_cast<int>(v.y)));
  }
  EXPECT_GE(dark, (track.size() - 200) / 50 * 9 / 10);
}

TEST(SvgPicture, the_corridor_is_hatched_in_red_forward_diagonals) {
  // A straight track 2 km long with a corridor 300 m to each side: a wide band.
  const geo::Track track = testing::TrackOf({{48, 11, 0}, {48, 11.027, 0}});
  const geo::Corridor corridor = geo::BuildOutline(track.Points, {300, geo::EndShape::Flat, false, false});
  const picture::CorridorDrawing drawing(track, &corridor);
  testing::TempFolder folder;
  const std::string name = (folder.Path() / "band.svg").string();
  picture::WriteSvgPicture(name, drawing);
  const Pixels pixels = Rendered(name, folder);
  // Between the track and the outline's north side, half way along.
  const picture::ViewTransform view = picture::FittedView(drawing, picture::kSvgSize, picture::PictureLook{});
  const picture::ViewPoint middle = view.ToView(drawing.Projection().ToPlane({48.00135, 11.0135, 0}));
  const picture::PictureLook look;
  for (int y = static_cast<int>(middle.y) - 8; y < static_cast<int>(middle.y) + 8; ++y)
    for (int x = static_cast<int>(middle.x) - 8; x < static_cast<int>(middle.x) + 8; ++x) {
      const picture::Rgb c = pixels.At(x, y);
      if (picture::HatchTileHas(look.corridorHatch, x, y)) {
        EXPECT_TRUE(IsRed(c)) << x << "," << y;
      } else {
        EXPECT_TRUE(IsWhite(c)) << x << "," << y;
      }
    }
}

TEST(SvgPicture, empty_and_one_point_drawings_and_odd_names_give_well_formed_pictures) {
  testing::TempFolder folder;
  geo::Track one = testing::TrackOf({{60, 25, 0}});
  one.Source = "a<b>&\"c\"\x01\xFF\xE9.plt";
  const std::string name = (folder.Path() / "odd.svg").string();
  for (const geo::tEarthShape& outline : {geo::tEarthShape{}, one.Points}) {
    const geo::Corridor corridor = testing::CorridorOf(outline, {5, geo::EndShape::Flat, false, false});
    picture::WriteSvgPicture(name, picture::CorridorDrawing(one, &corridor));
    const XmlDocument svg(name);
    EXPECT_TRUE(svg.WellFormed()) << (svg.Errors().empty() ? "" : svg.Errors()[0]);
    Rendered(name, folder);
  }
}

// A winding road of `count` points 5 to 15 m apart, some turns sharp, seeded.
geo::Track WindingRoad(std::size_t count) {
  std::mt19937_64 random(42);
  std::normal_distribution<double> turn(0, 12);
  std::uniform_real_distribution<double> step(5, 15);
  geo::tEarthShape points;
  long double lat = 46.5L, lon = 7.5L;
  double heading = 30;
  constexpr double kRadian = 3.141592653589793 / 180, kDegreesPerMetre = 1 / 111320.0;
  for (std::size_t i = 0; i < count; ++i) {
    points.push_back({lat, lon, 0});
    heading += turn(random);
    const double metres = step(random);
    lat += metres * std::cos(heading * kRadian) * kDegreesPerMetre;
    lon += metres * std::sin(heading * kRadian) * kDegreesPerMetre / std::cos(static_cast<double>(lat) * kRadian);
  }
  return testing::TrackOf(points);
}

// Kept at every point, the picture of a 200,000-point track held 15 MB of path data,
// past what libxml2 (and so rsvg-convert and xmllint) read in one attribute.
TEST(SvgPicture, a_long_track_gives_a_small_picture_that_parses_and_renders) {
  const geo::Track road = WindingRoad(200'000);
  const geo::Corridor corridor = geo::BuildOutline(road.Points, {25, geo::EndShape::Round, false, false});
  testing::TempFolder folder;
  const std::string name = (folder.Path() / "long.svg").string();
  picture::WriteSvgPicture(name, picture::CorridorDrawing(road, &corridor));
  EXPECT_LT(testing::ReadBytes(name).size(), 500'000u);
  const XmlDocument svg(name);
  ASSERT_TRUE(svg.WellFormed()) << (svg.Errors().empty() ? "" : svg.Errors()[0]);
  const Pixels pixels = Rendered(name, folder);
  EXPECT_EQ(pixels.width, 1200);
}

// ogrinfo's listing of every feature of a file.
std::string OgrListing(const std::string& name) {
  const auto [listing, ran] = RunCommand("ogrinfo -ro -al -q '" + name + "' 2>&1");
  EXPECT_TRUE(ran) << listing;
  return listing;
}

std::size_t Count(const std::string& text, const std::string& word) {
  std::size_t count = 0;
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

TEST(GeoJsonFile, ogrinfo_reads_the_geometry_types_and_feature_count) {
  testing::TempFolder folder;
  const TrackAndCorridor c = RealCorridor("vezelay-short.plt", 25);
  const geo::Corridor area = c.Area();
  const std::string single = (folder.Path() / "single.geojson").string();
  picture::WriteCorridorGeoJson(single, c.track, c.corridor, &area);
  std::string listing = OgrListing(single);
  EXPECT_EQ(Count(listing, "OGRFeature("), 3u) << listing.substr(0, 2000);
  EXPECT_EQ(Count(listing, "  POLYGON (("), 1u) << "the area";
  EXPECT_EQ(Count(listing, "  LINESTRING ("), 2u) << "the outline and the track";
  EXPECT_NE(listing.find("source_file (String) = vezelay-short.plt"), std::string::npos);

  // Two parts and two segments, the second a degree north of the first.
  geo::Corridor corridor = area;
  geo::Track track = c.track;
  geo::CorridorPart north = corridor.Parts[0];
  for (geo::tGeoPoint& p : north.Outer) p.Lat += 1;
  corridor.Parts.push_back(north);
  for (std::size_t i = 0, n = track.Points.size(); i < n; ++i)
    track.Points.push_back({c.track.Points[i].Lat + 1, c.track.Points[i].Lon, i == 0 ? 1.0 : 0.0});
  const std::string multi = (folder.Path() / "multi.geojson").string();
  picture::WriteCorridorGeoJson(multi, track, corridor);
  listing = OgrListing(multi);
  EXPECT_EQ(Count(listing, "OGRFeature("), 2u);
  EXPECT_EQ(Count(listing, "  MULTIPOLYGON ((("), 1u);
  EXPECT_EQ(Count(listing, "  MULTILINESTRING (("), 1u);
}

// The merged corridor around a closed circular track: one part with one hole.
geo::Corridor IslandCorridor(const geo::Track& loop) {
  geo::Corridor corridor = geo::BuildMergedCorridor(loop, {250, geo::EndShape::Round, false, true});
  EXPECT_EQ(corridor.Parts.size(), 1u);
  EXPECT_EQ(corridor.Parts.at(0).Holes.size(), 1u);
  return corridor;
}

TEST(SvgPicture, a_hole_is_a_ring_of_its_own_without_a_cut) {
  const geo::Track loop = testing::LoopTrack({45.8L, 6.9L, 0}, 1500);
  const geo::Corridor corridor = IslandCorridor(loop);
  testing::TempFolder folder;
  const std::string name = (folder.Path() / "island.svg").string();
  picture::WriteSvgPicture(name, picture::CorridorDrawing(loop, &corridor));
  const XmlDocument svg(name);
  ASSERT_TRUE(svg.WellFormed());
  const std::string d = svg.Attribute("corridor", "d");
  EXPECT_EQ(Count(d, "M"), 2u) << "the outer ring and the hole";
  const std::vector<picture::ViewPoint> points = PathPoints(d);
  EXPECT_LE(points.size(), corridor.PointCount());
  std::set<std::pair<double, double>> distinct;
  for (const picture::ViewPoint& p : points)
    EXPECT_TRUE(distinct.insert({p.x, p.y}).second) << "repeated: " << p.x << "," << p.y;
}

TEST(GeoJsonFile, a_hole_is_an_interior_ring_that_geos_holds_valid) {
  const geo::Track loop = testing::LoopTrack({45.8L, 6.9L, 0}, 1500);
  testing::TempFolder folder;
  const std::string name = (folder.Path() / "island.geojson").string();
  picture::WriteCorridorGeoJson(name, loop, IslandCorridor(loop));
  const nlohmann::json geometry = nlohmann::json::parse(testing::ReadBytes(name))["features"][0]["geometry"];
  EXPECT_EQ(geometry["type"], "Polygon");
  const nlohmann::json& polygon = geometry["coordinates"];
  ASSERT_EQ(polygon.size(), 2u) << "the outer ring and the hole";
  EXPECT_EQ(GeosInvalidity(polygon), "");
  const std::string listing = OgrListing(name);
  EXPECT_EQ(Count(listing, "  POLYGON (("), 1u);
  EXPECT_EQ(Count(listing, "),("), 1u) << "ogrinfo reads two rings";
}

// The GPX and KML files of three corridors: the specified outline of a real track, a
// merged corridor with a hole, and two such corridors a degree apart. GDAL lists the
// corridor first, then the track; `rings` is how many ring boundaries, "),(", the
// corridor's geometry has as ogrinfo prints it.
struct MapExportCase {
  std::string name;
  geo::Track track;
  geo::Corridor corridor;
  std::string kmlCorridorType;  // ogrinfo's type of the KML corridor
  std::size_t boundaries;
};

std::vector<MapExportCase> MapExportCases() {
  TrackAndCorridor outline = RealCorridor("vezelay-short.plt", 25);
  const geo::Track loop = testing::LoopTrack({45.8L, 6.9L, 0}, 1500);
  const geo::Corridor island = IslandCorridor(loop);
  geo::Corridor islands = island;
  geo::CorridorPart north = island.Parts.at(0);
  for (geo::tGeoPoint& p : north.Outer) p.Lat += 1;
  for (geo::GeoRing& hole : north.Holes)
    for (geo::tGeoPoint& p : hole) p.Lat += 1;
  islands.Parts.push_back(north);
  return {{"outline", std::move(outline.track), std::move(outline.corridor), "LINESTRING (", 0},
          {"island", loop, island, "POLYGON ((", 1},
          {"islands", loop, islands, "MULTIPOLYGON (((", 3}};
}

bool ProgramInstalled(const std::string& program) {
  return RunCommand("command -v " + program + " >/dev/null 2>&1").second;
}

// The lines of an ogrinfo listing that hold a geometry, without their indent.
std::vector<std::string> GeometryLines(const std::string& listing) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < listing.size();) {
    std::size_t end = listing.find('\n', at);
    if (end == std::string::npos) end = listing.size();
    const std::string line = listing.substr(at, end - at);
    if (line.size() > 2 && line.rfind("  ", 0) == 0 && std::isupper(static_cast<unsigned char>(line[2])) &&
        line.find(" (") != std::string::npos && line.find('=') == std::string::npos)
      lines.push_back(line.substr(2));
    at = end + 1;
  }
  return lines;
}

const std::string kSchemas = BRELLUM_TEST_DATA "/schemas/";

// xmllint's messages on the file against the schema, and whether it is valid.
std::pair<std::string, bool> SchemaCheck(const std::string& schema, const std::string& name) {
  return RunCommand("xmllint --noout --nonet --schema '" + kSchemas + schema + "' '" + name + "' 2>&1");
}

struct MapExportNames {
  std::string gpx, kml;
};

MapExportNames WrittenExports(const testing::TempFolder& folder, const MapExportCase& c) {
  const MapExportNames names{(folder.Path() / (c.name + ".gpx")).string(),
                             (folder.Path() / (c.name + ".kml")).string()};
  picture::WriteCorridorGpx(names.gpx, c.track, c.corridor);
  picture::WriteCorridorKml(names.kml, c.track, c.corridor);
  return names;
}

TEST(MapExportFiles, the_gpx_and_kml_files_are_valid_against_their_schemas) {
  if (!ProgramInstalled("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  testing::TempFolder folder;
  for (const MapExportCase& c : MapExportCases()) {
    SCOPED_TRACE(c.name);
    const MapExportNames names = WrittenExports(folder, c);
    for (const auto& [schema, name] : {std::pair{"gpx-1.1-subset.xsd", names.gpx}, {"kml-2.2-subset.xsd", names.kml}}) {
      const auto [messages, valid] = SchemaCheck(schema, name);
      EXPECT_TRUE(valid) << messages.substr(0, 2000);
    }
  }
}

TEST(MapExportFiles, the_schemas_refuse_what_the_formats_forbid) {
  if (!ProgramInstalled("xmllint")) GTEST_SKIP() << "xmllint is not installed";
  testing::TempFolder folder;
  const MapExportCase outline = MapExportCases()[0];
  const std::string kml = picture::CorridorKmlText(outline.track, outline.corridor);
  const std::string gpx = picture::CorridorGpxText(outline.track, outline.corridor);
  struct Case {
    std::string schema, text, from, to;
  };
  const std::vector<Case> cases = {
      {"gpx-1.1-subset.xsd", gpx, "lon=\"3.7", "lon=\"183.7"},
      {"gpx-1.1-subset.xsd", gpx, "lon=\"3.7", "lon=\"180.0"},
      {"gpx-1.1-subset.xsd", gpx, "version=\"1.1\"", "version=\"1.0\""},
      {"gpx-1.1-subset.xsd", gpx, "<name>", "<desc>x</desc><name>"},
      {"kml-2.2-subset.xsd", kml, "<coordinates>3.7", "<coordinates>183.7"},
      {"kml-2.2-subset.xsd", kml, "ff0000ff", "red"},
      {"kml-2.2-subset.xsd", kml, "<styleUrl>#corridor</styleUrl>", "<styleUrl>#corridor</styleUrl><Point/>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.to);
    std::string text = c.text;
    const std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, c.from.size(), c.to);
    const std::string name = (folder.Path() / "changed.xml").string();
    testing::WriteBytes(name, text);
    EXPECT_FALSE(SchemaCheck(c.schema, name).second);
  }
}

TEST(MapExportFiles, ogrinfo_reads_the_corridor_with_its_holes_and_the_track) {
  testing::TempFolder folder;
  for (const MapExportCase& c : MapExportCases()) {
    SCOPED_TRACE(c.name);
    const auto [gpx, kml] = WrittenExports(folder, c);
    const std::string kmlListing = OgrListing(kml);
    const std::vector<std::string> kmlGeometries = GeometryLines(kmlListing);
    ASSERT_EQ(kmlGeometries.size(), 2u) << kmlListing.substr(0, 2000);
    EXPECT_EQ(kmlGeometries[0].rfind(c.kmlCorridorType, 0), 0u) << kmlGeometries[0].substr(0, 100);
    EXPECT_EQ(Count(kmlGeometries[0], "),("), c.boundaries);
    EXPECT_EQ(kmlGeometries[1].rfind("LINESTRING (", 0), 0u) << kmlGeometries[1].substr(0, 100);
    EXPECT_NE(kmlListing.find("Name (String) = " + picture::SourceFileName(c.track) + " corridor"), std::string::npos);

    // GPX holds every ring as a segment of the corridor's track.
    const auto [gpxListing, ran] = RunCommand("ogrinfo -ro -q '" + gpx + "' tracks 2>&1");
    EXPECT_TRUE(ran) << gpxListing;
    const std::vector<std::string> gpxGeometries = GeometryLines(gpxListing);
    ASSERT_EQ(gpxGeometries.size(), 2u) << gpxListing.substr(0, 2000);
    EXPECT_EQ(gpxGeometries[0].rfind("MULTILINESTRING ((", 0), 0u);
    EXPECT_EQ(Count(gpxGeometries[0], "),("), c.boundaries);
    EXPECT_EQ(Count(gpxGeometries[1], "),("), 0u) << "one recorded segment";
  }
}

// Files of half a megabyte and more are written in many chunks; each is the whole text
// its function gives, and the GeoJSON text is exactly what nlohmann's compact dump
// writes for the document it holds, as the file was once made.
TEST(MapExportFiles, files_written_in_chunks_are_their_whole_text) {
  testing::TempFolder folder;
  const TrackAndCorridor outline = RealCorridor("dg100-logger.plt", 40);
  const geo::Corridor merged = outline.Area();
  struct Case {
    std::string name;
    const geo::Corridor& corridor;
    const geo::Corridor* area;
  };
  for (const Case& c : {Case{"outline", outline.corridor, nullptr}, Case{"outline-and-area", outline.corridor, &merged},
                        Case{"merged", merged, nullptr}}) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path base = folder.Path() / c.name;
    const geo::Track& track = outline.track;
    const std::string geojson = picture::CorridorGeoJsonText(track, c.corridor, c.area);
    ASSERT_GT(geojson.size(), 500000u) << "many chunks";
    EXPECT_EQ(geojson, nlohmann::json::parse(geojson).dump() + "\n");
    picture::WriteCorridorGeoJson(base.string() + ".geojson", track, c.corridor, c.area);
    EXPECT_EQ(testing::ReadBytes(base.string() + ".geojson"), geojson);
    picture::WriteCorridorKml(base.string() + ".kml", track, c.corridor, c.area);
    EXPECT_EQ(testing::ReadBytes(base.string() + ".kml"), picture::CorridorKmlText(track, c.corridor, c.area));
    picture::WriteCorridorGpx(base.string() + ".gpx", track, c.corridor);
    EXPECT_EQ(testing::ReadBytes(base.string() + ".gpx"), picture::CorridorGpxText(track, c.corridor));
  }
}

}  // namespace
}  // namespace brellum
