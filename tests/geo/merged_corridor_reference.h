// Constructions of a merged corridor's reference that share none of its code: GEOS
// buffers in an azimuthal equidistant view (GeographicLib) for its area and for the
// track points it holds, GeographicLib's geodesics for the distances of its corners
// from the track. Native only.
#pragma once

#include <GeographicLib/AzimuthalEquidistant.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <geos_c.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "geo/geo_types.h"
#include "geo/merged_corridor.h"
#include "support/flat_corridor.h"
#include "support/ring_crossings.h"
#include "trackfile/track_file.h"

namespace brellum::testing {

using GeographicLib::AzimuthalEquidistant;
using GeographicLib::Geodesic;

inline const Geodesic& Wgs84() { return Geodesic::WGS84(); }

inline double D(long double v) { return static_cast<double>(v); }

inline geo::tEarthShape ReadTrackPoints(const std::string& file) {
  const std::optional<geo::Track> track = trackfile::ReadTrack(BRELLUM_TEST_DATA "/tracks/" + file);
  EXPECT_TRUE(track);
  return track ? track->Points : geo::tEarthShape{};
}

// The merged corridor of a track as its .plt file holds it.
inline geo::tEarthShape Merged(const geo::tEarthShape& track, std::int32_t shape, double width, bool buffer) {
  return FlatCorridor(geo::BuildMergedCorridor(TrackOf(track), {width, geo::EndShapeOfIndex(shape), buffer, true}));
}

// The recorded segments (code 1 starts one) without repeated points, of two points or more.
inline std::vector<geo::tEarthShape> Segments(const geo::tEarthShape& track) {
  std::vector<geo::tEarthShape> segments;
  geo::tEarthShape current;
  for (const geo::tGeoPoint& p : track) {
    if (p.Code == 1) {
      if (current.size() >= 2) segments.push_back(current);
      current.clear();
    }
    if (current.empty() || p.Lat != current.back().Lat || p.Lon != current.back().Lon) current.push_back(p);
  }
  if (current.size() >= 2) segments.push_back(current);
  return segments;
}

// Each segment pushed out by W beyond both ends along the heading the builder uses
// there (the bearing of the end edge at its start).
inline std::vector<geo::tEarthShape> Extended(std::vector<geo::tEarthShape> segments, double width) {
  for (geo::tEarthShape& s : segments) {
    auto beyond = [&](const geo::tGeoPoint& from, const geo::tGeoPoint& to) {
      double s12, azi1, azi2, lat, lon;
      Wgs84().Inverse(D(from.Lat), D(from.Lon), D(to.Lat), D(to.Lon), s12, azi1, azi2);
      Wgs84().Direct(D(to.Lat), D(to.Lon), azi1, width, lat, lon);
      return geo::tGeoPoint{lat, lon, 0};
    };
    const geo::tGeoPoint end = beyond(s[s.size() - 2], s.back()), start = beyond(s[1], s[0]);
    s.push_back(end);
    s.insert(s.begin(), start);
  }
  return segments;
}

// The segments with a point every 100 m along their geodesics, so that the grid's chords
// stand for them: an edge of hundreds of kilometres bows kilometres away from the straight
// line between its ends in latitude and longitude.
inline std::vector<geo::tEarthShape> AlongGeodesics(const std::vector<geo::tEarthShape>& segments) {
  std::vector<geo::tEarthShape> dense;
  for (const geo::tEarthShape& segment : segments) {
    geo::tEarthShape points;
    for (std::size_t i = 0; i + 1 < segment.size(); ++i) {
      const GeographicLib::GeodesicLine line =
          Wgs84().InverseLine(D(segment[i].Lat), D(segment[i].Lon), D(segment[i + 1].Lat), D(segment[i + 1].Lon));
      const int parts = std::max(1, static_cast<int>(std::ceil(line.Distance() / 100)));
      for (int k = 0; k < parts; ++k) {
        double lat, lon;
        line.Position(line.Distance() * k / parts, lat, lon);
        points.push_back({lat, lon, 0});
      }
    }
    points.push_back(segment.back());
    dense.push_back(std::move(points));
  }
  return dense;
}

// Finds, for a point, the segments of a track that may lie within a reach of it, the
// track taken along its geodesics.
class SegmentGrid {
 public:
  SegmentGrid(const std::vector<geo::tEarthShape>& segments, double reach) : segments_(AlongGeodesics(segments)) {
    cellLat_ = reach / 110000;
    double maxLat = 0;
    for (const auto& s : segments_)
      for (const auto& p : s) maxLat = std::max(maxLat, std::fabs(D(p.Lat)));
    cellLon_ = cellLat_ / std::cos(std::min(maxLat, 89.0) * M_PI / 180);
    for (std::size_t s = 0; s < segments_.size(); ++s)
      for (std::size_t i = 0; i + 1 < segments_[s].size(); ++i) {
        const geo::tGeoPoint &a = segments_[s][i], &b = segments_[s][i + 1];
        const double cells = std::max(std::fabs(D(b.Lat - a.Lat)) / cellLat_, std::fabs(D(b.Lon - a.Lon)) / cellLon_);
        const int samples = static_cast<int>(std::ceil(2 * cells)) + 1;
        for (int k = 0; k <= samples; ++k) {
          const double t = static_cast<double>(k) / samples;
          auto& list = cells_[Cell(D(a.Lat) + D(b.Lat - a.Lat) * t, D(a.Lon) + D(b.Lon - a.Lon) * t)];
          if (list.empty() || list.back() != std::pair{s, i}) list.push_back({s, i});
        }
      }
  }

  // The least distance (metres) from p to a segment, of those within the reach.
  double Distance(const geo::tGeoPoint& p) const {
    const AzimuthalEquidistant view(Wgs84());
    const auto [row, col] = Cell(D(p.Lat), D(p.Lon));
    double best = 1e300;
    for (long r = row - 1; r <= row + 1; ++r)
      for (long c = col - 1; c <= col + 1; ++c) {
        const auto found = cells_.find({r, c});
        if (found == cells_.end()) continue;
        for (const auto& [s, i] : found->second) {
          double ax, ay, bx, by, azi, rk;
          const geo::tGeoPoint &a = segments_[s][i], &b = segments_[s][i + 1];
          view.Forward(D(p.Lat), D(p.Lon), D(a.Lat), D(a.Lon), ax, ay, azi, rk);
          view.Forward(D(p.Lat), D(p.Lon), D(b.Lat), D(b.Lon), bx, by, azi, rk);
          const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
          const double t = length2 > 0 ? std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0) : 0;
          best = std::min(best, std::hypot(ax + t * dx, ay + t * dy));
        }
      }
    return best;
  }

 private:
  std::pair<long, long> Cell(double lat, double lon) const {
    return {static_cast<long>(std::floor(lat / cellLat_)), static_cast<long>(std::floor(lon / cellLon_))};
  }
  std::vector<geo::tEarthShape> segments_;
  double cellLat_, cellLon_;
  std::map<std::pair<long, long>, std::vector<std::pair<std::size_t, std::size_t>>> cells_;
};

// GEOS through its C interface, with its geometries freed by their owners.
// The metres by which the corridor's farthest corner lies from the track. Corners that
// snapping to the file's six decimals placed lie on that grid; each is measured less the
// most that rounding moves a point there (half a cell across, on a sphere of the largest
// radius of curvature), as the file holds every corner rounded.
inline double FarthestCorner(const SegmentGrid& grid, const std::vector<Ring>& rings) {
  const auto onGrid = [](long double degrees) {
    return std::fabs(degrees * 1e6L - std::nearbyint(degrees * 1e6L)) < 1e-6L;
  };
  constexpr double kHalfCell = 0.5e-6 * 3.14159265358979323846 / 180 * 6'400'000;
  double farthest = 0;
  for (const Ring& ring : rings)
    for (const geo::tGeoPoint& p : ring) {
      const bool snapped = onGrid(p.Lat) && onGrid(p.Lon);
      const double rounding =
          snapped
              ? std::hypot(kHalfCell, kHalfCell * std::cos(static_cast<double>(p.Lat) * 3.14159265358979323846 / 180))
              : 0;
      farthest = std::max(farthest, grid.Distance(p) - rounding);
    }
  return farthest;
}

class Geos {
 public:
  Geos() : context_(GEOS_init_r()) {}
  ~Geos() { GEOS_finish_r(context_); }
  GEOSContextHandle_t operator*() const { return context_; }

 private:
  GEOSContextHandle_t context_;
};

struct GeometryDeleter {
  GEOSContextHandle_t context;
  void operator()(GEOSGeometry* g) const { GEOSGeom_destroy_r(context, g); }
};
using Geometry = std::unique_ptr<GEOSGeometry, GeometryDeleter>;

// An azimuthal equidistant view about the middle of a track, in metres.
class LocalView {
 public:
  explicit LocalView(const geo::tEarthShape& track) : view_(Wgs84()) {
    double lat = 0, lon = 0;
    for (const auto& p : track) {
      lat += D(p.Lat);
      lon += D(p.Lon);
    }
    lat0_ = lat / static_cast<double>(track.size());
    lon0_ = lon / static_cast<double>(track.size());
  }
  std::pair<double, double> operator()(const geo::tGeoPoint& p) const {
    double x, y, azi, rk;
    view_.Forward(lat0_, lon0_, D(p.Lat), D(p.Lon), x, y, azi, rk);
    return {x, y};
  }

 private:
  AzimuthalEquidistant view_;
  double lat0_, lon0_;
};

inline GEOSCoordSequence* Sequence(const Geos& geos, const LocalView& view, const geo::tEarthShape& points,
                                   bool closed) {
  const unsigned n = static_cast<unsigned>(points.size() + (closed ? 1 : 0));
  GEOSCoordSequence* sequence = GEOSCoordSeq_create_r(*geos, n, 2);
  for (unsigned i = 0; i < n; ++i) {
    const auto [x, y] = view(points[i % points.size()]);
    GEOSCoordSeq_setXY_r(*geos, sequence, i, x, y);
  }
  return sequence;
}

// GEOS's buffer of the segments with round joins and ends (64 points a circle): the
// union of the buffers of their edges, which GEOS finds far faster than the buffer of
// a long line that comes back over itself.
inline double GeosBufferArea(const Geos& geos, const LocalView& view, const std::vector<geo::tEarthShape>& segments,
                             double width) {
  std::vector<GEOSGeometry*> pieces;
  for (const auto& s : segments)
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
      Geometry edge(GEOSGeom_createLineString_r(*geos, Sequence(geos, view, {s[i], s[i + 1]}, false)), {*geos});
      pieces.push_back(GEOSBuffer_r(*geos, edge.get(), width, 16));
    }
  Geometry all(
      GEOSGeom_createCollection_r(*geos, GEOS_GEOMETRYCOLLECTION, pieces.data(), static_cast<unsigned>(pieces.size())),
      {*geos});
  Geometry buffer(GEOSUnaryUnion_r(*geos, all.get()), {*geos});
  double area = 0;
  GEOSArea_r(*geos, buffer.get(), &area);
  return area;
}

// The area that the written rings enclose (their cuts and holes included), in the view.
inline double RingArea(const LocalView& view, const std::vector<Ring>& rings) {
  double twice = 0;
  for (const Ring& ring : rings)
    for (std::size_t i = 0; i < ring.size(); ++i) {
      const auto [x1, y1] = view(ring[i]);
      const auto [x2, y2] = view(ring[(i + 1) % ring.size()]);
      twice += x1 * y2 - x2 * y1;
    }
  return twice / 2;
}

// The rings as one valid GEOS shape (the cuts made into holes again).
inline Geometry GeosShape(const Geos& geos, const LocalView& view, const std::vector<Ring>& rings) {
  std::vector<GEOSGeometry*> polygons;
  for (const Ring& ring : rings) {
    GEOSGeometry* shell = GEOSGeom_createLinearRing_r(*geos, Sequence(geos, view, ring, true));
    GEOSGeometry* polygon = GEOSGeom_createPolygon_r(*geos, shell, nullptr, 0);
    polygons.push_back(GEOSMakeValid_r(*geos, polygon));
    GEOSGeom_destroy_r(*geos, polygon);
  }
  Geometry collection(GEOSGeom_createCollection_r(*geos, GEOS_GEOMETRYCOLLECTION, polygons.data(),
                                                  static_cast<unsigned>(polygons.size())),
                      {*geos});
  return Geometry(GEOSUnaryUnion_r(*geos, collection.get()), {*geos});
}

inline std::size_t PointsOutside(const Geos& geos, const LocalView& view, const std::vector<Ring>& rings,
                                 const geo::tEarthShape& track) {
  const Geometry shape = GeosShape(geos, view, rings);
  const GEOSPreparedGeometry* prepared = GEOSPrepare_r(*geos, shape.get());
  std::size_t outside = 0;
  for (const geo::tGeoPoint& p : track) {
    const auto [x, y] = view(p);
    Geometry point(GEOSGeom_createPointFromXY_r(*geos, x, y), {*geos});
    if (GEOSPreparedIntersects_r(*geos, prepared, point.get())) continue;
    double distance = 0;
    GEOSDistance_r(*geos, shape.get(), point.get(), &distance);
    outside += distance > 0.01 ? 1 : 0;  // a flat end runs through its end point
  }
  GEOSPreparedGeom_destroy_r(*geos, prepared);
  return outside;
}

}  // namespace brellum::testing
