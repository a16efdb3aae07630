// The control identifiers of the Windows main window, by which its handlers tell the
// controls apart and by which a test finds them (GetDlgItem). They stay clear of IDOK
// and IDCANCEL, which the dialog keys send to the window.
#pragma once

namespace brellum::win32 {

inline constexpr wchar_t kMainWindowClass[] = L"TfrmMainMenu";

enum ControlId : int {
  kLabel1 = 100,
  kLabel2,
  kLabel5,
  kLabel4,
  kLabel3,
  kchkbxAutoLoad,
  kbtnExecute,
  kedtTrackIn,
  kedtTrackOut,
  kspnedtCorridorWidth,
  kspnedtCorridorWidthButtons,
  kbtnOpenDialog,
  kbtnSaveDialog,
  kSpinEdit1,
  kSpinEdit1Buttons,
  krdgrpEndShape,
  krdgrpEndShapeFlat,   // items in index order: Flat, Round, Pointed
  krdgrpEndShapeRound,
  krdgrpEndShapePointed,
  kchkbxBufferEnds,
  kExit1,
};

}  // namespace brellum::win32
