#include "win32/spin_edit.h"

#include <commctrl.h>

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"
#include "win32/window_text.h"

namespace brellum::win32 {

SpinEdit::SpinEdit(HWND parent, int editId, int buttonsId, const RECT& bounds, shell::SpinEditRange range,
                   std::int32_t value, HFONT font)
    : range_(range) {
  const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  // The buttons take the right end of the box's place, so that the two fill it exactly.
  const int buttonsWidth = GetSystemMetrics(SM_CXVSCROLL);
  const int height = bounds.bottom - bounds.top;
  edit_ =
      CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL,
                      bounds.left, bounds.top, bounds.right - bounds.left - buttonsWidth, height, parent,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(editId)), instance, nullptr);
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  // The buttons leave the text to the window, which applies the box's own rules to
  // every step (UDN_DELTAPOS); they step on the arrow keys in the box too.
  // UDS_NOTHOUSANDS: a separator would make the text no whole number.
  buttons_ = CreateWindowExW(0, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0, 0,
                             parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(buttonsId)), instance, nullptr);
  SendMessageW(buttons_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
  SetWindowPos(buttons_, nullptr, bounds.right - buttonsWidth, bounds.top, buttonsWidth, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  const bool limited = range.MinValue != range.MaxValue;
  SendMessageW(buttons_, UDM_SETRANGE32, limited ? range.MinValue : std::numeric_limits<std::int32_t>::min(),
               limited ? range.MaxValue : std::numeric_limits<std::int32_t>::max());
  SetValue(value);
  SetWindowSubclass(edit_, &SpinEdit::EditProc, 0, 0);
}

namespace {

// Whether the box's text, with `inserted` in place of its selection, can still be a whole number.
bool CanTakeText(HWND edit, std::wstring_view inserted) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  start = std::min<DWORD>(start, static_cast<DWORD>(text.size()));
  end = std::clamp<DWORD>(end, start, static_cast<DWORD>(text.size()));
  text.replace(start, end - start, inserted);
  return shell::TypedTextCanBeWholeNumber(platform::Utf8FromWide(text));
}

// The clipboard's text; empty when it holds none.
std::wstring ClipboardText(HWND owner) {
  std::wstring text;
  if (!OpenClipboard(owner)) return text;
  if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

}  // namespace

// Typed characters and pasted text alike must leave text that can be a whole number.
LRESULT CALLBACK SpinEdit::EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  const wchar_t typed = static_cast<wchar_t>(wParam);
  const bool refused = (message == WM_CHAR && typed >= L' ' && !CanTakeText(edit, std::wstring_view(&typed, 1))) ||
                       (message == WM_PASTE && !CanTakeText(edit, ClipboardText(edit)));
  if (refused) {
    MessageBeep(MB_OK);
    return 0;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

std::int32_t SpinEdit::Value() const { return shell::SpinEditValue(WindowTextUtf8(edit_), range_); }

void SpinEdit::SetValue(std::int64_t value) {
  SetWindowTextW(edit_, std::to_wstring(shell::ClampToRange(value, range_)).c_str());
}

void SpinEdit::Enable(bool enabled) {
  EnableWindow(edit_, enabled);
  EnableWindow(buttons_, enabled);
}

LRESULT SpinEdit::OnDeltaPos(const NMUPDOWN& change) {
  SetValue(std::int64_t{Value()} + change.iDelta);
  return TRUE;
}

void SpinEdit::OnKillFocus() { SetValue(Value()); }

}  // namespace brellum::win32
