// The picture pane of the Windows window: a child window that paints the last corridor
// from its scene (corridor_scene.h) with GDI into an off-screen bitmap and copies it in
// one step, so it never flickers. The wheel, drags, double clicks and new sizes move it
// as pane_view.h says; the parent passes WM_MOUSEWHEEL on, as Windows sends it to the
// focused window.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "picture/corridor_drawing.h"
#include "picture/pane_view.h"

namespace brellum::win32 {

class CorridorPane {
 public:
  // The colour (a COLORREF) of the pane's last painted pixel at client point (x, y) in
  // lParam's low and high words, or CLR_INVALID outside it; how a test driving the
  // window from another process sees what the pane shows.
  static constexpr UINT kPixelMessage = WM_APP + 0x50;

  CorridorPane(HWND parent, int id, RECT bounds);
  ~CorridorPane();
  CorridorPane(const CorridorPane&) = delete;
  CorridorPane& operator=(const CorridorPane&) = delete;

  HWND Handle() const { return window_; }
  // Shows a new drawing fitted to the pane.
  void ShowDrawing(std::shared_ptr<const picture::CorridorDrawing> drawing);
  // A wheel turn of `delta` (WHEEL_DELTA a notch) at a point on the screen.
  void Wheel(int delta, POINT screenPoint);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Fit();
  void Paint();
  void PaintScene(HDC context) const;
  picture::ViewSize ClientSize() const;

  HWND window_ = nullptr;
  picture::PaneView pane_;
  std::optional<POINT> dragFrom_;
  HDC buffer_ = nullptr;  // the last painted picture
  HBITMAP bufferBitmap_ = nullptr;
};

}  // namespace brellum::win32
