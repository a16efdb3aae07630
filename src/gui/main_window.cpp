/*
 * Builds the main window from a design table and carries values between its widgets and the logic
 * object. The constructor makes the menu, controls and dialogs, connects their signals, and runs
 * the logic's first handler once the widgets exist. Events that concern the logic go through
 * Handle, which passes this window as the view; the logic answers through the overridden view
 * methods. A Create runs through create_ instead, with EnableControlsForJob and EndCreate as its
 * way back into the window. Object names from the table tie the parts together, since widgets are
 * looked up by them after they are made.
 */
#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "gui/corridor_pane.h"
#include "gui/whole_number_spin_box.h"
#include "shell/about_text.h"
#include "shell/error_box.h"
#include "shell/main_window_layout.h"

namespace brellum::gui {
namespace {

// The length is passed along, so the view need not end in a zero byte.
QString FromUtf8(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The object name set here is what Control and SetTabOrder search for later, so it must match the
// table's name exactly. The widget belongs to the Qt parent it was created with; the returned
// pointer does not own it.
template <typename Widget>
Widget* Placed(std::string_view name, shell::DesignPlace place, Widget* widget) {
  widget->setObjectName(FromUtf8(name));
  widget->setGeometry(place.left, place.top, place.width, place.height);
  return widget;
}

// Labels size themselves to their text, from their design place.
QWidget* MakeLabel(QWidget* parent, const shell::ControlDesign& design) {
  auto* label = Placed(design.name, design.place, new QLabel(parent));
  label->setText(FromUtf8(design.text));
  label->setTextFormat(Qt::PlainText);
  // The design width is a minimum: with a place 60 wide and a text that needs 75, the label
  // becomes 75 wide, while a text that needs 40 leaves it at 60. The height stays as designed.
  label->resize(std::max(design.place.width, label->sizeHint().width()), design.place.height);
  return label;
}

// A check box whose caption stands left of the box.
QWidget* MakeCheckBox(QWidget* parent, const shell::ControlDesign& design) {
  auto* box = Placed(design.name, design.place, new QCheckBox(parent));
  box->setText(FromUtf8(design.text));
  box->setLayoutDirection(Qt::RightToLeft);
  return box;
}

QWidget* MakeButton(QWidget* parent, const shell::ControlDesign& design) {
  auto* button = Placed(design.name, design.place, new QPushButton(parent));
  button->setText(FromUtf8(design.text));
  button->setAutoDefault(false);
  return button;
}

QWidget* MakeEditBox(QWidget* parent, const shell::ControlDesign& design) {
  auto* edit = Placed(design.name, design.place, new QLineEdit(parent));
  edit->setText(FromUtf8(design.text));
  return edit;
}

QWidget* MakeSpinEdit(QWidget* parent, const shell::ControlDesign& design) {
  auto* box = Placed(design.name, design.place, new WholeNumberSpinBox(design.range, parent));
  // A range with equal limits makes the box accept every 32-bit value, so the starting value is
  // set explicitly instead of being left to the range.
  box->setValue(design.range.MinValue);
  return box;
}

// The items are the group's children, named after it and their caption
// ("rdgrpEndShapeFlat"), with their item index as their id in its button group.
QWidget* MakeRadioGroup(QWidget* parent, const shell::ControlDesign& design) {
  auto* group = Placed(design.name, design.place, new QGroupBox(parent));
  auto* items = new QButtonGroup(group);
  for (std::size_t index = 0; index < design.items.size(); ++index) {
    // The place comes in the coordinates of the client area, but a child's geometry counts from
    // its parent. With the group at left 200 and an item at left 208, the button goes to left 8
    // inside the group.
    shell::DesignPlace place = shell::RadioItemPlace(design, index);
    place.left -= design.place.left;
    place.top -= design.place.top;
    const std::string name = std::string(design.name) + std::string(design.items[index]);
    auto* item = Placed(name, place, new QRadioButton(group));
    item->setText(FromUtf8(design.items[index]));
    items->addButton(item, static_cast<int>(index));
  }
  return group;
}

// Its text can be selected and copied, a long name wraps to a second line.
QWidget* MakeStatusLine(QWidget* parent, const shell::ControlDesign& design) {
  auto* line = Placed(design.name, design.place, new QLabel(parent));
  line->setTextFormat(Qt::PlainText);
  line->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
  line->setWordWrap(true);
  line->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return line;
}

QWidget* MakeDropDown(QWidget* parent, const shell::ControlDesign& design) {
  auto* list = Placed(design.name, design.place, new QComboBox(parent));
  // Stays hidden until ShowTrackChoice gets a list with items in it.
  list->hide();
  return list;
}

QWidget* MakeControl(QWidget* parent, const shell::ControlDesign& design) {
  switch (design.kind) {
    case shell::ControlKind::Label: return MakeLabel(parent, design);
    case shell::ControlKind::EditBox: return MakeEditBox(parent, design);
    case shell::ControlKind::Button: return MakeButton(parent, design);
    case shell::ControlKind::SpinEdit: return MakeSpinEdit(parent, design);
    case shell::ControlKind::CheckBox: return MakeCheckBox(parent, design);
    case shell::ControlKind::RadioGroup: return MakeRadioGroup(parent, design);
    case shell::ControlKind::StatusLine: return MakeStatusLine(parent, design);
    case shell::ControlKind::PicturePane: return Placed(design.name, design.place, new CorridorPane(parent));
    case shell::ControlKind::DropDown: return MakeDropDown(parent, design);
  }
  // Reached only by a kind that has no case above. BuildControls ignores the result, so such a
  // control would first be missed when it is looked up by name.
  return nullptr;
}

// Qt separates a filter's patterns with spaces, and "*" is every file, with or without
// a dot in its name.
QStringList NameFilters(std::span<const shell::FileFilter> filters) {
  QStringList names;
  // The order of the replacements matters little, but both are needed: "*.plt;*.trk" in a caption
  // becomes "*.plt *.trk", and "*.*" becomes "*", which also matches names without a dot.
  for (const shell::FileFilter& filter : filters)
    names << FromUtf8(shell::FilterCaption(filter)).replace("*.*", "*").replace(';', ' ');
  return names;
}

QFileDialog* MakeFileDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode) {
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName(name);
  dialog->setAcceptMode(mode);
  // Both accept names of files that do not exist yet, and neither asks about replacing.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  return dialog;
}

}  // namespace

int MainWindowSetup::RunDialog(QDialog& dialog) { return dialog.exec(); }

// The logic is built from setup_, not from the moved-from parameter, so setup_ must stay declared
// before logic_. Both ozi and clock are dereferenced here and must not be null. The build steps
// depend on their order: SetTabOrder and Connect use widgets that BuildMenu and BuildControls
// create.
TfrmMainMenu::TfrmMainMenu(MainWindowSetup setup, QWidget* parent)
    : QMainWindow(parent),
      setup_(std::move(setup)),
      logic_(setup_.exeFolder, setup_.userSettingsFolder, *setup_.ozi, *setup_.clock, setup_.readRegionalSettings(),
             setup_.oziExplorerRunsHere) {
  setObjectName("frmMainMenu");
  // The design's font, or a narrow sans serif of similar width where it is missing.
  QFont::insertSubstitutions("MS Sans Serif",
                             {"Microsoft Sans Serif", "Liberation Sans Narrow", "DejaVu Sans Condensed"});
  QFont font("MS Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  // The size is in pixels because the design places are too; a size in points would grow with the
  // screen's resolution and overflow the fixed boxes.
  font.setPixelSize(11);
  setFont(font);
  BuildMenu();
  BuildControls();
  BuildDialogs();
  SetTabOrder();
  Connect();
  // The design gives the client area alone, so the menu bar's height is added: a client height of
  // 400 and a menu bar of 22 make a window 422 high.
  resize(shell::MainWindowClientWidth(), shell::MainWindowClientHeight() + menuBar()->sizeHint().height());
  move(shell::kDesignWindow.left, shell::kDesignWindow.top);
  setWindowTitle(FromUtf8(std::string(shell::kDesignCaption)));
  // Runs last, since the handler reads and fills widgets through the view. Going through Handle
  // turns an error into a message box, and construction still completes.
  Handle(&shell::MainWindowLogic::FormCreate);
}

TfrmMainMenu::~TfrmMainMenu() = default;

void TfrmMainMenu::BuildMenu() {
  menuBar()->setObjectName("MainMenu1");
  File1 = menuBar()->addMenu("&File");
  File1->setObjectName("File1");
  ExportCorridor1 = File1->addMenu("Export &corridor");
  ExportCorridor1->setObjectName("ExportCorridor1");
  for (const shell::ExportKind& kind : shell::kExportKinds) {
    QAction* item = ExportCorridor1->addAction(FromUtf8(kind.MenuText));
    item->setObjectName(FromUtf8(kind.ItemName));
    // The export format travels in the action's data as an int; the menu handler in Connect casts
    // it back.
    item->setData(static_cast<int>(kind.Format));
  }
  EnableExport(false);  // until a Create builds a corridor
  N1 = File1->addSeparator();
  N1->setObjectName("N1");
  Exit1 = File1->addAction("E&xit");
  Exit1->setObjectName("Exit1");
  View1 = menuBar()->addMenu("&View");
  View1->setObjectName("View1");
  Picture1 = View1->addAction("&Picture");
  Picture1->setObjectName("Picture1");
  Picture1->setCheckable(true);
  Picture1->setChecked(true);
  Help1 = menuBar()->addMenu("&Help");
  Help1->setObjectName("Help1");
  About1 = Help1->addAction("&About Brellum");
  About1->setObjectName("About1");
}

void TfrmMainMenu::BuildControls() {
  auto* area = new QWidget(this);
  area->setObjectName("clientArea");
  setCentralWidget(area);
  for (const shell::ControlDesign& design : shell::kMainWindowControls) MakeControl(area, design);
  chkbxAutoLoad = Control<QCheckBox>("chkbxAutoLoad");
  btnExecute = Control<QPushButton>("btnExecute");
  btnCancel = Control<QPushButton>("btnCancel");
  // Cancel is enabled only while a job runs. Its Escape shortcut follows the enabled state, so
  // Escape does nothing here at other times.
  btnCancel->setEnabled(false);
  btnCancel->setShortcut(Qt::Key_Escape);
  edtTrackIn = Control<QLineEdit>("edtTrackIn");
  edtTrackOut = Control<QLineEdit>("edtTrackOut");
  spnedtCorridorWidth = Control<WholeNumberSpinBox>("spnedtCorridorWidth");
  btnOpenDialog = Control<QPushButton>("btnOpenDialog");
  btnSaveDialog = Control<QPushButton>("btnSaveDialog");
  SpinEdit1 = Control<WholeNumberSpinBox>("SpinEdit1");
  // The button group is kept rather than the box, because it maps the checked button to its item
  // index and back for Controls and SetControls.
  rdgrpEndShapeItems = Control<QGroupBox>("rdgrpEndShape")->findChild<QButtonGroup*>();
  chkbxBufferEnds = Control<QCheckBox>("chkbxBufferEnds");
  chkbxMerge = Control<QCheckBox>("chkbxMerge");
  cmbTrack = Control<QComboBox>("cmbTrack");
  for (WholeNumberSpinBox* box : {spnedtCorridorWidth, SpinEdit1}) box->onRefusedKey = setup_.beep;
  lblStatus = Control<QLabel>("lblStatus");
  pnlPicture = static_cast<CorridorPane*>(Control<QWidget>("pnlPicture"));  // it has no meta-object of its own
  // Installed after pnlPicture and lblStatus are set, because the filter moves both on the first
  // resize.
  area->installEventFilter(this);
}

// The area already has its new size when its resize event arrives, so the places can be computed
// from it. The event is passed on to the base class and still reaches the area.
bool TfrmMainMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == centralWidget() && event->type() == QEvent::Resize) PlaceFollowingControls();
  return QMainWindow::eventFilter(watched, event);
}

void TfrmMainMenu::PlaceFollowingControls() {
  const shell::FollowingPlaces places = shell::FollowingPlacesFor(centralWidget()->width(), centralWidget()->height());
  pnlPicture->setGeometry(places.picture.left, places.picture.top, places.picture.width, places.picture.height);
  lblStatus->setGeometry(places.status.left, places.status.top, places.status.width, places.status.height);
}

void TfrmMainMenu::ShowPicture(std::shared_ptr<const picture::CorridorDrawing> drawing) {
  pnlPicture->ShowDrawing(std::move(drawing));
}

// Only direct children are searched, so an item nested in a radio group cannot be taken for a
// control of the table. The assertion works in debug builds only; a wrong name or widget type
// otherwise yields null.
template <typename Widget>
Widget* TfrmMainMenu::Control(const char* name) const {
  auto* widget = centralWidget()->findChild<Widget*>(name, Qt::FindDirectChildrenOnly);
  Q_ASSERT(widget != nullptr);
  return widget;
}

// Each dialog is made once and reused; RunFileDialog sets its filters, suffix and folder again
// before every run.
void TfrmMainMenu::BuildDialogs() {
  OpenDialog1 = MakeFileDialog(this, "OpenDialog1", QFileDialog::AcceptOpen);
  SaveDialog1 = MakeFileDialog(this, "SaveDialog1", QFileDialog::AcceptSave);
}

void TfrmMainMenu::SetTabOrder() {
  QList<QWidget*> order;
  for (const shell::ControlDesign* design : shell::ControlsInTabOrder()) {
    auto* widget = centralWidget()->findChild<QWidget*>(FromUtf8(design->name), Qt::FindDirectChildrenOnly);
    if (design->kind == shell::ControlKind::RadioGroup) {
      // A radio group takes part through its buttons, in the place of the group box itself.
      for (QAbstractButton* item : widget->findChild<QButtonGroup*>()->buttons()) order.append(item);
    } else {
      order.append(widget);
    }
  }
  // Each call links two neighbours: for A, B, C it links A to B, then B to C. The order must hold
  // at least one widget, because the first one gets the focus.
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  order.constFirst()->setFocus();
}

void TfrmMainMenu::Connect() {
  connect(Exit1, &QAction::triggered, this, &QWidget::close);
  connect(btnOpenDialog, &QPushButton::clicked, this, [this] { Handle(&shell::MainWindowLogic::btnOpenDialogClick); });
  connect(btnSaveDialog, &QPushButton::clicked, this, [this] { Handle(&shell::MainWindowLogic::btnSaveDialogClick); });
  connect(chkbxAutoLoad, &QCheckBox::toggled, this, [this] { Handle(&shell::MainWindowLogic::chkbxAutoLoadClick); });
  // The job is made from the current controls and handed to create_, which owns the run from
  // there; its result comes back through EndCreate.
  connect(btnExecute, &QPushButton::clicked, this, [this] { create_.Start(logic_.CreateJob(*this)); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { create_.Cancel(); });
  connect(Picture1, &QAction::toggled, pnlPicture, &QWidget::setVisible);
  connect(About1, &QAction::triggered, this, &TfrmMainMenu::ShowAbout);
  // Emitted when the user presses Return or leaves the box, not when code calls setText. That is
  // why showEvent runs edtTrackInExit itself after filling the box.
  connect(edtTrackIn, &QLineEdit::editingFinished, this, [this] { Handle(&shell::MainWindowLogic::edtTrackInExit); });
  connect(ExportCorridor1, &QMenu::triggered, this, [this](QAction* item) {
    const auto format = static_cast<shell::ExportFormat>(item->data().toInt());
    Handle([format](shell::MainWindowLogic& logic, shell::MainWindowView& view) {
      logic.ExportCorridorClick(view, format);
    });
  });
}

void TfrmMainMenu::ShowAbout() {
  QMessageBox box(QMessageBox::Information, shell::kAboutTitle, FromUtf8(shell::AboutText(logic_.Settings())),
                  QMessageBox::Ok, this);
  box.setObjectName("aboutBox");
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  setup_.runModal(box);
}

// Going through Handle shows an error from ending the job in the same box as an error from a
// click.
void TfrmMainMenu::EndCreate(shell::BackgroundJob& job) {
  Handle([&](shell::MainWindowLogic& logic, shell::MainWindowView& view) { logic.EndJob(view, job); });
}

// Disabling remembers just the controls that were enabled, and enabling restores exactly those. If
// SpinEdit1 was already off when the job started, it is not in the list and stays off afterwards.
// The status line and the picture are left alone throughout.
void TfrmMainMenu::EnableControlsForJob(bool enabled) {
  if (enabled) {
    for (QWidget* control : disabledForJob_) control->setEnabled(true);
    disabledForJob_.clear();
    btnCancel->setEnabled(false);
    btnExecute->setFocus();
    return;
  }
  for (QWidget* control : centralWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (control == lblStatus || control == pnlPicture || !control->isEnabled()) continue;
    control->setEnabled(false);
    disabledForJob_.push_back(control);
  }
  // Must follow the loop, which would otherwise disable Cancel again and add it to the list. Focus
  // moves here because the control that had it has just been disabled.
  btnCancel->setEnabled(true);
  btnCancel->setFocus();
}

// Takes either a lambda or a pointer to a logic method with one view parameter, such as FormShow:
// std::function calls the pointer on the first argument and passes the second.
void TfrmMainMenu::Handle(const std::function<void(shell::MainWindowLogic&, shell::MainWindowView&)>& handler) {
  shell::RunReportingErrors([&] { handler(logic_, *this); }, [this](const std::string& text) { ShowErrorBox(text); });
}

void TfrmMainMenu::ShowErrorBox(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), FromUtf8(text), QMessageBox::Ok,
                  this);
  box.setObjectName("errorBox");
  setup_.runModal(box);
}

void TfrmMainMenu::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Shown once per run; restoring a minimised window does not fill the controls again.
  if (shown_) return;
  // Set before the handler runs, since a dialog opened by it runs an event loop in which another
  // show event could arrive.
  shown_ = true;
  Handle(&shell::MainWindowLogic::FormShow);
  if (!setup_.trackIn.empty()) {
    SetTrackIn(setup_.trackIn);
    Handle(&shell::MainWindowLogic::edtTrackInExit);
  }
}

void TfrmMainMenu::closeEvent(QCloseEvent* event) {
  // A job still running stops, and is told, before the controls go to the settings.
  create_.Finish();
  // FormClose runs once, even if a second close arrives, for instance from a signal while its
  // error box is open. The flag is therefore set before the handler.
  if (!closed_) {
    closed_ = true;
    Handle(&shell::MainWindowLogic::FormClose);
  }
  // The window closes even when the settings could not be written: the error box has
  // told the user, and a window that cannot close (say, in a read-only folder) helps no one.
  event->accept();
}

void TfrmMainMenu::changeEvent(QEvent* event) {
  // The event does not carry the new settings, so they are read again through the setup's
  // function.
  if (event->type() == QEvent::LocaleChange) logic_.RegionalSettingsChanged(setup_.readRegionalSettings());
  QMainWindow::changeEvent(event);
}

// Numbers come from the text in the boxes, so a value still being typed counts. With no radio
// button checked, checkedId gives -1, which SetControls turns back into no choice. An empty track
// list has current index -1, which max(0, -1) reports as 0.
shell::MainWindowControls TfrmMainMenu::Controls() const {
  shell::MainWindowControls controls;
  controls.TrackIn = edtTrackIn->text().toStdString();
  controls.TrackOut = edtTrackOut->text().toStdString();
  controls.CorridorWidth = spnedtCorridorWidth->WholeNumber();
  controls.AutoLoad = chkbxAutoLoad->isChecked();
  controls.TrackNo = SpinEdit1->WholeNumber();
  controls.EndShape = rdgrpEndShapeItems->checkedId();
  controls.BufferEnds = chkbxBufferEnds->isChecked();
  controls.Merge = chkbxMerge->isChecked();
  controls.TrackChoice = std::max(0, cmbTrack->currentIndex());
  return controls;
}

void TfrmMainMenu::SetControls(const shell::MainWindowControls& controls) {
  edtTrackIn->setText(FromUtf8(controls.TrackIn));
  edtTrackOut->setText(FromUtf8(controls.TrackOut));
  spnedtCorridorWidth->setValue(controls.CorridorWidth);
  // If this changes the box, toggled fires at once and runs chkbxAutoLoadClick, while the controls
  // set below still hold their earlier values. Keep that in mind when changing the order.
  chkbxAutoLoad->setChecked(controls.AutoLoad);
  SpinEdit1->setValue(controls.TrackNo);
  if (QAbstractButton* item = rdgrpEndShapeItems->button(controls.EndShape)) {
    item->setChecked(true);
  } else {
    // No item chosen: an exclusive group lets no button go unless it stops being exclusive.
    rdgrpEndShapeItems->setExclusive(false);
    for (QAbstractButton* each : rdgrpEndShapeItems->buttons()) each->setChecked(false);
    rdgrpEndShapeItems->setExclusive(true);
  }
  chkbxBufferEnds->setChecked(controls.BufferEnds);
  chkbxMerge->setChecked(controls.Merge);
}

void TfrmMainMenu::EnableTrackNo(bool enabled) { SpinEdit1->setEnabled(enabled); }

// The old items go first, and adding to an empty box selects its first item, so a new list starts
// at index 0. An empty list hides the box.
void TfrmMainMenu::ShowTrackChoice(const std::vector<std::string>& items) {
  cmbTrack->clear();
  for (const std::string& item : items) cmbTrack->addItem(FromUtf8(item));
  cmbTrack->setVisible(!items.empty());
}

// The formats are switched one by one, so the submenu itself still opens while they are disabled.
void TfrmMainMenu::EnableExport(bool enabled) {
  for (QAction* item : ExportCorridor1->actions()) item->setEnabled(enabled);
}

// A finished job does not enable these two again, because EnableControlsForJob restores only what
// it disabled itself. A later EnableTrackNo(true) would still enable SpinEdit1.
void TfrmMainMenu::DisableLoadControls(const std::string& reason) {
  for (QWidget* control : std::initializer_list<QWidget*>{chkbxAutoLoad, SpinEdit1}) {
    control->setEnabled(false);
    control->setToolTip(FromUtf8(reason));
  }
}
void TfrmMainMenu::SetTrackIn(const std::string& name) { edtTrackIn->setText(FromUtf8(name)); }
void TfrmMainMenu::SetTrackOut(const std::string& name) { edtTrackOut->setText(FromUtf8(name)); }
void TfrmMainMenu::SetCaption(const std::string& caption) { setWindowTitle(FromUtf8(caption)); }
void TfrmMainMenu::SetStatus(const std::string& text) { lblStatus->setText(FromUtf8(text)); }

void TfrmMainMenu::ShowWarning(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, "Warning", FromUtf8(text), QMessageBox::Ok, this);
  box.setObjectName("warningBox");
  setup_.runModal(box);
}

// Returns no name when the user cancels or nothing is selected. An empty initial folder means the
// current directory, set explicitly because the reused dialog would otherwise stay in the folder
// of its last run.
std::optional<std::string> TfrmMainMenu::RunFileDialog(QFileDialog& dialog, const shell::FileDialogRequest& request) {
  dialog.setNameFilters(NameFilters(request.Filters));
  dialog.setDefaultSuffix(FromUtf8(request.DefaultExtension));
  dialog.setDirectory(request.InitialFolder.empty() ? QDir::currentPath() : FromUtf8(request.InitialFolder));
  if (setup_.runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  // Qt returns names with forward slashes; on Windows "C:/tracks/a.plt" becomes "C:\tracks\a.plt",
  // and elsewhere the name is unchanged. The result is UTF-8.
  return QDir::toNativeSeparators(dialog.selectedFiles().constFirst()).toStdString();
}

std::optional<std::string> TfrmMainMenu::RunOpenDialog(const shell::FileDialogRequest& request) {
  return RunFileDialog(*OpenDialog1, request);
}

std::optional<std::string> TfrmMainMenu::RunSaveDialog(const shell::FileDialogRequest& request) {
  return RunFileDialog(*SaveDialog1, request);
}

}  // namespace brellum::gui
