/*
 * Both conversions ask the Win32 function for the length with no buffer, then call it again to
 * fill a string of exactly that size. Text that is empty, too long for an int or fails the
 * measuring call gives an empty string, so a caller cannot tell these apart.
 */
#include "platform/wide_text.h"

#include <windows.h>

#include <climits>

namespace brellum {

std::wstring WideFromUtf8(std::string_view text) {
  std::wstring wide;
  // The API takes its lengths as int and fails on a length of 0, so both cases end before the
  // cast.
  if (text.empty() || text.size() > INT_MAX) return wide;
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  if (length <= 0) return wide;
  wide.resize(static_cast<std::size_t>(length));
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string Utf8FromWide(std::wstring_view text) {
  std::string utf8;
  if (text.empty() || text.size() > INT_MAX) return utf8;
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return utf8;
  utf8.resize(static_cast<std::size_t>(length));
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

}  // namespace brellum
