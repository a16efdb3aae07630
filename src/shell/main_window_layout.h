// The main window's layout, the one home of it: every control's name, kind, place at
// 96 dpi, caption (or an edit box's design text) and place in the tab order. Both
// windows build their controls from this table and both window tests check them
// against it, so a control is added, moved or renamed here and nowhere else.
//
// Places are left, top, width and height in pixels within the client area below the
// menu bar. The design's outer size, 759 by 225, is that of a Windows frame (a 4-pixel
// border, a 19-pixel caption and a one-line menu bar) around a client area of 751 by
// 179; controls beyond that area make the client area larger.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "shell/control_ranges.h"

namespace brellum::shell {

struct DesignPlace {
  int left, top, width, height;
  constexpr int right() const { return left + width; }
  constexpr int bottom() const { return top + height; }
  bool operator==(const DesignPlace&) const = default;
};

enum class ControlKind {
  Label,    // sizes itself to its text from its design place
  EditBox,  // holds its design text until FormShow fills it
  Button,
  SpinEdit,     // a whole-number box with up and down buttons at its right end
  CheckBox,     // caption left of the box
  RadioGroup,   // no caption; its items in columns side by side
  StatusLine,   // read-only text of up to two lines in a sunken frame, its width fixed
  PicturePane,  // the last corridor's picture; it and the status line follow the window's size
  DropDown,     // a list to choose one item from, hidden until it has items
};

inline constexpr int kNoTabStop = -1;

struct ControlDesign {
  std::string_view name;
  ControlKind kind;
  DesignPlace place;
  std::string_view text;                      // caption or design text
  int tabOrder = kNoTabStop;                  // 0 first
  SpinEditRange range{};                      // spin edits: MinValue is also the design value
  std::span<const std::string_view> items{};  // radio groups, in index order
};

inline constexpr std::array<std::string_view, 3> kEndShapeItems = {"Flat", "Round", "Pointed"};

// clang-format off
inline constexpr std::array kMainWindowControls = {
  //            name                   kind                      left top width height  text  tab order
  ControlDesign{"Label1",              ControlKind::Label,      {16, 14, 94, 13},   "Input tracklog name"},
  ControlDesign{"edtTrackIn",          ControlKind::EditBox,    {136, 14, 561, 21}, "edtTrackIn", 2},
  ControlDesign{"btnOpenDialog",       ControlKind::Button,     {710, 11, 29, 25},  "...", 5},
  ControlDesign{"Label2",              ControlKind::Label,      {16, 48, 64, 13},   "Corridor width"},
  ControlDesign{"spnedtCorridorWidth", ControlKind::SpinEdit,   {136, 44, 121, 22}, "", 4, kCorridorWidthRange},
  ControlDesign{"chkbxBufferEnds",     ControlKind::CheckBox,   {296, 46, 193, 17}, "Apply to ends as well as sides", 10},
  // The input's tracks and routes (track_choice.h), shown when it holds several.
  ControlDesign{"cmbTrack",            ControlKind::DropDown,   {520, 44, 220, 21}, "", 11},
  ControlDesign{"Label5",              ControlKind::Label,      {16, 78, 102, 13},  "Output tracklog name"},
  ControlDesign{"edtTrackOut",         ControlKind::EditBox,    {136, 73, 561, 21}, "edtTrackOut", 3},
  ControlDesign{"btnSaveDialog",       ControlKind::Button,     {710, 70, 29, 25},  "...", 6},
  ControlDesign{"Label4",              ControlKind::Label,      {16, 110, 51, 13},  "End shape"},
  ControlDesign{"rdgrpEndShape",       ControlKind::RadioGroup, {136, 97, 289, 35}, "", 8, {}, kEndShapeItems},
  ControlDesign{"chkbxMerge",          ControlKind::CheckBox,   {440, 106, 110, 17}, "Merge overlaps", 9},
  ControlDesign{"chkbxAutoLoad",       ControlKind::CheckBox,   {16, 144, 133, 17}, "Load Trackfile in Ozi", 0},
  ControlDesign{"Label3",              ControlKind::Label,      {184, 145, 86, 13}, "Load into track no"},
  ControlDesign{"SpinEdit1",           ControlKind::SpinEdit,   {288, 140, 48, 22}, "", 7, kTrackNoRange},
  ControlDesign{"btnExecute",          ControlKind::Button,     {665, 146, 75, 25}, "&Create", 1},
  // Enabled only while a job runs, when it is the one control left (create_command.h).
  ControlDesign{"btnCancel",           ControlKind::Button,     {584, 146, 75, 25}, "Cancel"},
  ControlDesign{"pnlPicture",          ControlKind::PicturePane, {16, 180, 724, 260}, ""},
  ControlDesign{"lblStatus",           ControlKind::StatusLine, {16, 448, 724, 30}, ""},
};
// clang-format on

// The window's place on the screen and its client area's size, as designed; the
// design's margins right of and below its controls.
inline constexpr DesignPlace kDesignWindow{118, 116, 751, 179};
inline constexpr int kClientRightMargin = 11, kClientBottomMargin = 8;

// The client area's size: the design's, or larger where controls reach beyond it.
constexpr int MainWindowClientWidth() {
  int width = kDesignWindow.width;
  for (const ControlDesign& control : kMainWindowControls)
    width = std::max(width, control.place.right() + kClientRightMargin);
  return width;
}

constexpr int MainWindowClientHeight() {
  int height = kDesignWindow.height;
  for (const ControlDesign& control : kMainWindowControls)
    height = std::max(height, control.place.bottom() + kClientBottomMargin);
  return height;
}

// The row of the control with this name; a name that is not in the table does not compile
// where it is looked up at compile time.
constexpr std::size_t ControlIndex(std::string_view name) {
  for (std::size_t index = 0; index < kMainWindowControls.size(); ++index)
    if (kMainWindowControls[index].name == name) return index;
  throw "no control of this name";
}

constexpr const ControlDesign& ControlNamed(std::string_view name) { return kMainWindowControls[ControlIndex(name)]; }

// A radio group's item `index` in the window's client area: columns side by side across
// the group, inside an 8-pixel margin.
constexpr DesignPlace RadioItemPlace(const ControlDesign& group, std::size_t index) {
  constexpr int kMargin = 8, kItemHeight = 17;
  const int columnWidth = (group.place.width - 2 * kMargin) / static_cast<int>(group.items.size());
  return {group.place.left + kMargin + static_cast<int>(index) * columnWidth,
          group.place.top + (group.place.height - kItemHeight) / 2, columnWidth, kItemHeight};
}

// Where the picture pane and the status line go in a client area of this size (both in
// design pixels): the pane takes the width and the free height, the status line keeps
// its height at the bottom; the controls above them keep their places.
struct FollowingPlaces {
  DesignPlace picture, status;
};

constexpr FollowingPlaces FollowingPlacesFor(int clientWidth, int clientHeight) {
  const DesignPlace picture = ControlNamed("pnlPicture").place, status = ControlNamed("lblStatus").place;
  const int gap = status.top - picture.bottom();
  const int width = std::max(0, clientWidth - picture.left - kClientRightMargin);
  const int statusTop = std::max(picture.top + gap, clientHeight - kClientBottomMargin - status.height);
  return {{picture.left, picture.top, width, statusTop - gap - picture.top},
          {status.left, statusTop, width, status.height}};
}
static_assert(FollowingPlacesFor(MainWindowClientWidth(), MainWindowClientHeight()).status ==
              ControlNamed("lblStatus").place);

// The controls that the Tab key visits, in its order.
std::vector<const ControlDesign*> ControlsInTabOrder();

}  // namespace brellum::shell
