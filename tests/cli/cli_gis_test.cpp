// brellum-cli's GeoJSON and KML files as GIS programs take them, the program run as a
// process: every polygon valid under GEOS, every longitude within -180…180, what crosses
// the 180° meridian cut there, and each layer written by ogr2ogr into a Shapefile of one
// geometry type, for a looping track (whose specified outline crosses itself), a merged
// corridor with a hole, and a loop across the 180° meridian, merged and not.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "geo/geodesic.h"
#include "platform/clock.h"
#include "support/geos_validity.h"
#include "support/run_command.h"
#include "support/temp_folder.h"
#include "synthetic_track.h"
#include "trackfile/track_file.h"

namespace brellum {
namespace {

using nlohmann::json;
using testing::GeosInvalidity;
using testing::RunCommand;

// A track round `centre` at `radius` metres for `turns` turns, in steps of 2.4°.
geo::tEarthShape CircleTrack(const geo::tGeoPoint& centre, double radius, double turns) {
  geo::tEarthShape track;
  for (int i = 0; i <= static_cast<int>(150 * turns); ++i)
    track.push_back(geo::ReachOnWgs84(centre, -360.0 * i / 150, radius));
  return track;
}

struct GisCase {
  std::string name;
  geo::tEarthShape track;
  std::string width;  // metres
  bool merged;
  bool acrossMeridian;  // the corridor cut into polygons on either side, else one polygon
  std::optional<std::size_t> holes;
};

std::vector<GisCase> GisCases() {
  const geo::tGeoPoint alps{45.8L, 6.9L, 0}, fiji{-16.8L, 180, 0};
  return {
      {"looping-outline", CircleTrack(alps, 1500, 1.25), "250", false, false, 1},
      {"merged-hole", CircleTrack(alps, 1500, 1), "250", true, false, 1},
      {"meridian-merged", CircleTrack(fiji, 1500, 1), "250", true, true, 0},
      {"meridian-outline", CircleTrack(fiji, 1500, 1.25), "250", false, true, 0},
      // Corners closer than six decimals (10 cm) tell apart, which the merged corridor
      // snaps so that rounded there they do not cross; holes of any size.
      {"dense-outline", bench::SyntheticTrack(20000), "5", false, false, std::nullopt},
      {"dense-merged", bench::SyntheticTrack(20000), "5", true, false, std::nullopt},
  };
}

// Every polygon of a Polygon or MultiPolygon geometry.
json PolygonsOf(const json& geometry) {
  return geometry["type"] == "Polygon" ? json::array({geometry["coordinates"]}) : geometry["coordinates"];
}

// The features of a GeoJSON document by layer; KML read through ogr2ogr has none.
const json* FeatureOf(const json& doc, const std::string& layer) {
  for (const json& feature : doc["features"])
    if (feature["properties"].value("layer", "") == layer) return &feature;
  return nullptr;
}

// Every position of a geometry, however nested, lies within -180…180 and -90…90.
void ExpectInRange(const json& coordinates) {
  if (coordinates.is_array() && !coordinates.empty() && coordinates[0].is_number()) {
    EXPECT_LE(std::fabs(coordinates[0].get<double>()), 180) << coordinates;
    EXPECT_LE(std::fabs(coordinates[1].get<double>()), 90) << coordinates;
    return;
  }
  for (const json& inner : coordinates) ExpectInRange(inner);
}

// The corridor's polygons are valid under GEOS, with as many holes as the case has,
// and one polygon, or polygons that end on the meridian from either side.
void ExpectValidCorridor(const json& geometry, const GisCase& c) {
  std::size_t holes = 0, endingEast = 0, endingWest = 0;
  const json polygons = PolygonsOf(geometry);
  for (const json& polygon : polygons) {
    EXPECT_EQ(GeosInvalidity(polygon), "");
    holes += polygon.size() - 1;
    for (const json& p : polygon[0]) {
      endingEast += p[0].get<double>() == 180 ? 1 : 0;
      endingWest += p[0].get<double>() == -180 ? 1 : 0;
    }
  }
  if (c.holes) {
    EXPECT_EQ(holes, *c.holes);
  }
  if (c.acrossMeridian) {
    EXPECT_GE(polygons.size(), 2u);
    EXPECT_GE(endingEast, 2u);
    EXPECT_GE(endingWest, 2u);
  } else {
    EXPECT_EQ(polygons.size(), 1u);
  }
}

class BrellumCliGis : public ::testing::Test {
 protected:
  std::string Name(const std::string& file) const { return (folder.Path() / file).string(); }
  // ogrinfo's summary of the Shapefile that ogr2ogr writes of one layer of the GeoJSON.
  std::string ShapefileOf(const std::string& geojson, const std::string& layer) {
    const std::string shapefile = Name(layer + ".shp");
    const auto [messages, converted] = RunCommand("ogr2ogr -overwrite -f 'ESRI Shapefile' '" + shapefile + "' '" +
                                                  geojson + "' -where \"layer='" + layer + "'\" 2>&1");
    EXPECT_TRUE(converted) << messages;
    return RunCommand("ogrinfo -ro -so -al '" + shapefile + "' 2>&1").first;
  }

  testing::TempFolder folder;
};

TEST_F(BrellumCliGis, geojson_and_kml_hold_valid_polygons_within_range_that_ogr2ogr_writes_by_layer) {
  for (const GisCase& c : GisCases()) {
    SCOPED_TRACE(c.name);
    const std::string track = Name(c.name + ".plt"), geojson = Name(c.name + ".geojson"), kml = Name(c.name + ".kml");
    trackfile::WriteCorridorFile(track, c.track, platform::RegionalSettings{}, platform::SystemClock());
    const auto [out, ran] = RunCommand(std::string(BRELLUM_CLI) + " --width " + c.width + " " +
                                       (c.merged ? "--merge " : "") + "--geojson '" + geojson + "' --kml '" + kml +
                                       "' '" + track + "' '" + Name(c.name + "-corridor.plt") + "' 2>&1");
    ASSERT_TRUE(ran) << out;
    EXPECT_EQ(out.find("brellum-cli:"), std::string::npos) << out;

    const json doc = json::parse(testing::ReadBytes(geojson));
    for (const json& feature : doc["features"]) ExpectInRange(feature["geometry"]["coordinates"]);
    const json* corridor = FeatureOf(doc, "corridor");
    ASSERT_NE(corridor, nullptr);
    ExpectValidCorridor((*corridor)["geometry"], c);
    const json* outline = FeatureOf(doc, "outline");
    EXPECT_EQ(outline != nullptr, !c.merged);
    ASSERT_NE(FeatureOf(doc, "track"), nullptr);

    // One geometry type a layer, as a Shapefile takes it.
    struct Layer {
      std::string name, type;
    };
    for (const Layer& layer :
         {Layer{"corridor", "Polygon"}, Layer{"outline", "Line String"}, Layer{"track", "Line String"}}) {
      if (layer.name == "outline" && c.merged) continue;
      SCOPED_TRACE(layer.name);
      const std::string summary = ShapefileOf(geojson, layer.name);
      EXPECT_NE(summary.find("Geometry: " + layer.type + "\n"), std::string::npos) << summary;
      EXPECT_NE(summary.find("Feature Count: 1\n"), std::string::npos) << summary;
    }

    // The KML's placemarks as GDAL reads them: the same polygons, valid and in range.
    const auto [kmlJson, read] = RunCommand("ogr2ogr -f GeoJSON /vsistdout/ '" + kml + "' 2>&1");
    ASSERT_TRUE(read) << kmlJson;
    const json kmlDoc = json::parse(kmlJson);
    ASSERT_EQ(kmlDoc["features"].size(), c.merged ? 2u : 3u);
    for (const json& feature : kmlDoc["features"]) ExpectInRange(feature["geometry"]["coordinates"]);
    ExpectValidCorridor(kmlDoc["features"][0]["geometry"], c);
  }
}

}  // namespace
}  // namespace brellum
