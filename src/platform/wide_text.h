// Windows only: the Win32 API takes text as UTF-16, while Brellum's text is UTF-8
// everywhere else. These convert between the two at the API's edge. A lone surrogate
// (which an edit box may hold) becomes U+FFFD rather than failing.
#pragma once

#include <string>
#include <string_view>

namespace brellum {

std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

}  // namespace brellum
