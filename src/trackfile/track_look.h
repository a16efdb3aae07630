// How a track file asks OziExplorer to draw its track: the attributes of header line 5.
// A corridor file is a closed polygon drawn with a 4-pixel red line and filled with a red
// forward-diagonal hatch. Colours are OziExplorer's RGB values, red in the lowest byte.
#pragma once

#include <cstdint>

namespace brellum::trackfile {

struct TrackLook {
  int LineWidth;             // pixels
  std::uint32_t LineColour;  // 0x00BBGGRR
  int TrackType;             // 10: closed polygon
  int FillStyle;             // 3: forward diagonal hatch
  std::uint32_t FillColour;  // 0x00BBGGRR
};

inline constexpr TrackLook kCorridorTrackLook{4, 255, 10, 3, 255};

}  // namespace brellum::trackfile
