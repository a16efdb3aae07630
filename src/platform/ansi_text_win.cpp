#include <windows.h>

#include <climits>
#include <optional>

#include "platform/ansi_text.h"

namespace brellum {
namespace {

// `text` of code page `codePage` as UTF-16; empty optional when the conversion fails.
std::optional<std::wstring> WideFrom(UINT codePage, DWORD flags, std::string_view text) {
  std::wstring wide;
  if (text.empty()) return wide;
  if (text.size() > INT_MAX) return std::nullopt;
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  wide.resize(static_cast<std::size_t>(length));
  if (MultiByteToWideChar(codePage, flags, text.data(), size, wide.data(), length) != length) return std::nullopt;
  return wide;
}

// UTF-16 text in code page `codePage`. Unless the page is UTF-8, a character without an
// exact counterpart there (one that would need a best-fit or the default character)
// fails the conversion.
std::optional<std::string> NarrowTo(UINT codePage, const std::wstring& wide) {
  std::string text;
  if (wide.empty()) return text;
  if (wide.size() > INT_MAX) return std::nullopt;
  const bool utf8 = codePage == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL usedDefault = FALSE;
  BOOL* const usedDefaultOut = utf8 ? nullptr : &usedDefault;
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefaultOut);
  if (length <= 0 || usedDefault) return std::nullopt;
  text.resize(static_cast<std::size_t>(length));
  if (WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr, usedDefaultOut) != length ||
      usedDefault)
    return std::nullopt;
  return text;
}

}  // namespace

std::string AnsiFromUtf8(std::string_view utf8Text) {
  const auto wide = WideFrom(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Text);
  const auto ansi = wide ? NarrowTo(GetACP(), *wide) : std::nullopt;
  if (!ansi) throw AnsiTextError(std::string(utf8Text));
  return *ansi;
}

std::string Utf8FromAnsi(std::string_view ansiText) {
  // Bytes that are no character of a double-byte page come out as U+FFFD, never lost.
  const auto wide = WideFrom(GetACP(), 0, ansiText);
  const auto utf8 = wide ? NarrowTo(CP_UTF8, *wide) : std::nullopt;
  if (!utf8) throw AnsiTextError(std::string(ansiText));
  return *utf8;
}

}  // namespace brellum
