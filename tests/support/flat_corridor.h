// A corridor as the .plt file holds it, for tests that look at its rings as the file
// does: each part one ring (holes joined by cuts), every ring after the first starting
// with a point of Code 1, then the terminator. And the other way, for tests that build
// their tracks and outlines as point arrays: a track of points, a closed circular track,
// and a corridor of one part per ring of a flat outline.
#pragma once

#include "geo/corridor.h"
#include "geo/geo_types.h"
#include "geo/geodesic.h"
#include "geo/hole_cuts.h"
#include "geo/track.h"

namespace brellum::testing {

inline geo::tEarthShape FlatCorridor(const geo::Corridor& corridor) {
  geo::tEarthShape points;
  for (const geo::CorridorPart& part : corridor.Parts) {
    geo::GeoRing ring = geo::JoinedRing(part);
    if (!points.empty()) ring.front().Code = 1;
    points.insert(points.end(), ring.begin(), ring.end());
  }
  points.push_back(geo::kTerminator);
  return points;
}

inline geo::Track TrackOf(const geo::tEarthShape& points) { return {points, "WGS 84", "test.plt"}; }

// A track once anticlockwise around `centre` at `radius` metres, in 150 steps, ending where
// it starts: a corridor narrower than the radius around it has a hole.
inline geo::Track LoopTrack(const geo::tGeoPoint& centre, double radius) {
  geo::tEarthShape loop;
  for (int i = 0; i <= 150; ++i) loop.push_back(geo::ReachOnWgs84(centre, -360.0 * i / 150, radius));
  return TrackOf(loop);
}

// A corridor of the choices whose parts are the outline's rings, split before each
// point of Code 1 (as a .plt file starts them), without holes; outline points carry
// Code 0.
inline geo::Corridor CorridorOf(const geo::tEarthShape& outline, const geo::CorridorChoices& choices = {}) {
  geo::Corridor corridor{choices, {}};
  for (const std::span<const geo::tGeoPoint> ring : geo::SegmentsOf(outline)) {
    geo::CorridorPart part{{ring.begin(), ring.end()}, {}, corridor.Parts.size()};
    for (geo::tGeoPoint& point : part.Outer) point.Code = 0;
    corridor.Parts.push_back(std::move(part));
  }
  return corridor;
}

}  // namespace brellum::testing
