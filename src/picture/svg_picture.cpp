#include "picture/svg_picture.h"

#include <cstdio>

#include "picture/number_text.h"
#include "picture/xml_text.h"
#include "platform/file_system.h"

namespace brellum::picture {
namespace {

constexpr int kDecimals = 3;  // of view units in path data

std::string Colour(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string Number(double value) {
  std::string text;
  AppendDecimals(text, value, kDecimals);
  return text;
}

// Path data: one subpath per path, closed ones ending in Z.
std::string PathData(const std::vector<ViewPath>& paths, bool closed) {
  std::string d;
  for (const ViewPath& path : paths) {
    for (std::size_t i = 0; i < path.size(); ++i) {
      d += i == 0 ? 'M' : 'L';
      AppendDecimals(d, path[i].x, kDecimals);
      d += ',';
      AppendDecimals(d, path[i].y, kDecimals);
      d += ' ';
    }
    if (closed && !path.empty()) d += "Z ";
  }
  return d;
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
        d += "h1v1h-1z";
      }
  return "<pattern id=\"hatch\" width=\"8\" height=\"8\" patternUnits=\"userSpaceOnUse\">"
         "<path d=\"" +
         d + "\" fill=\"" + Colour(look.corridorFill) + "\"/></pattern>";
}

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

}  // namespace

std::string SvgText(const CorridorScene& scene, const std::string& title) {
  const PictureLook& look = scene.look;
  const std::string width = Number(scene.size.width), height = Number(scene.size.height);
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      width + "\" height=\"" + height + "\" viewBox=\"0 0 " + width + " " + height + "\">\n";
  svg += "<title>" + EscapedXml(title) + "</title>\n";
  svg += "<defs>" + HatchPattern(look) + "</defs>\n";
  svg += "<rect id=\"background\" width=\"" + width + "\" height=\"" + height + "\" fill=\"" + Colour(look.background) +
         "\"/>\n";
  svg += "<path id=\"corridor\" d=\"" + PathData(scene.corridorRings, true) +
         "\" fill=\"url(#hatch)\" fill-rule=\"nonzero\" stroke=\"" + Colour(look.corridorLine) + "\" stroke-width=\"" +
         std::to_string(look.corridorLineWidth) + "\" stroke-linejoin=\"round\"/>\n";
  svg += "<path id=\"track\" d=\"" + PathData(scene.trackSegments, false) + "\" fill=\"none\" stroke=\"" +
         Colour(look.track) + "\" stroke-width=\"" + Number(look.trackLineWidth) +
         "\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n";
  svg += Marks(scene) + ScaleBarElement(scene) + Text("caption", scene.captionAt, scene.caption, look);
  svg += "</svg>\n";
  return svg;
}

void WriteSvgPicture(const std::string& name, const CorridorDrawing& drawing) {
  const PictureLook look;
  const CorridorScene scene = SceneFor(drawing, FittedView(drawing, kSvgSize, look), PathDetail::Full, look);
  platform::ReplacingFile file(platform::PathFromUtf8(name));
  file.Write(SvgText(scene, "Corridor of " + drawing.SourceFile()));
  file.Commit();
}

}  // namespace brellum::picture
