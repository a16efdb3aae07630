// A window's text as UTF-8: the window's controls hold UTF-16, Brellum's logic UTF-8.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace brellum::win32 {

// A window's text (a control's caption or contents) as UTF-8, and setting it from UTF-8.
std::string WindowTextUtf8(HWND window);
void SetWindowTextUtf8(HWND window, std::string_view text);

}  // namespace brellum::win32
