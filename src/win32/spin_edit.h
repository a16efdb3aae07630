// A spin edit as the window's whole-number boxes behave: an edit box with an up-down
// control inside its right edge. The text is the value: text that is not a whole number
// stands for the lowest value, and a value outside the range is brought to the nearer
// limit (control_ranges.h) when it is set, when the buttons or arrow keys step it, and
// when the box loses the focus. A typed character that would make the text no whole
// number, or a paste that would, is refused with the system's beep, the text left as it was.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <cstdint>

#include "shell/control_ranges.h"

namespace brellum::win32 {

class SpinEdit {
 public:
  // Makes the edit box with `editId` and its buttons with `buttonsId` on `parent`, at
  // `bounds` (the buttons take the right end of it).
  SpinEdit(HWND parent, int editId, int buttonsId, const RECT& bounds, shell::SpinEditRange range, std::int32_t value,
           HFONT font);

  // The value that the box's text stands for, even while it is being typed.
  std::int32_t Value() const;
  void SetValue(std::int64_t value);
  void Enable(bool enabled);

  // The up-down control's UDN_DELTAPOS: steps from the value the text stands for. Returns
  // the notification's result (nonzero: the up-down control changes nothing itself).
  LRESULT OnDeltaPos(const NMUPDOWN& change);
  // The edit box lost the focus: it shows the value its text stands for.
  void OnKillFocus();

  HWND Edit() const { return edit_; }

 private:
  static LRESULT CALLBACK EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR);

  HWND edit_;
  HWND buttons_;
  shell::SpinEditRange range_;
};

}  // namespace brellum::win32
