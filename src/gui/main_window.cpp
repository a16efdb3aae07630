#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <utility>

#include "gui/whole_number_spin_box.h"
#include "shell/error_box.h"

namespace brellum {
namespace {

// Places at 96 dpi: left, top, width, height within the area below the menu bar.
struct Place {
  int left, top, width, height;
};

// The design's outer size is 759 by 225 with a Windows frame: a 4-pixel border on each
// side, a 19-pixel caption and a 19-pixel menu bar around this area.
constexpr int kClientWidth = 751;
constexpr int kClientHeight = 179;
constexpr int kDesignLeft = 118;
constexpr int kDesignTop = 116;

template <typename Widget>
Widget* Make(QWidget* parent, const char* name, Place place) {
  auto* widget = new Widget(parent);
  widget->setObjectName(name);
  widget->setGeometry(place.left, place.top, place.width, place.height);
  return widget;
}

// Labels size themselves to their text, from their design place.
QLabel* MakeLabel(QWidget* parent, const char* name, const char* text, Place place) {
  auto* label = Make<QLabel>(parent, name, place);
  label->setText(text);
  label->setTextFormat(Qt::PlainText);
  label->resize(std::max(place.width, label->sizeHint().width()), place.height);
  return label;
}

// A check box whose caption stands left of the box.
QCheckBox* MakeCheckBox(QWidget* parent, const char* name, const char* text, Place place) {
  auto* box = Make<QCheckBox>(parent, name, place);
  box->setText(text);
  box->setLayoutDirection(Qt::RightToLeft);
  return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text, Place place) {
  auto* button = Make<QPushButton>(parent, name, place);
  button->setText(text);
  button->setAutoDefault(false);
  return button;
}

WholeNumberSpinBox* MakeSpinEdit(QWidget* parent, const char* name, SpinEditRange range, int value,
                                 Place place) {
  auto* box = new WholeNumberSpinBox(range, parent);
  box->setObjectName(name);
  box->setGeometry(place.left, place.top, place.width, place.height);
  box->setValue(value);
  return box;
}

QFileDialog* MakeFileDialog(QWidget* parent, const char* name, QFileDialog::AcceptMode mode) {
  auto* dialog = new QFileDialog(parent);
  dialog->setObjectName(name);
  dialog->setNameFilter("*.plt");
  dialog->setAcceptMode(mode);
  // Both accept names of files that do not exist yet, and neither asks about replacing.
  dialog->setFileMode(QFileDialog::AnyFile);
  dialog->setOption(QFileDialog::DontConfirmOverwrite);
  return dialog;
}

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

int MainWindowSetup::RunDialog(QDialog& dialog) { return dialog.exec(); }

TfrmMainMenu::TfrmMainMenu(MainWindowSetup setup, QWidget* parent)
    : QMainWindow(parent),
      setup_(std::move(setup)),
      logic_(setup_.exeFolder, *setup_.ozi, *setup_.clock, setup_.readRegionalSettings()) {
  setObjectName("frmMainMenu");
  // The design's font, or a narrow sans serif of similar width where it is missing.
  QFont::insertSubstitutions("MS Sans Serif", {"Microsoft Sans Serif", "Liberation Sans Narrow", "DejaVu Sans Condensed"});
  QFont font("MS Sans Serif");
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  setFont(font);
  BuildMenu();
  BuildControls();
  BuildDialogs();
  SetTabOrder();
  Connect();
  resize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
  move(kDesignLeft, kDesignTop);
  setWindowTitle(FromUtf8(std::string(kDesignCaption)));
  Handle(&MainWindowLogic::FormCreate);
}

TfrmMainMenu::~TfrmMainMenu() = default;

void TfrmMainMenu::BuildMenu() {
  menuBar()->setObjectName("MainMenu1");
  File1 = menuBar()->addMenu("&File");
  File1->setObjectName("File1");
  N1 = File1->addSeparator();
  N1->setObjectName("N1");
  Exit1 = File1->addAction("E&xit");
  Exit1->setObjectName("Exit1");
}

void TfrmMainMenu::BuildControls() {
  auto* area = new QWidget(this);
  area->setObjectName("clientArea");
  setCentralWidget(area);

  Label1 = MakeLabel(area, "Label1", "Input tracklog name", {16, 14, 94, 13});
  edtTrackIn = Make<QLineEdit>(area, "edtTrackIn", {136, 14, 561, 21});
  edtTrackIn->setText("edtTrackIn");
  btnOpenDialog = MakeButton(area, "btnOpenDialog", "...", {710, 11, 29, 25});
  Label2 = MakeLabel(area, "Label2", "Corridor width", {16, 48, 64, 13});
  spnedtCorridorWidth = MakeSpinEdit(area, "spnedtCorridorWidth", kCorridorWidthRange, 0, {136, 44, 121, 22});
  chkbxBufferEnds = MakeCheckBox(area, "chkbxBufferEnds", "Apply to ends as well as sides", {296, 46, 193, 17});
  Label5 = MakeLabel(area, "Label5", "Output tracklog name", {16, 78, 102, 13});
  edtTrackOut = Make<QLineEdit>(area, "edtTrackOut", {136, 73, 561, 21});
  edtTrackOut->setText("edtTrackOut");
  btnSaveDialog = MakeButton(area, "btnSaveDialog", "...", {710, 70, 29, 25});
  Label4 = MakeLabel(area, "Label4", "End shape", {16, 110, 51, 13});

  rdgrpEndShape = Make<QGroupBox>(area, "rdgrpEndShape", {136, 97, 289, 35});
  rdgrpEndShapeItems = new QButtonGroup(rdgrpEndShape);
  const char* const items[] = {"Flat", "Round", "Pointed"};
  constexpr int kColumnWidth = (289 - 16) / 3;
  for (int index = 0; index < 3; ++index) {
    const std::string name = std::string("rdgrpEndShape") + items[index];
    auto* item = Make<QRadioButton>(rdgrpEndShape, name.c_str(), {8 + index * kColumnWidth, 10, kColumnWidth, 17});
    item->setText(items[index]);
    rdgrpEndShapeItems->addButton(item, index);
  }

  chkbxAutoLoad = MakeCheckBox(area, "chkbxAutoLoad", "Load Trackfile in Ozi", {16, 144, 133, 17});
  Label3 = MakeLabel(area, "Label3", "Load into track no", {184, 145, 86, 13});
  SpinEdit1 = MakeSpinEdit(area, "SpinEdit1", kTrackNoRange, 1, {288, 140, 48, 22});
  btnExecute = MakeButton(area, "btnExecute", "&Create", {665, 146, 75, 25});
}

void TfrmMainMenu::BuildDialogs() {
  OpenDialog1 = MakeFileDialog(this, "OpenDialog1", QFileDialog::AcceptOpen);
  SaveDialog1 = MakeFileDialog(this, "SaveDialog1", QFileDialog::AcceptSave);
}

void TfrmMainMenu::SetTabOrder() {
  const QList<QWidget*> order = {chkbxAutoLoad,       btnExecute,    edtTrackIn,    edtTrackOut,
                                 spnedtCorridorWidth, btnOpenDialog, btnSaveDialog, SpinEdit1};
  for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  QWidget* previous = SpinEdit1;
  for (QAbstractButton* item : rdgrpEndShapeItems->buttons()) {
    setTabOrder(previous, item);
    previous = item;
  }
  setTabOrder(previous, chkbxBufferEnds);
  chkbxAutoLoad->setFocus();
}

void TfrmMainMenu::Connect() {
  connect(Exit1, &QAction::triggered, this, &QWidget::close);
  connect(btnOpenDialog, &QPushButton::clicked, this, [this] { Handle(&MainWindowLogic::btnOpenDialogClick); });
  connect(btnSaveDialog, &QPushButton::clicked, this, [this] { Handle(&MainWindowLogic::btnSaveDialogClick); });
  connect(chkbxAutoLoad, &QCheckBox::toggled, this, [this] { Handle(&MainWindowLogic::chkbxAutoLoadClick); });
  connect(btnExecute, &QPushButton::clicked, this, [this] {
    Handle([](MainWindowLogic& logic, MainWindowView& view) { logic.btnExecuteClick(view); });
  });
}

void TfrmMainMenu::Handle(const std::function<void(MainWindowLogic&, MainWindowView&)>& handler) {
  RunReportingErrors([&] { handler(logic_, *this); }, [this](const std::string& text) { ShowErrorBox(text); });
}

void TfrmMainMenu::ShowErrorBox(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QGuiApplication::applicationDisplayName(), FromUtf8(text),
                  QMessageBox::Ok, this);
  box.setObjectName("errorBox");
  setup_.runModal(box);
}

void TfrmMainMenu::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Shown once per run; restoring a minimised window does not fill the controls again.
  if (shown_) return;
  shown_ = true;
  Handle(&MainWindowLogic::FormShow);
}

void TfrmMainMenu::closeEvent(QCloseEvent* event) {
  if (!closed_) {
    closed_ = true;
    Handle(&MainWindowLogic::FormClose);
  }
  // The window closes even when the settings could not be written: the error box has
  // told the user, and a window that cannot close (say, in a read-only folder) helps no one.
  event->accept();
}

void TfrmMainMenu::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) logic_.RegionalSettingsChanged(setup_.readRegionalSettings());
  QMainWindow::changeEvent(event);
}

MainWindowControls TfrmMainMenu::Controls() const {
  MainWindowControls controls;
  controls.TrackIn = edtTrackIn->text().toStdString();
  controls.TrackOut = edtTrackOut->text().toStdString();
  controls.CorridorWidth = spnedtCorridorWidth->WholeNumber();
  controls.AutoLoad = chkbxAutoLoad->isChecked();
  controls.TrackNo = SpinEdit1->WholeNumber();
  controls.EndShape = rdgrpEndShapeItems->checkedId();
  controls.BufferEnds = chkbxBufferEnds->isChecked();
  return controls;
}

void TfrmMainMenu::SetControls(const MainWindowControls& controls) {
  edtTrackIn->setText(FromUtf8(controls.TrackIn));
  edtTrackOut->setText(FromUtf8(controls.TrackOut));
  spnedtCorridorWidth->setValue(controls.CorridorWidth);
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
}

void TfrmMainMenu::EnableTrackNo(bool enabled) { SpinEdit1->setEnabled(enabled); }
void TfrmMainMenu::SetTrackIn(const std::string& name) { edtTrackIn->setText(FromUtf8(name)); }
void TfrmMainMenu::SetTrackOut(const std::string& name) { edtTrackOut->setText(FromUtf8(name)); }
void TfrmMainMenu::SetCaption(const std::string& caption) { setWindowTitle(FromUtf8(caption)); }

void TfrmMainMenu::ShowWarning(const std::string& text) {
  QMessageBox box(QMessageBox::Warning, "Warning", FromUtf8(text), QMessageBox::Ok, this);
  box.setObjectName("warningBox");
  setup_.runModal(box);
}

std::optional<std::string> TfrmMainMenu::RunFileDialog(QFileDialog& dialog, const std::string& initialFolder) {
  dialog.setDirectory(initialFolder.empty() ? QDir::currentPath() : FromUtf8(initialFolder));
  if (setup_.runModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return QDir::toNativeSeparators(dialog.selectedFiles().constFirst()).toStdString();
}

std::optional<std::string> TfrmMainMenu::RunOpenDialog(const std::string& initialFolder) {
  return RunFileDialog(*OpenDialog1, initialFolder);
}

std::optional<std::string> TfrmMainMenu::RunSaveDialog(const std::string& initialFolder) {
  return RunFileDialog(*SaveDialog1, initialFolder);
}

}  // namespace brellum
