#include "win32/main_window.h"

#include <commctrl.h>
#include <commdlg.h>
#include <windowsx.h>

#include <algorithm>
#include <functional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/regional_settings.h"
#include "platform/text_encoding.h"
#include "shell/about_text.h"
#include "shell/error_box.h"
#include "shell/main_window_layout.h"
#include "win32/control_ids.h"
#include "win32/window_text.h"

namespace brellum::win32 {
namespace {

constexpr int kDesignFontHeight = -11;  // 8 points at 96 dpi

// Places and sizes at the system's dpi.
class Scale {
 public:
  explicit Scale(int dpi) : dpi_(dpi) {}
  int operator()(int length) const { return MulDiv(length, dpi_, 96); }
  int ToDesign(int length) const { return MulDiv(length, 96, dpi_); }
  RECT operator()(shell::DesignPlace place) const {
    const int left = (*this)(place.left), top = (*this)(place.top);
    return {left, top, left + (*this)(place.width), top + (*this)(place.height)};
  }

 private:
  int dpi_;
};

int ScreenDpi() {
  const HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? dpi : 96;
}

int TextWidth(HWND control, HFONT font, const std::wstring& text) {
  const HDC context = GetDC(control);
  const HGDIOBJ previous = SelectObject(context, font);
  SIZE size{};
  GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(context, previous);
  ReleaseDC(control, context);
  return size.cx;
}

// Makes the window's child controls from their designs, each with the identifier of its
// row (control_ids.h). Their z-order is the order in which they are made, and the order
// in which the Tab key visits them.
class ControlMaker {
 public:
  ControlMaker(HWND parent, HFONT font, Scale scale)
      : parent_(parent),
        instance_(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE))),
        font_(font),
        scale_(scale) {}

  // Makes the control; a spin edit is returned, the rest belong to the window.
  std::unique_ptr<SpinEdit> Make(const shell::ControlDesign& design) const {
    const int id = ControlId(design.name);
    const std::wstring text = platform::WideFromUtf8(design.text);
    switch (design.kind) {
      case shell::ControlKind::Label: Label(id, text, design.place); break;
      case shell::ControlKind::EditBox:
        Child(L"EDIT", text, ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, id, design.place, WS_EX_CLIENTEDGE);
        break;
      case shell::ControlKind::Button:
        Child(L"BUTTON", text, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, id, design.place);
        break;
      case shell::ControlKind::SpinEdit:
        return std::make_unique<SpinEdit>(parent_, id, ButtonsId(id), scale_(design.place), design.range,
                                          design.range.MinValue, font_);
      case shell::ControlKind::CheckBox:
        // The caption stands left of the box.
        Child(L"BUTTON", text, BS_AUTOCHECKBOX | BS_LEFTTEXT | WS_TABSTOP | WS_GROUP, id, design.place);
        break;
      case shell::ControlKind::RadioGroup: RadioGroup(id, design); break;
      case shell::ControlKind::StatusLine:
        // A long name breaks where it must, as in an edit box, onto the second line.
        Child(L"STATIC", text, SS_LEFT | SS_NOPREFIX | SS_SUNKEN | SS_EDITCONTROL, id, design.place);
        break;
      case shell::ControlKind::PicturePane: break;  // the window owns its pane (BuildControls)
      case shell::ControlKind::DropDown: DropDown(id, design.place); break;
    }
    return nullptr;
  }

 private:
  HWND Child(const wchar_t* windowClass, const std::wstring& text, DWORD style, int id, shell::DesignPlace place,
             DWORD extendedStyle = 0) const {
    const RECT bounds = scale_(place);
    const HWND control =
        CreateWindowExW(extendedStyle, windowClass, text.c_str(), WS_CHILD | WS_VISIBLE | style, bounds.left,
                        bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, parent_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
  }

  // Labels size themselves to their text, from their design place.
  void Label(int id, const std::wstring& text, shell::DesignPlace place) const {
    const HWND label = Child(L"STATIC", text, SS_LEFT | SS_NOPREFIX | WS_GROUP, id, place);
    const RECT bounds = scale_(place);
    const int width = std::max<int>(bounds.right - bounds.left, TextWidth(label, font_, text));
    SetWindowPos(label, nullptr, 0, 0, width, bounds.bottom - bounds.top, SWP_NOMOVE | SWP_NOZORDER);
  }

  // A drop-down list, hidden until it has items. A combo box's height is that of its
  // open list; closed, it takes the height its font needs.
  void DropDown(int id, shell::DesignPlace place) const {
    constexpr int kListLines = 12;
    place.height *= kListLines;
    ShowWindow(Child(L"COMBOBOX", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, id, place), SW_HIDE);
  }

  // A radio group without a caption, its items in columns side by side: one Tab stop,
  // the arrow keys move between the items.
  void RadioGroup(int id, const shell::ControlDesign& design) const {
    Child(L"BUTTON", L"", BS_GROUPBOX | WS_GROUP, id, design.place);
    for (std::size_t index = 0; index < design.items.size(); ++index) {
      const DWORD firstItem = index == 0 ? WS_GROUP | WS_TABSTOP : 0;
      Child(L"BUTTON", platform::WideFromUtf8(design.items[index]), BS_AUTORADIOBUTTON | firstItem, ItemId(id, index),
            shell::RadioItemPlace(design, index));
    }
  }

  HWND parent_;
  HINSTANCE instance_;
  HFONT font_;
  Scale scale_;
};

HMENU MakeMainMenu1() {
  // Its items are disabled until a Create builds a corridor.
  const HMENU ExportCorridor1 = CreatePopupMenu();
  for (const shell::ExportKind& kind : shell::kExportKinds)
    AppendMenuW(ExportCorridor1, MF_STRING | MF_GRAYED, ExportItemId(kind.Format),
                platform::WideFromUtf8(kind.MenuText).c_str());
  const HMENU File1 = CreatePopupMenu();
  AppendMenuW(File1, MF_POPUP, reinterpret_cast<UINT_PTR>(ExportCorridor1), L"Export &corridor");
  AppendMenuW(File1, MF_SEPARATOR, 0, nullptr);  // N1
  AppendMenuW(File1, MF_STRING, kExit1, L"E&xit");
  const HMENU View1 = CreatePopupMenu();
  AppendMenuW(View1, MF_STRING | MF_CHECKED, kPicture1, L"&Picture");
  const HMENU MainMenu1 = CreateMenu();
  AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(File1), L"&File");
  AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(View1), L"&View");
  const HMENU Help1 = CreatePopupMenu();
  AppendMenuW(Help1, MF_STRING, kAbout1, L"&About Brellum");
  AppendMenuW(MainMenu1, MF_POPUP, reinterpret_cast<UINT_PTR>(Help1), L"&Help");
  return MainMenu1;
}

void RegisterWindowClass(HINSTANCE instance, WNDPROC windowProc) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kMainWindowClass;
  RegisterClassExW(&windowClass);  // fails harmlessly when a second window registers it again
}

constexpr int kEndShapeItemCount = static_cast<int>(shell::kEndShapeItems.size());

}  // namespace

TfrmMainMenu::TfrmMainMenu(MainWindowSetup setup)
    : setup_(std::move(setup)),
      logic_(setup_.exeFolder, setup_.userSettingsFolder, *setup_.ozi, *setup_.clock, platform::ReadRegionalSettings()),
      dpi_(ScreenDpi()) {
  RegisterWindowClass(setup_.instance, &TfrmMainMenu::WindowProc);
  const Scale scale(dpi_);
  font_ =
      CreateFontW(scale(kDesignFontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, L"MS Sans Serif");
  constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW;
  RECT frame{0, 0, scale(shell::MainWindowClientWidth()), scale(shell::MainWindowClientHeight())};
  AdjustWindowRectEx(&frame, kStyle, TRUE, 0);
  const std::wstring caption = platform::WideFromUtf8(shell::kDesignCaption);
  CreateWindowExW(0, kMainWindowClass, caption.c_str(), kStyle, shell::kDesignWindow.left, shell::kDesignWindow.top,
                  frame.right - frame.left, frame.bottom - frame.top, nullptr, MakeMainMenu1(), setup_.instance, this);
  if (window_ == nullptr) throw std::runtime_error("The main window cannot be created");
  BuildControls();
  EnableWindow(Control(kbtnCancel), FALSE);  // until a job runs
  Handle([](shell::MainWindowLogic& logic, shell::MainWindowView& view) { logic.FormCreate(view); });
}

TfrmMainMenu::~TfrmMainMenu() {
  if (window_ != nullptr) DestroyWindow(window_);
  if (font_ != nullptr) DeleteObject(font_);
}

void TfrmMainMenu::BuildControls() {
  const ControlMaker maker(window_, font_, Scale(dpi_));
  // The controls that take no focus first, then the rest in tab order.
  for (const shell::ControlDesign& design : shell::kMainWindowControls) {
    if (design.tabOrder != shell::kNoTabStop) continue;
    if (design.kind == shell::ControlKind::PicturePane) {
      pane_ = std::make_unique<CorridorPane>(window_, ControlId(design.name), Scale(dpi_)(design.place));
    } else {
      maker.Make(design);
    }
  }
  for (const shell::ControlDesign* design : shell::ControlsInTabOrder())
    if (std::unique_ptr<SpinEdit> spinEdit = maker.Make(*design))
      spinEdits_[ControlId(design->name)] = std::move(spinEdit);
}

SpinEdit* TfrmMainMenu::SpinEditOf(int id) const {
  const auto found = spinEdits_.find(id);
  return found == spinEdits_.end() ? nullptr : found->second.get();
}

void TfrmMainMenu::Show(int showCommand) {
  Handle([](shell::MainWindowLogic& logic, shell::MainWindowView& view) { logic.FormShow(view); });
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
  SetFocus(Control(kchkbxAutoLoad));
}

int TfrmMainMenu::RunMessageLoop() {
  MSG message{};
  for (;;) {
    const BOOL result = GetMessageW(&message, nullptr, 0, 0);
    if (result == 0) return static_cast<int>(message.wParam);
    if (result == -1) return 1;
    // Tab, the arrow keys and the access keys (Alt+C) move between and press controls.
    if (window_ != nullptr && IsDialogMessageW(window_, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

LRESULT CALLBACK TfrmMainMenu::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<TfrmMainMenu*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<TfrmMainMenu*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  return self != nullptr ? self->OnMessage(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT TfrmMainMenu::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: OnCommand(LOWORD(wParam), HIWORD(wParam)); return 0;
    case WM_NOTIFY: return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_SIZE:
      if (pane_ && wParam != SIZE_MINIMIZED) PlaceFollowingControls(LOWORD(lParam), HIWORD(lParam));
      break;
    case WM_MOUSEWHEEL:
      // Windows sends the wheel to the focused control, which passes it up here; the pane zooms with it.
      if (pane_) pane_->Wheel(GET_WHEEL_DELTA_WPARAM(wParam), {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_SETTINGCHANGE: logic_.RegionalSettingsChanged(platform::ReadRegionalSettings()); break;
    case WM_ACTIVATE:
      // Keyboard focus comes back to the control that had it, after a box or another program.
      if (LOWORD(wParam) == WA_INACTIVE) {
        focusBeforeDeactivation_ = GetFocus();
      } else if (focusBeforeDeactivation_ != nullptr && IsChild(window_, focusBeforeDeactivation_)) {
        SetFocus(focusBeforeDeactivation_);
        return 0;
      }
      break;
    case WM_CLOSE: OnClose(); return 0;
    case kJobNews: create_.Hear(); return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    case WM_NCDESTROY:
      SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
      window_ = nullptr;
      return 0;
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

void TfrmMainMenu::OnCommand(int id, int notification) {
  if (notification == EN_KILLFOCUS) {
    if (SpinEdit* spinEdit = SpinEditOf(id)) spinEdit->OnKillFocus();
    if (id == kedtTrackIn)
      Handle([](shell::MainWindowLogic& logic, shell::MainWindowView& view) { logic.edtTrackInExit(view); });
    return;
  }
  if (notification != BN_CLICKED) return;  // menu items come as 0, which is BN_CLICKED
  switch (id) {
    case kbtnOpenDialog:
      Handle([](shell::MainWindowLogic& logic, shell::MainWindowView& view) { logic.btnOpenDialogClick(view); });
      break;
    case kbtnSaveDialog:
      Handle([](shell::MainWindowLogic& logic, shell::MainWindowView& view) { logic.btnSaveDialogClick(view); });
      break;
    case kchkbxAutoLoad:
      Handle([](shell::MainWindowLogic& logic, shell::MainWindowView& view) { logic.chkbxAutoLoadClick(view); });
      break;
    case kbtnExecute: create_.Start(logic_.CreateJob(*this)); break;
    case kbtnCancel:
    case IDCANCEL:  // Esc, as IsDialogMessageW passes it on
      create_.Cancel();
      break;
    case kPicture1: TogglePicture(); break;
    case ExportItemId(shell::ExportFormat::GeoJson): Export(shell::ExportFormat::GeoJson); break;
    case ExportItemId(shell::ExportFormat::Gpx): Export(shell::ExportFormat::Gpx); break;
    case ExportItemId(shell::ExportFormat::Kml): Export(shell::ExportFormat::Kml); break;
    case kAbout1:
      MessageBoxW(window_, platform::WideFromUtf8(shell::AboutText(logic_.Settings())).c_str(),
                  platform::WideFromUtf8(shell::kAboutTitle).c_str(), MB_ICONINFORMATION | MB_OK);
      break;
    case kExit1:
      // File > Exit closes the window as its close box does.
      PostMessageW(window_, WM_CLOSE, 0, 0);
      break;
    default: break;
  }
}

LRESULT TfrmMainMenu::OnNotify(const NMHDR& header) {
  if (header.code == UDN_DELTAPOS) {
    const auto& change = reinterpret_cast<const NMUPDOWN&>(header);
    // The buttons' identifier follows their box's.
    if (SpinEdit* spinEdit = SpinEditOf(static_cast<int>(header.idFrom) - 1)) return spinEdit->OnDeltaPos(change);
  }
  return 0;
}

void TfrmMainMenu::EndCreate(shell::BackgroundJob& job) {
  Handle([&](shell::MainWindowLogic& logic, shell::MainWindowView& view) { logic.EndJob(view, job); });
}

// The Cancel button takes the focus while the job runs, so that Esc (which only a
// focused window's keys bring, through IsDialogMessageW) and Enter reach it.
void TfrmMainMenu::EnableControlsForJob(bool enabled) {
  const HWND cancel = Control(kbtnCancel);
  if (enabled) {
    for (const HWND control : disabledForJob_) EnableWindow(control, TRUE);
    disabledForJob_.clear();
    SetFocus(Control(kbtnExecute));
    EnableWindow(cancel, FALSE);
    return;
  }
  for (HWND control = GetWindow(window_, GW_CHILD); control != nullptr; control = GetWindow(control, GW_HWNDNEXT)) {
    if (control == Control(klblStatus) || control == pane_->Handle() || !IsWindowEnabled(control)) continue;
    EnableWindow(control, FALSE);
    disabledForJob_.push_back(control);
  }
  EnableWindow(cancel, TRUE);
  SetFocus(cancel);
}

void TfrmMainMenu::OnClose() {
  // A job still running stops, and is told, before the controls go to the settings.
  create_.Finish();
  if (!closed_) {
    closed_ = true;
    Handle([](shell::MainWindowLogic& logic, shell::MainWindowView& view) { logic.FormClose(view); });
  }
  // The window closes even when the settings could not be written: the error box has
  // told the user, and a window that cannot close (say, in a read-only folder) helps no one.
  DestroyWindow(window_);
}

void TfrmMainMenu::PlaceFollowingControls(int clientWidth, int clientHeight) {
  const Scale scale(dpi_);
  const shell::FollowingPlaces places =
      shell::FollowingPlacesFor(scale.ToDesign(clientWidth), scale.ToDesign(clientHeight));
  for (const auto& [control, place] :
       {std::pair{pane_->Handle(), places.picture}, std::pair{Control(klblStatus), places.status}}) {
    const RECT bounds = scale(place);
    MoveWindow(control, bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top, TRUE);
  }
}

void TfrmMainMenu::Export(shell::ExportFormat format) {
  Handle([format](shell::MainWindowLogic& logic, shell::MainWindowView& view) {
    logic.ExportCorridorClick(view, format);
  });
}

void TfrmMainMenu::TogglePicture() {
  const HMENU menu = GetMenu(window_);
  const bool shown = (GetMenuState(menu, kPicture1, MF_BYCOMMAND) & MF_CHECKED) == 0;
  CheckMenuItem(menu, kPicture1, MF_BYCOMMAND | (shown ? MF_CHECKED : MF_UNCHECKED));
  ShowWindow(pane_->Handle(), shown ? SW_SHOW : SW_HIDE);
}

void TfrmMainMenu::ShowPicture(std::shared_ptr<const picture::CorridorDrawing> drawing) {
  pane_->ShowDrawing(std::move(drawing));
}

void TfrmMainMenu::Handle(const std::function<void(shell::MainWindowLogic&, shell::MainWindowView&)>& handler) {
  shell::RunReportingErrors([&] { handler(logic_, *this); }, [this](const std::string& text) { ShowErrorBox(text); });
}

void TfrmMainMenu::ShowErrorBox(const std::string& text) {
  MessageBoxW(window_, platform::WideFromUtf8(text).c_str(), setup_.applicationTitle.c_str(), MB_ICONERROR | MB_OK);
}

shell::MainWindowControls TfrmMainMenu::Controls() const {
  shell::MainWindowControls controls;
  controls.TrackIn = WindowTextUtf8(Control(kedtTrackIn));
  controls.TrackOut = WindowTextUtf8(Control(kedtTrackOut));
  controls.CorridorWidth = SpinEditOf(kspnedtCorridorWidth)->Value();
  controls.AutoLoad = IsDlgButtonChecked(window_, kchkbxAutoLoad) == BST_CHECKED;
  controls.TrackNo = SpinEditOf(kSpinEdit1)->Value();
  controls.EndShape = shell::kLowestEndShapeIndex;
  for (int index = 0; index < kEndShapeItemCount; ++index)
    if (IsDlgButtonChecked(window_, ItemId(krdgrpEndShape, index)) == BST_CHECKED) controls.EndShape = index;
  controls.BufferEnds = IsDlgButtonChecked(window_, kchkbxBufferEnds) == BST_CHECKED;
  controls.Merge = IsDlgButtonChecked(window_, kchkbxMerge) == BST_CHECKED;
  controls.TrackChoice = std::max(0, static_cast<int>(SendMessageW(Control(kcmbTrack), CB_GETCURSEL, 0, 0)));
  return controls;
}

void TfrmMainMenu::SetControls(const shell::MainWindowControls& controls) {
  SetTrackIn(controls.TrackIn);
  SetTrackOut(controls.TrackOut);
  SpinEditOf(kspnedtCorridorWidth)->SetValue(controls.CorridorWidth);
  CheckDlgButton(window_, kchkbxAutoLoad, controls.AutoLoad ? BST_CHECKED : BST_UNCHECKED);
  SpinEditOf(kSpinEdit1)->SetValue(controls.TrackNo);
  for (int index = 0; index < kEndShapeItemCount; ++index)
    CheckDlgButton(window_, ItemId(krdgrpEndShape, index), index == controls.EndShape ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(window_, kchkbxBufferEnds, controls.BufferEnds ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(window_, kchkbxMerge, controls.Merge ? BST_CHECKED : BST_UNCHECKED);
}

void TfrmMainMenu::EnableTrackNo(bool enabled) { SpinEditOf(kSpinEdit1)->Enable(enabled); }

void TfrmMainMenu::ShowTrackChoice(const std::vector<std::string>& items) {
  const HWND list = Control(kcmbTrack);
  SendMessageW(list, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    const std::wstring text = platform::WideFromUtf8(item);
    SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  SendMessageW(list, CB_SETCURSEL, 0, 0);
  ShowWindow(list, items.empty() ? SW_HIDE : SW_SHOW);
}

void TfrmMainMenu::EnableExport(bool enabled) {
  for (const shell::ExportKind& kind : shell::kExportKinds)
    EnableMenuItem(GetMenu(window_), ExportItemId(kind.Format), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void TfrmMainMenu::DisableLoadControls(const std::string& reason) {
  EnableWindow(Control(kchkbxAutoLoad), FALSE);
  SpinEditOf(kSpinEdit1)->Enable(false);
  // One tool tip control shows the reason over both. Disabled controls take no mouse
  // messages, so the tips are the window's, over the controls' places.
  const HWND tips = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr, setup_.instance, nullptr);
  std::wstring text = platform::WideFromUtf8(reason);
  for (int id : {kchkbxAutoLoad, kSpinEdit1}) {
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = static_cast<UINT_PTR>(id);
    GetWindowRect(Control(id), &tool.rect);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&tool.rect), 2);
    tool.lpszText = text.data();
    SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void TfrmMainMenu::SetTrackIn(const std::string& name) { SetWindowTextUtf8(Control(kedtTrackIn), name); }
void TfrmMainMenu::SetTrackOut(const std::string& name) { SetWindowTextUtf8(Control(kedtTrackOut), name); }
void TfrmMainMenu::SetCaption(const std::string& caption) { SetWindowTextUtf8(window_, caption); }
void TfrmMainMenu::SetStatus(const std::string& text) { SetWindowTextUtf8(Control(klblStatus), text); }

void TfrmMainMenu::ShowWarning(const std::string& text) {
  MessageBoxW(window_, platform::WideFromUtf8(text).c_str(), L"Warning", MB_ICONWARNING | MB_OK);
}

namespace {

// The filters as the dialog takes them: caption and patterns of each, every one ended
// by a null character, and a second null character after the last.
std::wstring FilterText(std::span<const shell::FileFilter> filters) {
  std::wstring text;
  for (const shell::FileFilter& filter : filters) {
    text += platform::WideFromUtf8(shell::FilterCaption(filter));
    text += L'\0';
    text += platform::WideFromUtf8(filter.Patterns);
    text += L'\0';
  }
  return text + L'\0';
}

}  // namespace

std::optional<std::string> TfrmMainMenu::RunFileDialog(bool save, const shell::FileDialogRequest& request) {
  std::vector<wchar_t> name(32768, L'\0');
  const std::wstring folder = platform::WideFromUtf8(request.InitialFolder);
  const std::wstring filters = FilterText(request.Filters);
  const std::wstring extension = platform::WideFromUtf8(request.DefaultExtension);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = window_;
  dialog.lpstrFilter = filters.c_str();
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  dialog.lpstrDefExt = extension.empty() ? nullptr : extension.c_str();
  // The open dialog takes names of files that do not exist yet, and the save dialog does
  // not ask before an existing file is chosen. The current folder stays where it was, so
  // relative names typed into the boxes keep meaning the same files.
  dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_NOCHANGEDIR;
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  if (!chosen) return std::nullopt;
  return platform::Utf8FromWide(name.data());
}

std::optional<std::string> TfrmMainMenu::RunOpenDialog(const shell::FileDialogRequest& request) {
  return RunFileDialog(false, request);
}

std::optional<std::string> TfrmMainMenu::RunSaveDialog(const shell::FileDialogRequest& request) {
  return RunFileDialog(true, request);
}

}  // namespace brellum::win32
