// Text inside the Windows window is UTF-16, as the Win32 API takes it; everywhere else in
// Brellum it is UTF-8. These convert between the two at the window's edge. A lone
// surrogate (which an edit box may hold) becomes U+FFFD rather than failing.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace brellum {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// A window's text (a control's caption or contents) as UTF-8, and setting it from UTF-8.
std::string WindowTextUtf8(HWND window);
void SetWindowTextUtf8(HWND window, std::string_view text);

}  // namespace brellum
