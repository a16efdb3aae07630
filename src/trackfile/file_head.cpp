/*
 * Loads the start of a file into memory and cuts the first line out of such a buffer. The line
 * functions return views into the caller's text, so that text must outlive them.
 */
#include "trackfile/file_head.h"

#include "errors/errors.h"
#include "platform/file_system.h"
#include "platform/path_text.h"
#include "trackfile/field_values.h"

namespace brellum::trackfile {

std::string ReadHead(const std::string& name) {
  try {
    platform::ReadingFile file(platform::PathFromUtf8(name));
    std::string head(kHeadSize, '\0');
    std::size_t filled = 0;
    // A read may deliver less than asked, so reading goes on until the buffer is full or a read
    // returns 0.
    while (filled < head.size()) {
      const std::size_t got = file.Read(head.data() + filled, head.size() - filled);
      if (got == 0) break;
      filled += got;
    }
    head.resize(filled);
    return head;
  } catch (const errors::InOutError& error) {
    throw error.At(PlaceText(name, 0));
  }
}

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (text.starts_with(kMark)) text.remove_prefix(kMark.size());
  return text;
}

std::string_view FirstLineOf(std::string_view head) {
  const std::string_view text = WithoutByteOrderMark(head);
  // Without a line end the search gives npos and the whole text is the line.
  return text.substr(0, text.find_first_of("\r\n"));
}

}  // namespace brellum::trackfile
