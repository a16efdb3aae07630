/*
 * Drives expat over a whole file or over just its first bytes. ReadXmlFile fills expat's own
 * buffer block by block, and expat calls back into Parser, which hands elements and text to the
 * handler; RootElementIs runs the same Parser without a handler and stops at the first start tag.
 * An exception cannot travel through expat, so a callback stores it and stops the parser, and
 * Parse raises it again once expat has returned.
 */
#include "trackfile/xml_stream.h"

#include <expat.h>

#include <algorithm>
#include <exception>
#include <new>

#include "errors/errors.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "trackfile/field_values.h"
#include "trackfile/file_head.h"

namespace brellum::trackfile {
namespace {

// Stands between a namespace's URI and the local name in the names expat reports; a
// URI holds no line feed.
constexpr char kNamespaceSeparator = '\n';

// The results are views into `name`, so in a callback they last only as long as expat's string.
// "uri", a line feed and "trk" give Space "uri" and Local "trk"; without a separator Space is
// empty.
XmlName SplitName(std::string_view name) {
  const std::size_t separator = name.rfind(kNamespaceSeparator);
  if (separator == std::string_view::npos) return {{}, name};
  return {name.substr(0, separator), name.substr(separator + 1)};
}

// One expat parser that feeds the handler and keeps the first fault that must end it.
class Parser final : public XmlPosition {
 public:
  Parser(XmlHandler* handler, std::string_view file)
      : parser_(XML_ParserCreateNS(nullptr, kNamespaceSeparator)), handler_(handler), file_(file) {
    if (parser_ == nullptr) throw std::bad_alloc();
    // Expat hands this address back to each callback, so the object must stay where it is; hence
    // no copies.
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, &Parser::OnStart, &Parser::OnEnd);
    XML_SetCharacterDataHandler(parser_, &Parser::OnText);
    XML_SetEntityDeclHandler(parser_, &Parser::OnEntityDeclaration);
  }
  ~Parser() { XML_ParserFree(parser_); }
  Parser(const Parser&) = delete;
  Parser& operator=(const Parser&) = delete;

  std::size_t Line() const override { return XML_GetCurrentLineNumber(parser_); }
  // Expat counts columns from 0, lines from 1.
  std::size_t Column() const override { return XML_GetCurrentColumnNumber(parser_) + 1; }

  // Parses the next `size` bytes placed in Buffer(); false once the document has stopped
  // (a root element was met where only that is sought).
  bool Parse(std::size_t size, bool last) {
    if (XML_ParseBuffer(parser_, static_cast<int>(size), last) == XML_STATUS_OK) return true;
    // The order matters: a stop by a stored exception or a refusal also leaves the code
    // XML_ERROR_ABORTED, so both must be ruled out before that code can mean that the root was
    // found.
    if (fault_) std::rethrow_exception(fault_);
    if (!refusal_.empty()) throw Failure(refusal_);
    if (XML_GetErrorCode(parser_) == XML_ERROR_ABORTED) return false;
    throw Failure(XML_ErrorString(XML_GetErrorCode(parser_)));
  }
  // The memory belongs to expat; fill it and call Parse with the number of bytes written before
  // asking for the next block.
  char* Buffer(std::size_t size) {
    void* buffer = XML_GetBuffer(parser_, static_cast<int>(size));
    if (buffer == nullptr) throw std::bad_alloc();
    return static_cast<char*>(buffer);
  }

  // The root element's name, once met when there is no handler.
  const std::optional<std::string>& Root() const { return root_; }

 private:
  errors::Error Failure(std::string_view what) const {
    return errors::Error(PlaceText(file_, Line(), {}, Column()) + ": XML error: " + std::string(what));
  }

  template <typename Step>
  static void Guarded(void* user, Step step) {
    Parser& self = *static_cast<Parser*>(user);
    if (self.fault_) return;  // expat may still call back after being stopped
    try {
      step(self);
    } catch (...) {
      // Only the first exception is kept, since the check above turns later callbacks away.
      self.fault_ = std::current_exception();
      XML_StopParser(self.parser_, XML_FALSE);
    }
  }
  static void XMLCALL OnStart(void* user, const XML_Char* name, const XML_Char** attributes) {
    Guarded(user, [&](Parser& self) {
      if (self.handler_ == nullptr) {
        // Copied, because expat's string does not outlive the callback; it still holds the
        // namespace, which RootElementIs splits off.
        self.root_ = name;
        XML_StopParser(self.parser_, XML_FALSE);
        return;
      }
      self.handler_->StartElement(SplitName(name), XmlAttributes(attributes), self);
    });
  }
  static void XMLCALL OnEnd(void* user, const XML_Char* name) {
    Guarded(user, [&](Parser& self) {
      if (self.handler_ != nullptr) self.handler_->EndElement(SplitName(name), self);
    });
  }
  static void XMLCALL OnText(void* user, const XML_Char* text, int length) {
    Guarded(user, [&](Parser& self) {
      if (self.handler_ != nullptr) self.handler_->Text({text, static_cast<std::size_t>(length)}, self);
    });
  }
  static void XMLCALL OnEntityDeclaration(void* user, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                          const XML_Char*, const XML_Char*, const XML_Char*) {
    Parser& self = *static_cast<Parser*>(user);
    // A declaration comes before the references to it, so stopping here means none of them is
    // expanded. This holds with and without a handler.
    self.refusal_ = "the document declares entities of its own, which no track file needs";
    XML_StopParser(self.parser_, XML_FALSE);
  }

  XML_Parser parser_;
  XmlHandler* handler_;  // none: only the root element is sought
  std::string_view file_;
  std::exception_ptr fault_;
  std::string refusal_;
  std::optional<std::string> root_;
};

// Begins with '<' after blanks, or as UTF-16 does.
bool BeginsAsXml(std::string_view head) {
  head = WithoutByteOrderMark(head);
  if (head.starts_with("\xFE\xFF") || head.starts_with("\xFF\xFE")) return true;
  // UTF-16 without a byte-order mark shows as '<' beside a zero byte. The explicit length 2 is
  // needed, as a plain literal would end at the zero.
  if (head.starts_with(std::string_view("\0<", 2)) || head.starts_with(std::string_view("<\0", 2))) return true;
  const std::size_t first = head.find_first_not_of(" \t\r\n");
  return first != std::string_view::npos && head[first] == '<';
}

}  // namespace

std::optional<std::string_view> XmlAttributes::Value(std::string_view local) const {
  // An attribute in a namespace is reported with its URI in front, so comparing the whole name
  // passes it over.
  for (const char** pair = pairs_; *pair != nullptr; pair += 2)
    if (std::string_view(pair[0]) == local) return std::string_view(pair[1]);
  return std::nullopt;
}

void ReadXmlFile(const std::string& name, XmlHandler& handler) {
  constexpr std::size_t kBlockSize = std::size_t{1} << 20;
  Parser parser(&handler, name);
  try {
    platform::ReadingFile file(platform::PathFromUtf8(name));
    for (;;) {
      char* block = parser.Buffer(kBlockSize);
      const std::size_t got = file.Read(block, kBlockSize);
      // The empty read is passed on as the last block, which lets expat report a document that
      // ends too early. The result can be ignored: with a handler, every stop comes from an
      // exception or a refusal, and Parse throws for both.
      parser.Parse(got, got == 0);
      if (got == 0) return;
    }
  } catch (const errors::InOutError& error) {
    throw error.At(PlaceText(name, 0));
  }
}

bool RootElementIs(std::string_view head, std::string_view file, std::string_view local) {
  if (!BeginsAsXml(head)) return false;
  Parser parser(nullptr, file);
  std::copy(head.begin(), head.end(), parser.Buffer(head.size()));
  // A head shorter than kHeadSize is taken as the whole document, so a missing root element is an
  // XML error. A full head may be cut off anywhere, so its end is no error and a root not yet met
  // gives false.
  parser.Parse(head.size(), head.size() < kHeadSize);
  return parser.Root() && SplitName(*parser.Root()).Local == local;
}

}  // namespace brellum::trackfile
