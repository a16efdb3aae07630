/*
 * Follows the XML parser's events with a stack of open elements and collects the lines and tracks
 * found inside placemarks. Coordinates are element text here, so text gathers in text_ and is
 * turned into points when the element closes, or earlier for long coordinate lists. Paths get
 * their name only when the placemark closes, which covers several geometries in one placemark and
 * a name written after them. Finish hands the collected paths over once parsing is done.
 */
#include "trackfile/kml_file.h"

#include <algorithm>
#include <vector>

#include "errors/errors.h"
#include "trackfile/track_file.h"
#include "trackfile/xml_coordinate.h"
#include "trackfile/xml_stream.h"

namespace brellum::trackfile {
namespace {

constexpr std::string_view kExtensionSpace = "http://www.google.com/kml/ext/2.2";
constexpr std::string_view kBlanks = " \t\r\n";

// What an open element is to the reader.
enum class KmlPart { Root, Placemark, Line, Coordinates, Track, Coord, Name, Other };

class KmlReader final : public XmlHandler {
 public:
  KmlReader(const std::string& file, const geo::StepProgress& progress) : file_(file), paths_(progress) {}

  void StartElement(const XmlName& name, const XmlAttributes&, const XmlPosition&) override {
    if (open_.empty()) {
      space_ = name.Space;
      open_.push_back(KmlPart::Root);
      return;
    }
    open_.push_back(Entered(name));
  }
  void EndElement(const XmlName&, const XmlPosition& at) override {
    switch (open_.back()) {
      // Text() has already taken the tuples followed by a blank; what remains is the last one, if
      // no blank came after it.
      case KmlPart::Coordinates: AddTuples(text_, at); break;
      case KmlPart::Coord: AddCoord(text_, at); break;
      case KmlPart::Name: placemarkName_ = text_; break;
      case KmlPart::Placemark: paths_.NamePathsFrom(placemarkFirstPath_, placemarkName_); break;
      default: break;
    }
    PopPart();
  }
  void Text(std::string_view text, const XmlPosition& at) override {
    switch (open_.back()) {
      case KmlPart::Name: AppendToName(text_, text); break;
      case KmlPart::Coord: AppendTupleText(text, at); break;
      case KmlPart::Coordinates: {
        // A long line's coordinates arrive in pieces: the whole tuples go now, so that
        // the text kept stays short.
        AppendTupleText(text, at);
        // With "1,2 3,4 5" held, the last blank is at index 7: "1,2 3,4" becomes points and " 5"
        // stays, because the next piece may continue that number.
        const std::size_t lastBlank = text_.find_last_of(kBlanks);
        // No blank yet means that the tuple may still be growing, so it is kept whole.
        if (lastBlank == std::string::npos) return;
        AddTuples(std::string_view(text_).substr(0, lastBlank), at);
        text_.erase(0, lastBlank);
        break;
      }
      default: break;
    }
  }

  FileTracks Finish() && { return std::move(paths_).Finish(file_, kWgs84Datum, "LineString or gx:Track"); }

 private:
  KmlPart Entered(const XmlName& name) {
    const KmlPart parent = open_.back();
    if (name.Space == kExtensionSpace) {
      // Being inside an open placemark at any depth is enough, so tracks wrapped in a grouping
      // element are found too. LineString below works the same way.
      if (name.Local == "Track" && placemarks_ > 0) return StartPath(KmlPart::Track);
      if (name.Local == "coord" && parent == KmlPart::Track) return StartText(KmlPart::Coord);
      return KmlPart::Other;
    }
    if (name.Space != space_) return KmlPart::Other;
    if (name.Local == "Placemark") {
      ++placemarks_;
      // The count before any path of this placemark is the index its first path will get;
      // NamePathsFrom starts there at the end tag.
      placemarkFirstPath_ = paths_.PathCount();
      // Without this, a placemark that has no name would inherit the previous one's.
      placemarkName_.clear();
      return KmlPart::Placemark;
    }
    if (name.Local == "name" && parent == KmlPart::Placemark) return StartText(KmlPart::Name);
    if (name.Local == "LineString" && placemarks_ > 0) return StartPath(KmlPart::Line);
    if (name.Local == "coordinates" && parent == KmlPart::Line) return StartText(KmlPart::Coordinates);
    return KmlPart::Other;
  }
  KmlPart StartPath(KmlPart part) {
    paths_.StartPath();
    return part;
  }
  KmlPart StartText(KmlPart part) {
    // Names, coordinates and coords share this buffer, so each starts by dropping what the last
    // one left.
    text_.clear();
    return part;
  }
  void PopPart() {
    // The part must be looked at before it is popped.
    if (open_.back() == KmlPart::Placemark) --placemarks_;
    open_.pop_back();
  }

  // A tuple is tens of characters: one that runs on is no coordinate, and is refused
  // before it fills the memory.
  void AppendTupleText(std::string_view text, const XmlPosition& at) {
    constexpr std::size_t kLongestTuple = 4096;
    text_ += text;
    // Only the unfinished tuple after the last blank is measured. When there is no blank, npos + 1
    // wraps to 0 and the whole text counts as one tuple.
    if (text_.size() - std::min(text_.find_last_of(kBlanks) + 1, text_.size()) <= kLongestTuple) return;
    // The error quotes just the last 40 bytes; the text is longer than 4096 here, so the
    // subtraction cannot wrap.
    throw errors::ConversionError(text_.substr(text_.size() - 40) + "…",
                                  PlaceText(file_, at.Line(), "coordinates", at.Column()));
  }

  // Each blank-separated tuple of `text`: longitude, latitude and perhaps altitude,
  // separated by commas.
  void AddTuples(std::string_view text, const XmlPosition& at) {
    for (std::size_t begin = text.find_first_not_of(kBlanks); begin != std::string_view::npos;) {
      const std::size_t end = std::min(text.find_first_of(kBlanks, begin), text.size());
      const std::string_view tuple = text.substr(begin, end - begin);
      // "7.5,50.1,120" gives longitude "7.5" and latitude "50.1", and the altitude is dropped. A
      // tuple without a comma is all longitude with an empty latitude, so it fails as a number
      // instead of being skipped.
      const std::size_t comma = tuple.find(',');
      const std::string_view latitude = comma == std::string_view::npos ? "" : tuple.substr(comma + 1);
      AddPoint(tuple.substr(0, comma), latitude.substr(0, latitude.find(',')), at);
      // At the end of the text this search yields npos, which ends the loop.
      begin = text.find_first_not_of(kBlanks, end);
    }
  }
  // A gx:coord: longitude, latitude and altitude separated by blanks.
  void AddCoord(std::string_view text, const XmlPosition& at) {
    std::string_view fields[2];
    for (std::string_view& field : fields) {
      // When only blanks or nothing is left, the search gives npos; the minimum then removes all
      // the text and the field comes out empty. The altitude is never taken out, as there are just
      // two fields.
      text.remove_prefix(std::min(text.find_first_not_of(kBlanks), text.size()));
      field = text.substr(0, text.find_first_of(kBlanks));
      text.remove_prefix(field.size());
    }
    AddPoint(fields[0], fields[1], at);
  }
  void AddPoint(std::string_view longitude, std::string_view latitude, const XmlPosition& at) {
    // KML writes longitude first, while the builder takes latitude first, so the order is swapped
    // here.
    const long double lon = XmlCoordinate(longitude, 180, file_, "longitude", at);
    paths_.AddPoint(XmlCoordinate(latitude, 90, file_, "latitude", at), lon);
  }
  const std::string& file_;
  FileTracksBuilder paths_;
  std::vector<KmlPart> open_;
  std::string space_;   // of the root element
  std::string text_;    // of the open name, coordinates or coord
  int placemarks_ = 0;  // open
  std::size_t placemarkFirstPath_ = 0;
  std::string placemarkName_;
};

}  // namespace

bool IsKmlHead(std::string_view head, std::string_view file) { return RootElementIs(head, file, "kml"); }

FileTracks ReadKmlFile(const std::string& name, const geo::StepProgress& progress) {
  KmlReader reader(name, progress);
  ReadXmlFile(name, reader);
  // Finish moves the paths out of the reader, so it must come last, after the whole file has been
  // parsed.
  return std::move(reader).Finish();
}

}  // namespace brellum::trackfile
