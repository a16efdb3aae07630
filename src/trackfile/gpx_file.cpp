/*
 * Follows the XML parser's events with a stack of open elements and feeds a FileTracksBuilder.
 * Each start tag pushes one part and each end tag pops one, so the top of the stack is the parent
 * of the next element. An element counts only under the parent expected for it; others are pushed
 * as Other, which keeps the stack in step. Points go to the builder at their start tag, since the
 * coordinates are attributes.
 */
#include "trackfile/gpx_file.h"

#include <vector>

#include "trackfile/track_file.h"
#include "trackfile/xml_coordinate.h"
#include "trackfile/xml_stream.h"

namespace brellum::trackfile {
namespace {

// What an open element is to the reader.
enum class GpxPart { Root, Track, Segment, Route, Name, Other };

class GpxReader final : public XmlHandler {
 public:
  GpxReader(const std::string& file, const geo::StepProgress& progress) : file_(file), tracks_(progress) {}

  void StartElement(const XmlName& name, const XmlAttributes& attributes, const XmlPosition& at) override {
    if (open_.empty()) {
      space_ = name.Space;
      open_.push_back(GpxPart::Root);
      return;
    }
    // An element of a foreign namespace becomes Other, even if its local name is "trk".
    open_.push_back(name.Space == space_ ? Entered(name.Local, attributes, at) : GpxPart::Other);
  }
  void EndElement(const XmlName&, const XmlPosition&) override {
    // A Name part opens only directly inside a track or route, whose StartPath has already run, so
    // PathCount() is at least 1 and the last path is the one to name.
    if (open_.back() == GpxPart::Name) tracks_.NamePathsFrom(tracks_.PathCount() - 1, name_);
    open_.pop_back();
  }
  void Text(std::string_view text, const XmlPosition&) override {
    if (open_.back() == GpxPart::Name) AppendToName(name_, text);
  }

  FileTracks Finish() && { return std::move(tracks_).Finish(file_, kWgs84Datum, "track or route"); }

 private:
  GpxPart Entered(std::string_view local, const XmlAttributes& attributes, const XmlPosition& at) {
    const GpxPart parent = open_.back();
    if (parent == GpxPart::Root && (local == "trk" || local == "rte")) {
      tracks_.StartPath();
      return local == "trk" ? GpxPart::Track : GpxPart::Route;
    }
    if (parent == GpxPart::Track && local == "trkseg") {
      tracks_.StartSegment();
      return GpxPart::Segment;
    }
    // The point itself falls through to Other, so a name inside a point is not taken for the name
    // of its track.
    if ((parent == GpxPart::Segment && local == "trkpt") || (parent == GpxPart::Route && local == "rtept"))
      AddPoint(attributes, at);
    if ((parent == GpxPart::Track || parent == GpxPart::Route) && local == "name") {
      name_.clear();
      return GpxPart::Name;
    }
    return GpxPart::Other;
  }

  void AddPoint(const XmlAttributes& attributes, const XmlPosition& at) {
    // A missing attribute is passed on as empty text, which the number grammar does not accept.
    // Latitude is read first, so it is the one reported when both are bad.
    const long double latitude = XmlCoordinate(attributes.Value("lat").value_or(""), 90, file_, "latitude", at);
    tracks_.AddPoint(latitude, XmlCoordinate(attributes.Value("lon").value_or(""), 180, file_, "longitude", at));
  }
  // Held by reference: the file name must outlive the reader.
  const std::string& file_;
  FileTracksBuilder tracks_;
  std::vector<GpxPart> open_;
  std::string space_;  // of the root element
  std::string name_;
};

}  // namespace

bool IsGpxHead(std::string_view head, std::string_view file) { return RootElementIs(head, file, "gpx"); }

FileTracks ReadGpxFile(const std::string& name, const geo::StepProgress& progress) {
  GpxReader reader(name, progress);
  ReadXmlFile(name, reader);
  return std::move(reader).Finish();
}

}  // namespace brellum::trackfile
