// The corridor picture as an SVG file: the scene of a view of kSvgSize fitted to the
// drawing, on a white background, the caption as text. Its paths are at screen detail
// (view_path.h), as the window's pane paints them: a point is left out where that moves
// the line by no more than about half a view unit, so a corridor of a million points
// makes a file of hundreds of kilobytes to a few megabytes, which every SVG reader takes
// (libxml2 reads no attribute above 10 MB). Positions are written to a tenth of a view unit. The file is
// UTF-8 and is replaced only when complete (a failure raises InOutError and leaves an
// earlier file whole).
#pragma once

#include <string>

#include "picture/corridor_drawing.h"
#include "picture/corridor_scene.h"

namespace brellum::picture {

inline constexpr ViewSize kSvgSize{1200, 800};

// The SVG text of a scene; `title` names the picture.
std::string SvgText(const CorridorScene& scene, const std::string& title);

// Writes the drawing fitted to kSvgSize as the SVG file `name` (UTF-8).
void WriteSvgPicture(const std::string& name, const CorridorDrawing& drawing);

}  // namespace brellum::picture
