/*
 * Builds a hatch tile row by row, deriving each row's bits from the fill style and the row number.
 */
#include "picture/picture_look.h"

namespace brellum::picture {

HatchTile HatchTileOfFillStyle(int fillStyle) {
  HatchTile tile{};
  for (int y = 0; y < 8; ++y) {
    const auto bit = [](int x) { return static_cast<std::uint8_t>(1u << x); };
    switch (fillStyle) {
      case 0: tile[y] = 0xFF; break;
      // Row 0 sets bit 7, the right column, and row 7 bit 0, so the line climbs rightwards.
      case 2: tile[y] = bit(7 - y); break;
      case 3: tile[y] = bit(y); break;
      case 4: tile[y] = y == 4 ? 0xFF : bit(4); break;
      case 5: tile[y] = bit(y) | bit(7 - y); break;
      case 6: tile[y] = y == 4 ? 0xFF : 0; break;
      case 7: tile[y] = bit(4); break;
      default: break;
    }
  }
  return tile;
}

}  // namespace brellum::picture
