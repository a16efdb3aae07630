// The text of a track file as lines, read in large blocks. A line ends at a carriage
// return, a carriage return with a line feed, a carriage return twice with a line feed
// (a CR LF file passed through a text-mode copy), or a line feed alone; the character of
// code 26 ends the text, and the last line needs no line end. Lines have no length
// limit unless the reader asks for one.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/file_system.h"

namespace brellum::trackfile {

class TrackTextReader {
 public:
  explicit TrackTextReader(platform::ReadingFile& file);

  // The text has ended: nothing but a line end's line feed is left before the end of
  // the file or a character of code 26.
  bool AtEnd();

  // The next line without its line end, valid until the next call; empty at the end.
  std::string_view NextLine();
  // The same, or nothing (having read little more than `maxLength` bytes) when the
  // line is longer than that.
  std::optional<std::string_view> NextLineOfAtMost(std::size_t maxLength);

 private:
  // Reads the next block behind the unread text; false when the text has ended.
  bool ReadMore();
  void SkipLineFeedOfLineEnd();

  platform::ReadingFile& file_;
  std::unique_ptr<char[]> buffer_;  // not zeroed: only what was read is looked at
  std::size_t capacity_;
  std::size_t begin_ = 0;  // first unread character
  std::size_t end_ = 0;    // end of the text read so far
  bool textEnded_ = false;
  bool afterCarriageReturn_ = false;
};

}  // namespace brellum::trackfile
