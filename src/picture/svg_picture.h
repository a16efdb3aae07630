// The corridor picture as an SVG file: the scene of a view of kSvgSize fitted to the
// drawing, on a white background, every outline point kept, the caption as text. The
// file is UTF-8 and is replaced only when complete (a failure raises InOutError and
// leaves an earlier file whole).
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
