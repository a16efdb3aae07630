// The control identifiers of the Windows main window, by which its handlers tell the
// controls apart and by which a test finds them (GetDlgItem). Each control of the layout
// table (main_window_layout.h) takes a block of identifiers from its row: the control
// itself, then a spin edit's buttons or a radio group's items. They stay clear of IDOK
// and IDCANCEL, which the dialog keys send to the window.
#pragma once

#include <cstddef>
#include <string_view>

#include "shell/corridor_export.h"
#include "shell/main_window_layout.h"

namespace brellum::win32 {

inline constexpr wchar_t kMainWindowClass[] = L"TfrmMainMenu";

inline constexpr int kFirstControlId = 100;
inline constexpr int kIdsPerControl = 8;

constexpr int ControlId(std::size_t row) { return kFirstControlId + static_cast<int>(row) * kIdsPerControl; }
constexpr int ControlId(std::string_view name) { return ControlId(shell::ControlIndex(name)); }
// A spin edit's up and down buttons.
constexpr int ButtonsId(int spinEditId) { return spinEditId + 1; }
// A radio group's item `index`.
constexpr int ItemId(int radioGroupId, std::size_t index) { return radioGroupId + 1 + static_cast<int>(index); }

static_assert(std::ranges::all_of(shell::kMainWindowControls, [](const shell::ControlDesign& control) {
  return control.items.size() < kIdsPerControl;
}));

// The controls that the handlers tell apart.
inline constexpr int kchkbxAutoLoad = ControlId("chkbxAutoLoad");
inline constexpr int kbtnExecute = ControlId("btnExecute");
inline constexpr int kbtnCancel = ControlId("btnCancel");
inline constexpr int kedtTrackIn = ControlId("edtTrackIn");
inline constexpr int kedtTrackOut = ControlId("edtTrackOut");
inline constexpr int kspnedtCorridorWidth = ControlId("spnedtCorridorWidth");
inline constexpr int kbtnOpenDialog = ControlId("btnOpenDialog");
inline constexpr int kbtnSaveDialog = ControlId("btnSaveDialog");
inline constexpr int kSpinEdit1 = ControlId("SpinEdit1");
inline constexpr int krdgrpEndShape = ControlId("rdgrpEndShape");
inline constexpr int kchkbxBufferEnds = ControlId("chkbxBufferEnds");
inline constexpr int kchkbxMerge = ControlId("chkbxMerge");
inline constexpr int klblStatus = ControlId("lblStatus");
inline constexpr int kpnlPicture = ControlId("pnlPicture");
inline constexpr int kcmbTrack = ControlId("cmbTrack");
inline constexpr int kExit1 = kFirstControlId - 1;
inline constexpr int kPicture1 = kFirstControlId - 2;  // View > Picture
inline constexpr int kAbout1 = kFirstControlId - 3;    // Help > About Brellum
// File > Export corridor's item of this format.
constexpr int ExportItemId(shell::ExportFormat format) { return kFirstControlId - 4 - static_cast<int>(format); }

}  // namespace brellum::win32
