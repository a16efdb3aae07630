/*
 * Carries text between a window and UTF-8 callers, converting at each Win32 call.
 */
#include "win32/window_text.h"

#include "platform/text_encoding.h"

namespace brellum::win32 {

std::string WindowTextUtf8(HWND window) {
  // GetWindowTextLengthW leaves out the terminating null, so one more is reserved for it; text
  // "abc" gets a buffer of 4.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  // Cut to the count really copied, which drops the null and gives an empty string when nothing
  // was read.
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return platform::Utf8FromWide(text);
}

void SetWindowTextUtf8(HWND window, std::string_view text) {
  SetWindowTextW(window, platform::WideFromUtf8(text).c_str());
}

}  // namespace brellum::win32
