/*
 * Cuts text into lines from one buffer whose unread part lies between begin_ and end_. ReadMore
 * moves that part to the front and appends to it, so a returned line is valid only until the next
 * call on the reader. A CR merely sets a flag, and the following call drops the rest of the line
 * end, even if it arrives in a later read.
 */
#include "trackfile/track_text.h"

#include <cstring>

namespace brellum::trackfile {
namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 20;
constexpr char kEndOfText = 26;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

TrackTextReader::TrackTextReader(platform::ReadingFile& file)
    : file_(file), buffer_(std::make_unique_for_overwrite<char[]>(kBlockSize)), capacity_(kBlockSize) {}

bool TrackTextReader::ReadMore() {
  if (textEnded_) return false;
  if (begin_ > 0) {  // keep the unread part, at the front
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  // Keeps at least half a block free, so a read never asks for 0 bytes and mistakes that for the
  // end.
  if (capacity_ - end_ < kBlockSize / 2) {  // a long line
    auto larger = std::make_unique_for_overwrite<char[]>(capacity_ * 2);
    std::memcpy(larger.get(), buffer_.get(), end_);
    buffer_ = std::move(larger);
    capacity_ *= 2;
  }
  const std::size_t got = file_.Read(buffer_.get() + end_, capacity_ - end_);
  if (got == 0) {
    textEnded_ = true;
    return false;
  }
  const char* block = buffer_.get() + end_;
  // A block starting with code 26 adds nothing yet returns true; callers loop, and the next call
  // returns false.
  if (const void* stop = std::memchr(block, kEndOfText, got)) {
    end_ += static_cast<std::size_t>(static_cast<const char*>(stop) - block);
    textEnded_ = true;
  } else {
    end_ += got;
  }
  return true;
}

void TrackTextReader::SkipLineFeedOfLineEnd() {
  if (!afterCarriageReturn_) return;
  afterCarriageReturn_ = false;
  // Two characters are needed to tell CR CR LF, one line end, from CR CR, which encloses an empty
  // line.
  while (end_ - begin_ < 2)
    if (!ReadMore()) break;
  const std::size_t left = end_ - begin_;
  if (left >= 1 && buffer_[begin_] == '\n')
    begin_ += 1;
  else if (left >= 2 && buffer_[begin_] == '\r' && buffer_[begin_ + 1] == '\n')
    begin_ += 2;
}

bool TrackTextReader::AtEnd() {
  SkipLineFeedOfLineEnd();
  while (begin_ == end_)
    if (!ReadMore()) return true;
  return false;
}

std::string_view TrackTextReader::NextLine() { return *NextLineOfAtMost(std::string_view::npos); }

std::optional<std::string_view> TrackTextReader::NextLineOfAtMost(std::size_t maxLength) {
  SkipLineFeedOfLineEnd();
  std::size_t scan = begin_;
  for (;;) {
    const char* data = buffer_.get();
    while (scan < end_ && !IsLineEnd(data[scan])) ++scan;
    const std::size_t scanned = scan - begin_;
    if (scanned > maxLength) return std::nullopt;
    if (scan < end_) break;
    if (!ReadMore()) {
      const std::string_view last(buffer_.get() + begin_, end_ - begin_);
      begin_ = end_;
      return last;
    }
    // ReadMore may have moved the text, so the position is rebuilt from its offset.
    scan = begin_ + scanned;
  }
  const std::string_view line(buffer_.get() + begin_, scan - begin_);
  afterCarriageReturn_ = buffer_[scan] == '\r';
  begin_ = scan + 1;
  return line;
}

}  // namespace brellum::trackfile
