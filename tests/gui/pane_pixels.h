// The colours a picture pane paints, told apart by their pixels: the track's dark line,
// the corridor's red, the white ground. Channels are 0 to 255.
#pragma once

#include <QColor>

namespace brellum::testing {

inline bool IsDark(QColor c) { return c.red() < 110 && c.green() < 110 && c.blue() < 110; }
inline bool IsRed(QColor c) { return c.red() > 200 && c.green() < 90 && c.blue() < 90; }
inline bool IsWhite(QColor c) { return c.red() > 235 && c.green() > 235 && c.blue() > 235; }

}  // namespace brellum::testing
