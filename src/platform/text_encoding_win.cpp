#include <windows.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/text_encoding.h"

namespace brellum::platform {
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

// What becomes of a character that a code page has no exact counterpart for: it fails
// the conversion, or it is replaced by the page's best fit or default character ("?";
// U+FFFD in UTF-8, which lacks only lone surrogates).
enum class Unheld { Fails, IsReplaced };

// UTF-16 text in code page `codePage`, which is not UTF-8 when `unheld` is Fails.
std::optional<std::string> NarrowTo(UINT codePage, std::wstring_view wide, Unheld unheld) {
  std::string text;
  if (wide.empty()) return text;
  if (wide.size() > INT_MAX) return std::nullopt;
  const bool exact = unheld == Unheld::Fails;
  const DWORD flags = exact ? WC_NO_BEST_FIT_CHARS : 0;
  BOOL usedDefault = FALSE;
  BOOL* const usedDefaultOut = exact ? &usedDefault : nullptr;
  const int size = static_cast<int>(wide.size());
  const int length = WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefaultOut);
  if (length <= 0 || usedDefault) return std::nullopt;
  text.resize(static_cast<std::size_t>(length));
  if (WideCharToMultiByte(codePage, flags, wide.data(), size, text.data(), length, nullptr, usedDefaultOut) != length ||
      usedDefault)
    return std::nullopt;
  return text;
}

// The first bytes of `ansi` up to `maxBytes` that end on a whole character: a lead byte
// of a double-byte page takes its trail byte along.
std::string WholeCharactersWithin(const std::string& ansi, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < ansi.size()) {
    const std::size_t width = IsDBCSLeadByte(static_cast<BYTE>(ansi[end])) ? 2 : 1;
    if (end + width > maxBytes) break;
    end += width;
  }
  return ansi.substr(0, end);
}

}  // namespace

std::string AnsiFromUtf8(std::string_view utf8Text, std::size_t maxBytes) {
  const auto wide = WideFrom(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Text);
  const auto ansi = wide ? NarrowTo(GetACP(), *wide, Unheld::Fails) : std::nullopt;
  if (!ansi) throw AnsiTextError(std::string(utf8Text));
  return WholeCharactersWithin(*ansi, maxBytes);
}

std::string NearestAnsiFromUtf8(std::string_view utf8Text, std::size_t maxBytes) {
  // At most a quarter of an int's range: even a double-byte result then stays within the
  // lengths that the system takes, so a huge text still gives its first part.
  const std::wstring wide = WideFromUtf8(utf8Text.substr(0, std::min<std::size_t>(utf8Text.size(), INT_MAX / 4)));
  return WholeCharactersWithin(NarrowTo(GetACP(), wide, Unheld::IsReplaced).value_or(""), maxBytes);
}

std::string Utf8FromAnsi(std::string_view ansiText) {
  // Bytes that are no character of a double-byte page come out as its default character
  // (U+30FB in 932), never lost.
  const auto wide = WideFrom(GetACP(), 0, ansiText);
  const auto utf8 = wide ? NarrowTo(CP_UTF8, *wide, Unheld::IsReplaced) : std::nullopt;
  if (!utf8) throw AnsiTextError(std::string(ansiText));
  return *utf8;
}

std::wstring WideFromUtf8(std::string_view utf8Text) { return WideFrom(CP_UTF8, 0, utf8Text).value_or(L""); }

std::string Utf8FromWide(std::wstring_view wideText) {
  return NarrowTo(CP_UTF8, wideText, Unheld::IsReplaced).value_or("");
}

}  // namespace brellum::platform
