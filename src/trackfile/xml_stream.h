// XML documents read as a stream of elements, in blocks, through expat: memory stays
// small however long the file, and nothing is kept that the handler does not keep.
//
// Encoding: as the byte-order mark or the XML declaration says, UTF-8 (the default),
// UTF-16, ISO-8859-1 or US-ASCII; any other is refused as an unknown encoding. Names and
// texts reach the handler in UTF-8. Namespaces are resolved: an element's name is its
// namespace's URI and its local name, whatever prefix the document gives it. Entities:
// the predefined ones and character references only; a document that declares entities
// of its own is refused (no track format needs them, and they are how an XML bomb
// grows), and no external entity or document type is ever fetched.
//
// Every error names the file and, where the parser knows it, the line and column:
// "'<file>', line <l>, column <c>: XML error: <what>". An error raised by the handler
// ends the reading and reaches the caller as it was raised.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace brellum::trackfile {

struct XmlName {
  std::string_view Space;  // the namespace's URI; empty for none
  std::string_view Local;
};

// The attributes of a start tag.
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
  // The value of the attribute of that local name and no namespace.
  std::optional<std::string_view> Value(std::string_view local) const;

 private:
  const char** pairs_;  // name, value, name, value, …, null
};

// Where in the document the parser stands, asked only when an error must say it.
class XmlPosition {
 public:
  virtual std::size_t Line() const = 0;    // 1-based
  virtual std::size_t Column() const = 0;  // 1-based
 protected:
  ~XmlPosition() = default;
};

class XmlHandler {
 public:
  virtual void StartElement(const XmlName& name, const XmlAttributes& attributes, const XmlPosition& at) = 0;
  virtual void EndElement(const XmlName& name, const XmlPosition& at) = 0;
  // Character data, in pieces of any size.
  virtual void Text(std::string_view text, const XmlPosition& at) = 0;

 protected:
  ~XmlHandler() = default;
};

// Reads the document in the file `name` (UTF-8) to its end through the handler.
void ReadXmlFile(const std::string& name, XmlHandler& handler);

// Whether the document whose first bytes are `head` opens with a root element of that
// local name, in any namespace; false when the head does not begin as XML does (a '<'
// after blanks, in UTF-8 or UTF-16) or ends before the root element. A document that
// begins as XML but breaks before its root element raises the XML error, naming `file`.
bool RootElementIs(std::string_view head, std::string_view file, std::string_view local);

}  // namespace brellum::trackfile
