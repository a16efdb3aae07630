#include <windows.h>

#include <streambuf>
#include <string>

#include "cli/console_text.h"
#include "platform/text_encoding.h"

namespace brellum::cli {
namespace {

// Collects the stream's UTF-8 bytes and writes each whole character to the console as
// UTF-16 when the stream is flushed (std::endl, and every write to an unbuffered
// std::cerr).
class ConsoleBuffer : public std::streambuf {
 public:
  explicit ConsoleBuffer(HANDLE console) : console_(console) {}

 protected:
  int_type overflow(int_type byte) override {
    if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
    pending_.push_back(traits_type::to_char_type(byte));
    return byte;
  }

  int sync() override {
    const std::size_t whole = WholeUtf8Prefix(pending_);
    const std::wstring text = platform::WideFromUtf8(std::string_view(pending_).substr(0, whole));
    pending_.erase(0, whole);
    DWORD written = 0;
    return text.empty() || WriteConsoleW(console_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)
               ? 0
               : -1;
  }

 private:
  HANDLE console_;
  std::string pending_;
};

}  // namespace

void WriteConsoleAsText(std::ostream& stream, unsigned long which) {
  const HANDLE handle = GetStdHandle(which);
  DWORD mode = 0;
  if (handle == INVALID_HANDLE_VALUE || handle == nullptr || !GetConsoleMode(handle, &mode)) return;
  // Never destroyed: the standard streams are flushed after every other static object
  // has gone.
  stream.rdbuf(new ConsoleBuffer(handle));
}

}  // namespace brellum::cli
