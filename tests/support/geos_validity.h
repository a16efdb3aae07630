// GEOS's verdict on a GeoJSON polygon, for tests of the files that GIS programs read:
// whether GEOS holds it valid (IsValid), and why not. Tests that include this link
// the GEOS C library.
#pragma once

#include <geos_c.h>

#include <nlohmann/json.hpp>
#include <string>

namespace brellum::testing {

// GEOS's messages, kept for the failure report.
inline void CollectGeosMessage(const char* message, void* messages) { *static_cast<std::string*>(messages) += message; }

// Empty when the coordinates of a GeoJSON Polygon are valid, else GEOS's reason.
inline std::string GeosInvalidity(const nlohmann::json& polygon) {
  std::string wkt = "POLYGON (";
  for (std::size_t r = 0; r < polygon.size(); ++r) {
    wkt += r == 0 ? "(" : ", (";
    for (std::size_t i = 0; i < polygon[r].size(); ++i)
      wkt += (i == 0 ? "" : ", ") + polygon[r][i][0].dump() + " " + polygon[r][i][1].dump();
    wkt += ")";
  }
  wkt += ")";
  std::string messages;
  GEOSContextHandle_t geos = GEOS_init_r();
  GEOSContext_setErrorMessageHandler_r(geos, CollectGeosMessage, &messages);
  std::string reason = "not read: " + wkt.substr(0, 200);
  if (GEOSGeometry* geometry = GEOSGeomFromWKT_r(geos, wkt.c_str())) {
    if (GEOSisValid_r(geos, geometry) == 1) {
      reason.clear();
    } else {
      char* why = GEOSisValidReason_r(geos, geometry);
      reason = why ? why : "invalid";
      GEOSFree_r(geos, why);
    }
    GEOSGeom_destroy_r(geos, geometry);
  }
  GEOS_finish_r(geos);
  return reason.empty() ? reason : reason + " " + messages;
}

}  // namespace brellum::testing
