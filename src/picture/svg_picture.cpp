/*
 * Turns a corridor scene into SVG markup. One writer produces the whole document, and both entry
 * points go through it: one collects the text in a string, the other fits a drawing, builds its
 * scene and sends the text to a file. Small elements are built as strings, while the long path
 * data goes piece by piece into the output. SVG paints in document order, so the order of the
 * writes decides what lies on top.
 */
#include "picture/svg_picture.h"

#include <cmath>
#include <cstdio>

#include "picture/number_text.h"
#include "picture/text_output.h"
#include "picture/xml_text.h"

namespace brellum::picture {
namespace {

constexpr int kDecimals = 3;  // of view units in path data

std::string Colour(Rgb c) {
  // Holds exactly the # sign, six hex digits and the terminating null.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string Number(double value) {
  std::string text;
  AppendDecimals(text, value, kDecimals);
  return text;
}

// Path data in tenths of a view unit, finer than screen detail's half unit: each
// subpath an absolute move and then relative lines, each step taken between positions
// already rounded so that no rounding adds up along the path; closed ones end in Z.
void WritePathData(TextOutput& d, const std::vector<ViewPath>& paths, bool closed) {
  const auto appendTenths = [](TextOutput& d, long long tenths) { d.AppendDecimals(tenths / 10.0, 1); };
  for (const ViewPath& path : paths) {
    // Starting from zero makes the first step of each subpath its absolute position, as M needs;
    // carrying the last position over from the previous path would misplace it.
    long long lastX = 0, lastY = 0;
    for (std::size_t i = 0; i < path.size(); ++i) {
      // For x at 1.26, 2.52 and 3.78 the tenths are 13, 25 and 38, written as 1.3, 1.2 and 1.3,
      // which sum to the rounded 3.8. Rounding the steps themselves would give 1.3 three times and
      // end at 3.9.
      const long long x = std::llround(path[i].x * 10), y = std::llround(path[i].y * 10);
      // The l is written once; SVG reads the coordinate pairs after it as further relative lines.
      d << (i == 0 ? "M" : i == 1 ? " l" : " ");
      appendTenths(d, x - lastX);
      d << ',';
      appendTenths(d, y - lastY);
      lastX = x, lastY = y;
    }
    if (closed && !path.empty()) d << " Z";
    d << ' ';
  }
}

// The hatch tile as a pattern of one-unit squares, repeated from the view's origin.
std::string HatchPattern(const PictureLook& look) {
  std::string d;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (HatchTileHas(look.corridorHatch, x, y)) {
        d += 'M';
        d += std::to_string(x);
        d += ',';
        d += std::to_string(y);
        // Column 3 of row 2 gives M3,2h1v1h-1z, the square from 3,2 to 4,3.
        d += "h1v1h-1z";
      }
  // userSpaceOnUse measures the tile in view units from the origin; the default would size it
  // relative to the filled shape's bounding box.
  return "<pattern id=\"hatch\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\">"
         "<path d=\"" +
         d + "\" fill=\"" + Colour(look.corridorFill) + "\"/></pattern>";
}

// Only the text is escaped, so the id must already be valid inside an attribute.
std::string Text(const std::string& id, ViewPoint at, const std::string& text, const PictureLook& look) {
  return "<text id=\"" + id + "\" x=\"" + Number(at.x) + "\" y=\"" + Number(at.y) +
         "\" font-family=\"sans-serif\" font-size=\"" + Number(look.textSize) + "\" fill=\"" + Colour(look.text) +
         "\">" + EscapedXml(text) + "</text>\n";
}

std::string Marks(const CorridorScene& scene) {
  const PictureLook& look = scene.look;
  const double half = look.markSize / 2;
  std::string out;
  if (scene.start)
    out += "<circle id=\"start\" cx=\"" + Number(scene.start->x) + "\" cy=\"" + Number(scene.start->y) + "\" r=\"" +
           Number(half) + "\" fill=\"" + Colour(look.start) + "\"/>\n";
  // Written after the start circle, the square covers it where a track ends at its starting point.
  // A rect is placed by its upper left corner, hence the shift by half the mark.
  if (scene.end)
    out += "<rect id=\"end\" x=\"" + Number(scene.end->x - half) + "\" y=\"" + Number(scene.end->y - half) +
           "\" width=\"" + Number(look.markSize) + "\" height=\"" + Number(look.markSize) + "\" fill=\"" +
           Colour(look.end) + "\"/>\n";
  return out;
}

std::string ScaleBarElement(const CorridorScene& scene) {
  const ScaleBar& bar = scene.scaleBar;
  const PictureLook& look = scene.look;
  return "<g id=\"scale-bar\"><path d=\"M" + Number(bar.from.x) + "," + Number(bar.from.y) + " L" + Number(bar.to.x) +
         "," + Number(bar.to.y) + "\" stroke=\"" + Colour(look.text) + "\" stroke-width=\"3\"/>\n" +
         Text("scale-label", bar.labelAt, bar.label, look) + "</g>\n";
}

void WriteSvg(TextOutput& out, const CorridorScene& scene, const std::string& title) {
  const PictureLook& look = scene.look;
  const std::string width = Number(scene.size.width), height = Number(scene.size.height);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
      << "\" viewBox=\"0 0 " << width << " " << height << "\">\n";
  out << "<title>" << EscapedXml(title) << "</title>\n";
  out << "<defs>" << HatchPattern(look) << "</defs>\n";
  out << "<rect id=\"background\" width=\"" << width << "\" height=\"" << height << "\" fill=\""
      << Colour(look.background) << "\"/>\n";
  out << "<path id=\"corridor\" d=\"";
  WritePathData(out, scene.corridorRings, true);
  // Under the nonzero rule, overlapping rings that run the same way stay filled, and a hole stays
  // open only where its ring runs against the outer one.
  out << "\" fill=\"url(#hatch)\" fill-rule=\"nonzero\" stroke=\"" << Colour(look.corridorLine) << "\" stroke-width=\""
      << std::to_string(look.corridorLineWidth) << "\" stroke-linejoin=\"round\"/>\n";
  out << "<path id=\"track\" d=\"";
  WritePathData(out, scene.trackSegments, false);
  out << "\" fill=\"none\" stroke=\"" << Colour(look.track) << "\" stroke-width=\"" << Number(look.trackLineWidth)
      << "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n";
  out << Marks(scene) << ScaleBarElement(scene) << Text("caption", scene.captionAt, scene.caption, look);
  out << "</svg>\n";
}

}  // namespace

std::string SvgText(const CorridorScene& scene, const std::string& title) {
  return TextOf([&](TextOutput& out) { WriteSvg(out, scene, title); });
}

void WriteSvgPicture(const std::string& name, const CorridorDrawing& drawing) {
  const PictureLook look;
  // The same look goes to the fitting and to the scene, so both work from the same sizes. The
  // scene is complete before the file writer is called, so a failure in building it leaves the
  // file untouched.
  const CorridorScene scene = SceneFor(drawing, FittedView(drawing, kSvgSize, look), PathDetail::Screen, look);
  WriteTextFile(name, [&](TextOutput& out) { WriteSvg(out, scene, "Corridor of " + drawing.SourceFile()); });
}

}  // namespace brellum::picture
