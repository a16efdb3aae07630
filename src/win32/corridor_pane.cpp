/*
 * Paints the corridor picture with GDI and turns mouse and size messages into changes of its view.
 * WindowProc finds the pane through the window's user data and passes messages to OnMessage; those
 * that change the view or the drawing only invalidate the window, and the next WM_PAINT builds the
 * scene anew. Paint draws it into a memory bitmap, copies that to the screen and keeps it for
 * kPixelMessage. The painting functions share one device context, so each puts back the pens,
 * brushes and drawing mode it selected.
 */
#include "win32/corridor_pane.h"

#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "picture/corridor_scene.h"
#include "platform/text_encoding.h"

namespace brellum::win32 {
namespace {

constexpr wchar_t kPaneClass[] = L"BrellumCorridorPane";
// GDI takes 32-bit coordinates but draws wrongly long before their limit; points of a
// deeply zoomed view are held within this many units of the pane.
constexpr double kCoordinateLimit = 1 << 24;

COLORREF ToColorRef(picture::Rgb c) { return RGB(c.r, c.g, c.b); }

// Clamped before rounding, since lround has no defined result for a value that does not fit its
// type: x = 5e9 becomes 16777216, while 10.5 becomes 11.
POINT ToPoint(picture::ViewPoint p) {
  return {static_cast<LONG>(std::lround(std::clamp(p.x, -kCoordinateLimit, kCoordinateLimit))),
          static_cast<LONG>(std::lround(std::clamp(p.y, -kCoordinateLimit, kCoordinateLimit)))};
}

// All paths' points in one array, with each path's count, as PolyPolygon takes them.
struct GdiPaths {
  std::vector<POINT> points;
  std::vector<INT> counts;
};

// A path with fewer than `fewest` points loses both its points and its count, so the counts still
// add up to the number of points. Paths of 4, 1 and 3 points with `fewest` 2 give 7 points and the
// counts 4 and 3. PolyPolygon needs at least 2 points in each polygon.
GdiPaths ToGdiPaths(const std::vector<picture::ViewPath>& paths, std::size_t fewest) {
  GdiPaths out;
  for (const picture::ViewPath& path : paths) {
    if (path.size() < fewest) continue;
    for (const picture::ViewPoint& p : path) out.points.push_back(ToPoint(p));
    out.counts.push_back(static_cast<INT>(path.size()));
  }
  return out;
}

// A GDI object selected into a context for the lifetime of this, then deleted.
class Selected {
 public:
  Selected(HDC context, HGDIOBJ object)
      : context_(context), object_(object), previous_(SelectObject(context, object)) {}
  ~Selected() {
    // The old object goes back first, because GDI does not delete a pen, brush or font that is
    // still selected. Stock objects are not ours to delete, so the code below selects them by
    // hand.
    SelectObject(context_, previous_);
    DeleteObject(object_);
  }
  Selected(const Selected&) = delete;
  Selected& operator=(const Selected&) = delete;

 private:
  HDC context_;
  HGDIOBJ object_, previous_;
};

// Round ends and joins on a wide line need a geometric pen, whose width is a whole number here:
// 2.5 becomes 3. The caller owns the pen; Selected deletes it.
HPEN RoundPen(picture::Rgb colour, double width) {
  LOGBRUSH brush{BS_SOLID, ToColorRef(colour), 0};
  return ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND, static_cast<DWORD>(std::lround(width)),
                      &brush, 0, nullptr);
}

// The hatch tile as a monochrome pattern: its pixels 0 (drawn in the text colour), the
// rest 1 (the background colour). Rows are 16-bit words, the leftmost pixel the top bit.
HBRUSH HatchPatternBrush(const picture::HatchTile& tile) {
  WORD rows[8];
  for (int y = 0; y < 8; ++y) {
    WORD row = 0xFFFF;
    for (int x = 0; x < 8; ++x)
      if (picture::HatchTileHas(tile, x, y)) row &= static_cast<WORD>(~(0x8000u >> x));
    // With only the leftmost pixel set, the row is 0x7FFF; swapped to 0xFF7F it lies in memory as
    // 7F FF. GDI reads the 8 pixels from the first byte, and the second only fills the row up to
    // 16 bits.
    rows[y] = static_cast<WORD>((row >> 8) | (row << 8));  // bytes in memory order
  }
  const HBITMAP bitmap = CreateBitmap(8, 8, 1, 1, rows);
  const HBRUSH brush = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);
  return brush;
}

// The corridor's hatch: on the white pane, masking with a pattern whose background is
// white leaves the pane as it is between the hatch's pixels and makes them the fill colour.
void FillHatched(HDC context, const GdiPaths& rings, const picture::PictureLook& look) {
  if (rings.counts.empty()) return;
  Selected brush(context, HatchPatternBrush(look.corridorHatch));
  const HGDIOBJ pen = SelectObject(context, GetStockObject(NULL_PEN));
  SetTextColor(context, ToColorRef(look.corridorFill));
  SetBkColor(context, RGB(255, 255, 255));
  // Ties the tiles to the pane's top left corner, so the hatch does not depend on where the rings
  // lie.
  SetBrushOrgEx(context, 0, 0, nullptr);
  // Rings that overlap in the same direction fill as one area, while a ring running the opposite
  // way inside another leaves a hole.
  SetPolyFillMode(context, WINDING);
  // Each pixel becomes the bitwise AND of brush and pane: white (all ones) keeps what is there,
  // and the fill colour over white gives the fill colour. The mode must be put back, or the lines
  // and marks drawn later would be masked too.
  const int previousMode = SetROP2(context, R2_MASKPEN);
  PolyPolygon(context, rings.points.data(), rings.counts.data(), static_cast<int>(rings.counts.size()));
  SetROP2(context, previousMode);
  SelectObject(context, pen);
}

// Draws from the bottom up: hatch, outline, then the track, so that the lines stay whole on top of
// the fill.
void PaintCorridor(HDC context, const picture::CorridorScene& scene) {
  const picture::PictureLook& look = scene.look;
  const GdiPaths rings = ToGdiPaths(scene.corridorRings, 2);
  FillHatched(context, rings, look);
  if (!rings.counts.empty()) {
    Selected pen(context, RoundPen(look.corridorLine, look.corridorLineWidth));
    // PolyPolygon also fills; without the empty brush it would paint over the hatch.
    const HGDIOBJ brush = SelectObject(context, GetStockObject(NULL_BRUSH));
    PolyPolygon(context, rings.points.data(), rings.counts.data(), static_cast<int>(rings.counts.size()));
    SelectObject(context, brush);
  }
  const GdiPaths segments = ToGdiPaths(scene.trackSegments, 2);
  Selected pen(context, RoundPen(look.track, look.trackLineWidth));
  std::size_t first = 0;
  for (const INT count : segments.counts) {
    Polyline(context, segments.points.data() + first, count);
    // All segments share one array: counts 4 and 3 draw from points 0 and 4. Polyline leaves each
    // segment open, where PolyPolygon would close it.
    first += static_cast<std::size_t>(count);
  }
}

void PaintMarks(HDC context, const picture::CorridorScene& scene) {
  const picture::PictureLook& look = scene.look;
  // A size of 9 gives half 4, so a mark at x = 100 gets a box from 96 to 105, whose right edge GDI
  // leaves out; hence the + 1 below. The end mark is drawn second and covers the start where the
  // two coincide.
  const int half = static_cast<int>(look.markSize / 2);
  const HGDIOBJ pen = SelectObject(context, GetStockObject(NULL_PEN));
  if (scene.start) {
    Selected brush(context, CreateSolidBrush(ToColorRef(look.start)));
    const POINT p = ToPoint(*scene.start);
    Ellipse(context, p.x - half, p.y - half, p.x + half + 1, p.y + half + 1);
  }
  if (scene.end) {
    Selected brush(context, CreateSolidBrush(ToColorRef(look.end)));
    const POINT p = ToPoint(*scene.end);
    Rectangle(context, p.x - half, p.y - half, p.x + half + 1, p.y + half + 1);
  }
  SelectObject(context, pen);
}

void TextAt(HDC context, picture::ViewPoint at, const std::string& text) {
  const std::wstring wide = platform::WideFromUtf8(text);
  const POINT p = ToPoint(at);
  TextOutW(context, p.x, p.y, wide.c_str(), static_cast<int>(wide.size()));
}

void PaintTexts(HDC context, const picture::CorridorScene& scene) {
  const picture::PictureLook& look = scene.look;
  const picture::ScaleBar& bar = scene.scaleBar;
  {
    Selected pen(context, RoundPen(look.text, 3));
    const POINT ends[] = {ToPoint(bar.from), ToPoint(bar.to)};
    Polyline(context, ends, 2);
  }
  // A negative height asks for the height of the characters themselves; a positive one would count
  // the line's inner leading as well.
  Selected font(context, CreateFontW(-static_cast<int>(look.textSize), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                     VARIABLE_PITCH | FF_SWISS, L"Arial"));
  // Without this, each text would stand in a box of the background colour that FillHatched may
  // have set.
  SetBkMode(context, TRANSPARENT);
  SetTextColor(context, ToColorRef(look.text));
  // Makes the points given to TextAt the left end of the text's baseline.
  SetTextAlign(context, TA_BASELINE | TA_LEFT);
  TextAt(context, bar.labelAt, bar.label);
  TextAt(context, scene.captionAt, scene.caption);
}

void RegisterPaneClass(HINSTANCE instance, WNDPROC windowProc) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  // CS_DBLCLKS is what makes Windows send WM_LBUTTONDBLCLK, on which Fit depends.
  windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_HAND);
  windowClass.lpszClassName = kPaneClass;
  RegisterClassExW(&windowClass);  // fails harmlessly when registered before
}

}  // namespace

CorridorPane::CorridorPane(HWND parent, int id, RECT bounds) {
  const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
  RegisterPaneClass(instance, &CorridorPane::WindowProc);
  // Passes `this` along so that WindowProc can tie the window to the pane before this call
  // returns; messages sent during creation already reach OnMessage.
  window_ = CreateWindowExW(WS_EX_CLIENTEDGE, kPaneClass, L"", WS_CHILD | WS_VISIBLE, bounds.left, bounds.top,
                            bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, this);
}

CorridorPane::~CorridorPane() {
  // The context goes first, as a bitmap still selected into one cannot be deleted.
  if (buffer_ != nullptr) DeleteDC(buffer_);
  if (bufferBitmap_ != nullptr) DeleteObject(bufferBitmap_);
  // The window itself is not destroyed here. Clearing the pointer sends its later messages to
  // DefWindowProcW instead of to a pane that is gone; IsWindow covers a window already destroyed.
  if (IsWindow(window_)) SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
}

LRESULT CALLBACK CorridorPane::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* pane = static_cast<CorridorPane*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // Set here as well, because OnMessage and ClientSize may need the handle while CreateWindowExW
    // is still running.
    pane->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pane));
  }
  auto* pane = reinterpret_cast<CorridorPane*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return pane != nullptr ? pane->OnMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

picture::ViewSize CorridorPane::ClientSize() const {
  RECT client{};
  GetClientRect(window_, &client);
  return {static_cast<double>(client.right), static_cast<double>(client.bottom)};
}

void CorridorPane::ShowDrawing(std::shared_ptr<const picture::CorridorDrawing> drawing) {
  pane_.Show(std::move(drawing), ClientSize());
  InvalidateRect(window_, nullptr, FALSE);
}

void CorridorPane::Fit() {
  pane_.Fit(ClientSize());
  InvalidateRect(window_, nullptr, FALSE);
}

void CorridorPane::Wheel(int delta, POINT screenPoint) {
  if (!pane_.Drawing()) return;
  // Wheel messages carry screen coordinates, unlike the other mouse messages, while the view works
  // in client coordinates. One notch is 120, so a delta of 60 zooms by 0.5 and -120 by -1.
  ScreenToClient(window_, &screenPoint);
  pane_.Zoom({static_cast<double>(screenPoint.x), static_cast<double>(screenPoint.y)},
             static_cast<double>(delta) / WHEEL_DELTA);
  InvalidateRect(window_, nullptr, FALSE);
}

void CorridorPane::PaintScene(HDC context) const {
  const picture::ViewSize size = ClientSize();
  RECT all{0, 0, static_cast<LONG>(size.width), static_cast<LONG>(size.height)};
  const picture::PictureLook& look = pane_.Look();
  const HBRUSH background = CreateSolidBrush(ToColorRef(look.background));
  FillRect(context, &all, background);
  DeleteObject(background);
  // Before the first drawing the pane shows just its background.
  if (!pane_.Drawing()) return;
  const picture::CorridorScene scene =
      picture::SceneFor(*pane_.Drawing(), pane_.View(), picture::PathDetail::Screen, look);
  PaintCorridor(context, scene);
  PaintMarks(context, scene);
  PaintTexts(context, scene);
}

void CorridorPane::Paint() {
  PAINTSTRUCT paint;
  const HDC screen = BeginPaint(window_, &paint);
  const picture::ViewSize size = ClientSize();
  // At least 1 by 1, so that a pane shrunk to nothing still gets a usable bitmap.
  const int width = std::max(1, static_cast<int>(size.width)), height = std::max(1, static_cast<int>(size.height));
  // The picture is kept after painting, so a test can ask for its pixels.
  if (buffer_ != nullptr) DeleteDC(buffer_);
  if (bufferBitmap_ != nullptr) DeleteObject(bufferBitmap_);
  buffer_ = CreateCompatibleDC(screen);
  // Made from the screen's context, not from buffer_: a new memory context holds a monochrome
  // bitmap, and one compatible with it would lose the colours.
  bufferBitmap_ = CreateCompatibleBitmap(screen, width, height);
  SelectObject(buffer_, bufferBitmap_);
  PaintScene(buffer_);
  BitBlt(screen, 0, 0, width, height, buffer_, 0, 0, SRCCOPY);
  EndPaint(window_, &paint);
}

LRESULT CorridorPane::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ERASEBKGND: return 1;  // the whole pane is painted from the off-screen bitmap
    case WM_PAINT: Paint(); return 0;
    case WM_SIZE:
      pane_.Resize(ClientSize());
      InvalidateRect(window_, nullptr, FALSE);
      return 0;
    case WM_MOUSEWHEEL: Wheel(GET_WHEEL_DELTA_WPARAM(wParam), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_LBUTTONDOWN:
      // Capture keeps the moves coming when the pointer leaves the pane during a drag.
      SetCapture(window_);
      dragFrom_ = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      return 0;
    case WM_MOUSEMOVE:
      if (dragFrom_ && pane_.Drawing()) {
        const POINT to{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        pane_.Pan(to.x - dragFrom_->x, to.y - dragFrom_->y);
        // The next move is measured from here, so each step pans only by what is new: x going from
        // 100 to 103 to 105 pans by 3, then by 2.
        dragFrom_ = to;
        InvalidateRect(window_, nullptr, FALSE);
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      dragFrom_.reset();
      // Released only on button up, which in turn sends WM_CAPTURECHANGED; that finds the drag
      // already ended. When another window takes the capture, the drag ends without a release.
      if (message == WM_LBUTTONUP) ReleaseCapture();
      return 0;
    case WM_LBUTTONDBLCLK: Fit(); return 0;
    case kPixelMessage: {
      const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
      // Before the first paint there is no bitmap, so the answer is CLR_INVALID, the same as
      // GetPixel gives for a point outside it.
      return buffer_ != nullptr ? static_cast<LRESULT>(GetPixel(buffer_, x, y)) : static_cast<LRESULT>(CLR_INVALID);
    }
    default: return DefWindowProcW(window_, message, wParam, lParam);
  }
}

}  // namespace brellum::win32
