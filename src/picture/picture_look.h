// The colours, line widths, hatch and marks of a corridor picture. The corridor has the
// look its file gives OziExplorer (header line 5: line width and colour, fill style and
// colour); the track, its marks, the scale bar and the caption are dark on white.
#pragma once

#include <array>
#include <cstdint>

#include "trackfile/track_look.h"

namespace brellum::picture {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};

// An OziExplorer colour value (0x00BBGGRR).
constexpr Rgb RgbFromOziColour(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value & 0xFF), static_cast<std::uint8_t>((value >> 8) & 0xFF),
          static_cast<std::uint8_t>((value >> 16) & 0xFF)};
}

// An 8 x 8 hatch tile, repeated from the view's origin: row y, bit x (bit 0 the left
// column) set where a hatch pixel lies. Fill styles as OziExplorer numbers them:
// 0 solid, 1 clear, 2 backward diagonal "/", 3 forward diagonal "\", 4 cross,
// 5 diagonal cross, 6 horizontal, 7 vertical; an unknown style is clear.
using HatchTile = std::array<std::uint8_t, 8>;
HatchTile HatchTileOfFillStyle(int fillStyle);
inline bool HatchTileHas(const HatchTile& tile, int x, int y) { return (tile[y & 7] >> (x & 7)) & 1; }

struct PictureLook {
  Rgb corridorLine = RgbFromOziColour(trackfile::kCorridorTrackLook.LineColour);
  int corridorLineWidth = trackfile::kCorridorTrackLook.LineWidth;  // view units
  Rgb corridorFill = RgbFromOziColour(trackfile::kCorridorTrackLook.FillColour);
  HatchTile corridorHatch = HatchTileOfFillStyle(trackfile::kCorridorTrackLook.FillStyle);
  Rgb track{0x20, 0x20, 0x20};
  double trackLineWidth = 2;    // view units
  Rgb start{0x00, 0x80, 0x00};  // a filled circle at the track's first point
  Rgb end{0x20, 0x20, 0x20};    // a filled square at its last point
  double markSize = 10;         // view units across
  Rgb text{0x00, 0x00, 0x00};
  Rgb background{0xFF, 0xFF, 0xFF};
  double textSize = 14;  // view units
  double margin = 40;    // view units kept free around a fitted corridor
};

}  // namespace brellum::picture
