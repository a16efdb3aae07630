// The Qt window driven as a user would: widgets found by object name, every dialog
// answered by the test's `runModal` so that nothing modal blocks, and each test in its
// own temporary executable folder.
#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QtTest>
#include <csignal>
#include <deque>
#include <memory>
#include <random>
#if defined(__linux__)
#include <sched.h>
#endif

#include "gui/corridor_pane.h"
#include "gui/ending_signals.h"
#include "gui/main_window.h"
#include "pane_pixels.h"
#include "ozi/recording_ozi_link.h"
#include "platform/file_system.h"
#include "shell/corridor_job.h"
#include "shell/main_window_layout.h"
#include "support/folder_listing.h"
#include "support/temp_folder.h"
#include "synthetic_track.h"
#include "trackfile/track_file.h"
#include "trackfile/track_formats.h"
#include "picture/gpx_file.h"

namespace brellum {
namespace {

using testing::IsDark;
using testing::IsRed;
using testing::IsWhite;
using testing::ReadBytes;
using testing::TempFolder;
using testing::WriteBytes;

// One clock serves the windows and the jobs that the tests run directly, so corridor files
// compared byte for byte cannot differ by the moment they were written.
const platform::FixedClock kClock({2024, 3, 15, 12, 0, 0, 0});

// What a dialog looked like when the window ran it.
struct ShownDialog {
  // RunModal fills these in before it answers the dialog, and they are copies, so a test can still
  // check them after the dialog is gone. Fields that do not apply to a dialog's kind keep their
  // defaults.
  QString name, title, text, directory;
  QStringList nameFilters;  // a file dialog's
  QString defaultSuffix;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // Tells whether the dialog's parent was on the screen at that moment, which separates a box run
  // while the window was being created from one run later.
  bool windowVisible = false;
};

using Answer = std::function<int(QDialog&)>;

// The path is captured by value because the answer runs later, when the window opens its dialog.
// The cast is unchecked, so this answer may be queued only where the next dialog is a file dialog.
Answer ChooseFile(const QString& path) {
  return [path](QDialog& dialog) {
    static_cast<QFileDialog&>(dialog).selectFile(path);
    return int(QDialog::Accepted);
  };
}

// A small track of three points, lines ending in CR LF.
std::string SmallTrack() {
  // Status line checks elsewhere count on exactly these three points, as in "(3 track points
  // read)".
  return "OziExplorer Track Point File Version 2.1\r\nWGS 84\r\nAltitude is in Feet\r\nReserved 3\r\n"
         "0,2,255,Test,0,0,2,8421376\r\n3\r\n"
         "  52.000000,   4.000000,1, -777.0,45366.5000000, 2024-03-15, 12:00:00\r\n"
         "  52.010000,   4.010000,0, -777.0,45366.5000000, 2024-03-15, 12:00:00\r\n"
         "  52.020000,   4.000000,0, -777.0,45366.5000000, 2024-03-15, 12:00:00\r\n";
}

// A name as the status line quotes it.
std::string Quoted(const std::string& name) { return std::string(1, '\'').append(name).append(1, '\''); }

// The same seed gives the same bytes on every run and platform, because std::mt19937's sequence is
// fixed by the standard. A failure can therefore be repeated from its seed.
std::string RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
  return bytes;
}

// Writes the lowest byte first whatever the host's byte order. The value goes through unsigned so
// that shifting a negative one is well defined: 120 becomes 78 00 00 00 and -3 becomes FD FF FF
// FF.
void SetInt32(std::string& record, std::size_t offset, std::int32_t value) {
  for (int i = 0; i < 4; ++i)
    record[offset + i] = static_cast<char>((static_cast<std::uint32_t>(value) >> (8 * i)) & 0xFF);
}

// The inverse of SetInt32, collecting from the highest byte down. Each char is made unsigned
// first; otherwise a byte such as FD would widen to a negative number and set every higher bit of
// the result.
std::int32_t Int32At(const std::string& record, std::size_t offset) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(record[offset + i]);
  return static_cast<std::int32_t>(value);
}

// A text is stored as a length byte followed by its characters. The names start at 0, 129, 258 and
// 387, so each has room for 128 characters before the next field; a longer text would run into it.
// Bytes behind the text are left as they were, and the record keeps its size.
void SetText(std::string& record, std::size_t offset, const std::string& text) {
  record[offset] = static_cast<char>(text.size());
  record.replace(offset + 1, text.size(), text);
}

}  // namespace

// Counts the paint events that reach the object it watches.
class PaintCounter : public QObject {
 public:
  // Only a reference is kept, so the caller's counter must outlive this object.
  explicit PaintCounter(int& paints) : paints_(paints) {}
  // Returns the base class's answer, which is false, so the paint event still reaches the watched
  // widget. Returning true would swallow the event and the window would stop painting.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints_;
    return QObject::eventFilter(watched, event);
  }

 private:
  int& paints_;
};

// Each private slot without a special name is one test. Open hands the window callbacks and
// pointers into this object: RunModal takes replies from answers_ and adds to shown_, while ozi_
// records the calls to OziExplorer. A window must therefore be destroyed before the next Open,
// which is why tests of two runs put the first window in a block of its own.
class MainWindowTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TempFolder> folder_;
  // The window gets a bare pointer to this link, and each Open replaces the link. Checks on its
  // counts therefore concern the latest window only.
  std::unique_ptr<ozi::RecordingOziLink> ozi_;
  std::vector<ShownDialog> shown_;
  std::string trackIn_;  // the track file that the next window is opened with
  // Replies for coming dialogs, used up first in, first out. A dialog that finds the queue empty
  // is rejected.
  std::deque<Answer> answers_;
  // Tests compare this with a count taken after Open, since creating a window may already read the
  // settings.
  int regionalReads_ = 0;
  int beeps_ = 0;

  // The window is told that its executable lies in folder_, and it keeps its settings file beside
  // it.
  std::filesystem::path SettingsFile() const { return folder_->Path() / "Brellum.Cfg"; }
  // The operation is "read" or "written". Passing the three values to one arg call replaces the
  // markers in a single pass, so a percent sign in the folder's name cannot be taken for a marker.
  QString SettingsFileMessage(const char* operation, const char* cause) const {
    return QString("The settings file '%1' cannot be %2: %3.")
        .arg(QString::fromStdString(SettingsFile().string()), operation, cause);
  }
  std::filesystem::path InFolder(const char* name) const { return folder_->Path() / name; }

  // Stands in for the dialog's own modal loop: the dialog is never executed, just looked at and
  // answered. The look is recorded before the answer runs, so shown_ holds what the window had set
  // up, not what the answer then chose.
  int RunModal(QDialog& dialog) {
    ShownDialog seen;
    seen.name = dialog.objectName();
    seen.title = dialog.windowTitle();
    // A dialog without a parent counts as run without a visible window.
    seen.windowVisible = dialog.parentWidget() != nullptr && dialog.parentWidget()->isVisible();
    if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
      seen.text = box->text();
      seen.icon = box->icon();
      seen.buttons = box->standardButtons();
    }
    if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
      seen.directory = files->directory().absolutePath();
      seen.nameFilters = files->nameFilters();
      seen.defaultSuffix = files->defaultSuffix();
    }
    shown_.push_back(seen);
    // The default is what a user does who dismisses the dialog, so tests that merely inspect a
    // dialog need to queue nothing.
    if (answers_.empty()) return QDialog::Rejected;
    // The answer is copied and taken off the queue before it runs. A reference to the front would
    // dangle after the pop, and a dialog opened from within the answer must find the next reply,
    // not this one.
    const Answer answer = answers_.front();
    answers_.pop_front();
    return answer(dialog);
  }

  // One run of the program: the window created (probe answered with `probe`) and shown,
  // working as where OziExplorer can run (Windows) unless `oziExplorerRuns` says otherwise.
  std::unique_ptr<gui::TfrmMainMenu> Open(std::int32_t probe = 0, bool oziExplorerRuns = true,
                                          std::chrono::milliseconds longJob = shell::kLongJob) {
    // A probe of 0 stands for OziExplorer found and 1 for not found, as the tests of the warning
    // and of closing show.
    ozi_ = std::make_unique<ozi::RecordingOziLink>(probe);
    gui::MainWindowSetup setup;
    setup.exeFolder = folder_->Path();
    setup.ozi = ozi_.get();
    setup.clock = &kClock;
    // Default settings keep the results independent of the locale of the machine that runs the
    // tests.
    setup.readRegionalSettings = [this] {
      ++regionalReads_;
      return platform::RegionalSettings{};
    };
    setup.runModal = [this](QDialog& dialog) { return RunModal(dialog); };
    setup.oziExplorerRunsHere = oziExplorerRuns;
    setup.beep = [this] { ++beeps_; };
    // The time a job may take before it counts as long. With 0 every job leaves the window's
    // thread at once; with the default, the tests of small tracks can check the outcome as soon as
    // the click on Create returns.
    setup.longJob = longJob;
    setup.trackIn = trackIn_;
    // Creating the window already reads the settings and probes for OziExplorer, so shown_ can
    // hold boxes when Open returns. The window is shown afterwards, which is why those boxes are
    // recorded with windowVisible false.
    auto window = std::make_unique<gui::TfrmMainMenu>(std::move(setup));
    window->show();
    return window;
  }

  // Searches by type and name together, so a widget with the right name but another class counts
  // as missing. Ending the run here with the name lets callers use the result without a null
  // check.
  template <typename Widget>
  static Widget* Find(const QObject& window, const char* name) {
    auto* widget = window.findChild<Widget*>(name);
    if (widget == nullptr) qFatal("no %s", name);
    return widget;
  }

  // Sends real key presses to the box's inner line edit, so the box's own checking of input takes
  // part, as it would not with setValue. An empty text leaves the box cleared. The box must be
  // enabled, since a disabled one takes no keys.
  static void TypeInto(QAbstractSpinBox* box, const QString& text) {
    auto* edit = box->findChild<QLineEdit*>();
    edit->selectAll();
    edit->del();
    QTest::keyClicks(edit, text);
  }

  // A window whose every job goes off the window's thread at once, its controls set for
  // a long job: a track of 200,000 points in long.plt, the corridor to out.plt.
  std::unique_ptr<gui::TfrmMainMenu> OpenForLongJob() {
    // The terminator ends the shape for the writer and is not a track point: the status line later
    // reports 200000 points read, not 200001. The corridor file written here serves as the input
    // track because both use the same format.
    geo::tEarthShape track = bench::SyntheticTrack(200000);
    track.push_back(geo::kTerminator);
    trackfile::WriteCorridorFile(InFolder("long.plt").string(), track, platform::RegionalSettings{}, kClock);
    // The zero limit makes the click on Create return while the job is still running, which the
    // tests of painting and cancelling depend on.
    auto window = Open(0, true, std::chrono::milliseconds(0));
    Find<QLineEdit>(*window, "edtTrackIn")->setText(QString::fromStdString(InFolder("long.plt").string()));
    Find<QLineEdit>(*window, "edtTrackOut")->setText(QString::fromStdString(InFolder("out.plt").string()));
    TypeInto(Find<QSpinBox>(*window, "spnedtCorridorWidth"), "25");
    return window;
  }

  // The index counts the group's buttons in the order of its items, so 0 is the first shape. It is
  // -1 when no button is checked, as happens after a stored shape below zero.
  static int CheckedEndShape(const gui::TfrmMainMenu& window) {
    const QList<QRadioButton*> items = Find<QGroupBox>(window, "rdgrpEndShape")->findChildren<QRadioButton*>();
    for (int i = 0; i < items.size(); ++i)
      if (items[i]->isChecked()) return i;
    return -1;
  }

  // Runs the same job without a window, to give the expected file and counts. It uses a link of
  // its own, so ozi_ records just what the window asked for.
  shell::CorridorJobOutcome WriteCorridorWithJob(const std::string& in, const std::string& out, double width,
                                                 geo::EndShape ends, bool extended) {
    shell::CorridorJobChoices choices;
    choices.TrackIn = in;
    choices.TrackOut = out;
    choices.Corridor = {width, ends, extended, false};
    ozi::RecordingOziLink link(1);
    return shell::RunCorridorJob(choices, {link, false}, platform::RegionalSettings{}, kClock).Outcome;
  }

 private slots:
  // The long jobs run on two cores at most, as on the machines they are timed for: on
  // many more, a job can end before the test has seen it run. The job's threads, made
  // later by this one, inherit the mask; where it cannot be narrowed, all cores serve.
  void initTestCase() {
#if defined(__linux__)
    cpu_set_t own, two;
    // Without the current mask there is nothing to choose from, so the thread keeps all its cores.
    if (sched_getaffinity(0, sizeof own, &own) != 0) return;
    // The set is an uninitialised local, so it must be cleared before cores are added and counted.
    CPU_ZERO(&two);
    // Takes the first two cores that this thread may already use, since cores 0 and 1 may lie
    // outside its mask, as in a container. With cores 2, 3 and 5 allowed it picks 2 and 3; with a
    // single one allowed it picks that one.
    for (int cpu = 0; cpu < CPU_SETSIZE && CPU_COUNT(&two) < 2; ++cpu)
      if (CPU_ISSET(cpu, &own)) CPU_SET(cpu, &two);
    sched_setaffinity(0, sizeof two, &two);
#endif
  }
  // Qt Test runs this before every test and before every row of a test's data, so neither queued
  // answers nor counts carry over from one to the next. The link needs no reset because Open makes
  // a new one.
  void init() {
    folder_ = std::make_unique<TempFolder>();
    shown_.clear();
    answers_.clear();
    regionalReads_ = 0;
    trackIn_.clear();
    beeps_ = 0;
  }
  // The windows are locals of the tests and are destroyed before this runs, so none is still using
  // the folder when it goes.
  void cleanup() { folder_.reset(); }

  // Checks the window against the same design table for every control, so a control added to the
  // table is covered without a change here, unless it is of a new kind.
  void controlsHaveTheirNamesCaptionsPlacesAndTabOrder() {
    auto window = Open();
    for (const shell::ControlDesign& design : shell::kMainWindowControls) {
      // The names are string views, which need not end in a zero byte, so their length is passed
      // along.
      const QString name = QString::fromUtf8(design.name.data(), qsizetype(design.name.size()));
      const QString text = QString::fromUtf8(design.text.data(), qsizetype(design.text.size()));
      QWidget* widget = Find<QWidget>(*window, qPrintable(name));
      const QRect place(design.place.left, design.place.top, design.place.width, design.place.height);
      switch (design.kind) {
        case shell::ControlKind::Label:
          QCOMPARE(qobject_cast<QLabel*>(widget)->text(), text);
          QCOMPARE(widget->pos(), place.topLeft());  // the width follows the text
          QCOMPARE(widget->height(), place.height());
          QVERIFY(widget->width() >= place.width());
          break;
        case shell::ControlKind::EditBox:
          QVERIFY(qobject_cast<QLineEdit*>(widget) != nullptr);
          QCOMPARE(widget->geometry(), place);
          break;
        case shell::ControlKind::Button:
        case shell::ControlKind::CheckBox:
          QCOMPARE(qobject_cast<QAbstractButton*>(widget)->text(), text);
          QCOMPARE(widget->geometry(), place);
          break;
        case shell::ControlKind::SpinEdit: {
          auto* box = qobject_cast<QSpinBox*>(widget);
          // Equal limits in the design mean no limit, and the box must then span the whole range
          // of int. A design of 1 to 75 is checked as it stands.
          const bool limited = design.range.MinValue != design.range.MaxValue;
          QCOMPARE(box->minimum(), limited ? design.range.MinValue : std::numeric_limits<int>::min());
          QCOMPARE(box->maximum(), limited ? design.range.MaxValue : std::numeric_limits<int>::max());
          QCOMPARE(widget->geometry(), place);
          break;
        }
        case shell::ControlKind::StatusLine:
          QCOMPARE(qobject_cast<QLabel*>(widget)->text(), text);
          QCOMPARE(widget->geometry(), place);
          break;
        case shell::ControlKind::PicturePane: QCOMPARE(widget->geometry(), place); break;
        case shell::ControlKind::DropDown:
          QVERIFY(qobject_cast<QComboBox*>(widget) != nullptr);
          QVERIFY(widget->isHidden());  // until an input holds several tracks
          QCOMPARE(widget->geometry(), place);
          break;
        case shell::ControlKind::RadioGroup: {
          QCOMPARE(widget->geometry(), place);
          const QList<QRadioButton*> items = widget->findChildren<QRadioButton*>();
          QCOMPARE(items.size(), qsizetype(design.items.size()));
          for (std::size_t index = 0; index < design.items.size(); ++index) {
            // The design gives an item's place relative to the window's client area, while Qt
            // gives a button's geometry relative to its group box. Moving by the group's corner
            // makes them comparable: an item at left 18 in a group at left 10 is expected at 8.
            const shell::DesignPlace item = shell::RadioItemPlace(design, index);
            QCOMPARE(items[qsizetype(index)]->text(), QString::fromUtf8(design.items[index].data()));
            QCOMPARE(items[qsizetype(index)]->geometry(),
                     QRect(item.left, item.top, item.width, item.height).translated(-place.topLeft()));
          }
          break;
        }
      }
    }
    QCOMPARE(window->centralWidget()->size(), QSize(shell::MainWindowClientWidth(), shell::MainWindowClientHeight()));

    QCOMPARE(Find<QPushButton>(*window, "btnExecute")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_C));
    auto* file = Find<QMenu>(*window, "File1");
    QCOMPARE(file->title(), QString("&File"));
    QCOMPARE(file->actions().size(), 3);
    QCOMPARE(file->actions()[0]->text(), QString("Export &corridor"));
    QStringList exports;
    for (QAction* item : Find<QMenu>(*window, "ExportCorridor1")->actions()) {
      exports << item->objectName() + " " + item->text();
      QVERIFY(!item->isEnabled());  // until a Create builds a corridor
    }
    // The parentheses around the list keep the macro from taking its commas as separators between
    // arguments.
    QCOMPARE(exports, (QStringList{"ExportGeoJson1 &GeoJSON...", "ExportGpx1 G&PX...", "ExportKml1 &KML..."}));
    QVERIFY(file->actions()[1]->isSeparator());
    QCOMPARE(file->actions()[1]->objectName(), QString("N1"));
    QCOMPARE(file->actions()[2]->objectName(), QString("Exit1"));
    QCOMPARE(file->actions()[2]->text(), QString("E&xit"));
    auto* picture = Find<QAction>(*window, "Picture1");
    QCOMPARE(Find<QMenu>(*window, "View1")->title(), QString("&View"));
    QVERIFY(picture->isCheckable());
    QVERIFY(picture->isChecked());
    for (const char* name : {"OpenDialog1", "SaveDialog1"}) {
      auto* dialog = Find<QFileDialog>(*window, name);
      // With AnyFile a name can be chosen that does not exist yet, and neither dialog asks before
      // a file is overwritten.
      QCOMPARE(dialog->fileMode(), QFileDialog::AnyFile);
      QVERIFY(dialog->testOption(QFileDialog::DontConfirmOverwrite));
    }
    QCOMPARE(Find<QFileDialog>(*window, "SaveDialog1")->acceptMode(), QFileDialog::AcceptSave);

    // Tab order from the first control, a radio group standing as its first item.
    Find<QCheckBox>(*window, "chkbxAutoLoad")->setChecked(true);  // the track number box takes part
    // The expected order names each radio button by its group's name followed by the item's text,
    // so the group's own entry is taken out again and, for example, "rdgrpEndShape" and "Round"
    // give "rdgrpEndShapeRound".
    QStringList order;
    for (const shell::ControlDesign* design : shell::ControlsInTabOrder()) {
      order << QString::fromUtf8(design->name.data(), qsizetype(design->name.size()));
      if (design->kind == shell::ControlKind::RadioGroup) {
        order.removeLast();
        for (std::string_view item : design->items)
          order << QString::fromUtf8(design->name.data(), qsizetype(design->name.size())) +
                       QString::fromUtf8(item.data(), qsizetype(item.size()));
      }
    }
    QWidget* widget = Find<QWidget>(*window, qPrintable(order.constFirst()));
    for (const QString& name : order) {
      QCOMPARE(widget->objectName(), name);
      // Steps at least once, then skips what the Tab key does not stop at, unnamed widgets and
      // Qt's internal ones. The focus chain is a ring, so the step after the last name comes round
      // to the start and does no harm.
      do widget = widget->nextInFocusChain();
      while (!(widget->focusPolicy() & Qt::TabFocus) || widget->objectName().isEmpty() ||
             widget->objectName().startsWith("qt_"));  // a spin box's own edit
    }
  }

  void captionCarriesTheVersion() {
    auto window = Open();
    QCOMPARE(window->windowTitle(), QString("Brellum  v1.0.2.0"));
  }

  void firstRunShowsTheDefaults() {
    auto window = Open();
    // The folder is new, so there is no settings file yet, and its absence is not reported as an
    // error.
    QVERIFY(shown_.empty());
    QCOMPARE(Find<QLineEdit>(*window, "edtTrackIn")->text(), QString());
    QCOMPARE(Find<QLineEdit>(*window, "edtTrackOut")->text(), QString());
    QCOMPARE(Find<QSpinBox>(*window, "spnedtCorridorWidth")->value(), 0);
    QCOMPARE(CheckedEndShape(*window), 0);
    QVERIFY(!Find<QCheckBox>(*window, "chkbxAutoLoad")->isChecked());
    QVERIFY(!Find<QCheckBox>(*window, "chkbxBufferEnds")->isChecked());
    QCOMPARE(Find<QSpinBox>(*window, "SpinEdit1")->value(), 1);
    QVERIFY(!Find<QSpinBox>(*window, "SpinEdit1")->isEnabled());

    // No answers are queued, so both dialogs are rejected; the clicks serve to record where each
    // would start.
    Find<QPushButton>(*window, "btnOpenDialog")->click();
    Find<QPushButton>(*window, "btnSaveDialog")->click();
    QCOMPARE(shown_.size(), std::size_t{2});
    for (const ShownDialog& dialog : shown_)
      QCOMPARE(dialog.directory, QString::fromStdString(folder_->Path().string()));
    QCOMPARE(shown_[0].name, QString("OpenDialog1"));
    QCOMPARE(shown_[1].name, QString("SaveDialog1"));
  }

  void settingsRestoreEveryControlInTheNextRun() {
    std::filesystem::create_directory(InFolder("tracks"));
    const QString in = QString::fromStdString(InFolder("tracks/in.plt").string());
    const QString out = QString::fromStdString(InFolder("out.plt").string());
    {
      // The block ends the first run completely: close writes the settings, and the window is gone
      // before the second Open replaces the link it points to.
      auto window = Open();
      // Consumed in the order of the two clicks below, so the input's answer must come first.
      answers_ = {ChooseFile(in), ChooseFile(out)};
      Find<QPushButton>(*window, "btnOpenDialog")->click();
      Find<QPushButton>(*window, "btnSaveDialog")->click();
      TypeInto(Find<QSpinBox>(*window, "spnedtCorridorWidth"), "-35");
      // Must come before typing into SpinEdit1, which is disabled until this box is checked.
      Find<QCheckBox>(*window, "chkbxAutoLoad")->click();
      TypeInto(Find<QSpinBox>(*window, "SpinEdit1"), "42");
      Find<QRadioButton>(*window, "rdgrpEndShapeRound")->click();
      Find<QCheckBox>(*window, "chkbxBufferEnds")->click();
      window->close();
    }
    auto window = Open();
    QCOMPARE(Find<QLineEdit>(*window, "edtTrackIn")->text(), in);
    QCOMPARE(Find<QLineEdit>(*window, "edtTrackOut")->text(), out);
    QCOMPARE(Find<QSpinBox>(*window, "spnedtCorridorWidth")->value(), -35);
    QVERIFY(Find<QCheckBox>(*window, "chkbxAutoLoad")->isChecked());
    QCOMPARE(Find<QSpinBox>(*window, "SpinEdit1")->value(), 42);
    QVERIFY(Find<QSpinBox>(*window, "SpinEdit1")->isEnabled());
    QCOMPARE(CheckedEndShape(*window), 1);
    QVERIFY(Find<QCheckBox>(*window, "chkbxBufferEnds")->isChecked());
    // Both dialogs now start in the input's folder.
    Find<QPushButton>(*window, "btnSaveDialog")->click();
    // The output lies in the test's own folder, so this shows that the save dialog follows the
    // input's folder and not the output's.
    QCOMPARE(shown_.back().directory, QString::fromStdString(InFolder("tracks").string()));
  }

  void aNameWithoutFolderLeavesTheDialogsNoInitialFolder() {
    {
      auto window = Open();
      Find<QLineEdit>(*window, "edtTrackIn")->setText("x.plt");
      window->close();
    }
    auto window = Open();
    Find<QPushButton>(*window, "btnOpenDialog")->click();
    // Unlike a first run, where the dialogs start in the executable's folder, a stored name
    // without a folder leaves Qt to use the current directory.
    QCOMPARE(shown_.back().directory, QDir::currentPath());
  }

  // The input dialog offers the formats the readers know; both start in the folder of the
  // name typed, where it exists.
  void theDialogsOfferTheirFormatsAndStartInTheTypedFolder() {
    std::filesystem::create_directory(InFolder("tracks"));
    auto window = Open();
    // The folder exists but walk.gpx does not: the folder part of the typed name is enough. The
    // window has not been closed, so this does not come from stored settings.
    Find<QLineEdit>(*window, "edtTrackIn")->setText(QString::fromStdString(InFolder("tracks/walk.gpx").string()));
    Find<QPushButton>(*window, "btnOpenDialog")->click();
    Find<QPushButton>(*window, "btnSaveDialog")->click();
    QCOMPARE(shown_.size(), std::size_t{2});
    QCOMPARE(shown_[0].name, QString("OpenDialog1"));
    QCOMPARE(shown_[0].nameFilters, (QStringList{"Tracks and routes (*.plt *.rte *.gpx *.kml)", "All files (*)"}));
    QCOMPARE(shown_[1].name, QString("SaveDialog1"));
    QCOMPARE(shown_[1].nameFilters, QStringList{"*.plt"});
    for (const ShownDialog& dialog : shown_)
      QCOMPARE(dialog.directory, QString::fromStdString(InFolder("tracks").string()));
  }

  void longNamesComeBackAsTheirFirst128Characters() {
    const QString longName = QString(200, 'n');
    {
      auto window = Open();
      Find<QLineEdit>(*window, "edtTrackOut")->setText(longName);
      window->close();
    }
    auto window = Open();
    // A name field holds a length byte and 128 characters, so of the 200 characters typed the last
    // 72 are lost on the way through the file.
    QCOMPARE(Find<QLineEdit>(*window, "edtTrackOut")->text(), longName.left(128));
  }

  // The slot is brought into 1 to 75. A shape above the last index becomes the last, 2, and one
  // below zero becomes -1, which leaves every button unchecked.
  void storedValuesOutOfRangeShowInRange_data() {
    QTest::addColumn<int>("trackNo");
    QTest::addColumn<int>("endShape");
    QTest::addColumn<int>("shownTrackNo");
    QTest::addColumn<int>("shownEndShape");
    QTest::newRow("slot 0, shape 5") << 0 << 5 << 1 << 2;
    QTest::newRow("slot 99, shape -3") << 99 << -3 << 75 << -1;
  }
  void storedValuesOutOfRangeShowInRange() {
    QFETCH(int, trackNo);
    QFETCH(int, endShape);
    QFETCH(int, shownTrackNo);
    QFETCH(int, shownEndShape);
    // A record is 532 bytes long. The zeros give empty names and a width of 0, so just the two
    // numbers set below are unusual.
    std::string record(532, '\0');
    SetInt32(record, 520, trackNo);
    SetInt32(record, 524, endShape);
    WriteBytes(SettingsFile(), record);
    {
      auto window = Open();
      QCOMPARE(Find<QSpinBox>(*window, "SpinEdit1")->value(), shownTrackNo);
      QCOMPARE(CheckedEndShape(*window), shownEndShape);
      window->close();
    }
    // Closing writes back the values shown, so a value out of range does not survive a run.
    const std::string saved = ReadBytes(SettingsFile());
    QCOMPARE(Int32At(saved, 520), shownTrackNo);
    QCOMPARE(Int32At(saved, 524), shownEndShape);
  }

  void bytesBehindTheTextsSurvive() {
    // Random filling makes any byte that the window clears or rewrites show up in the comparison.
    // The fields the window interprets then get values it would write back unchanged.
    std::string record = RandomBytes(532, 17);
    SetText(record, 0, "x");
    // This folder agrees with that of the input name below, so working it out again from that name
    // gives the same bytes.
    SetText(record, 129, "/t");
    SetText(record, 258, "/t/in.plt");
    SetText(record, 387, "out.plt");
    SetInt32(record, 516, 120);
    SetInt32(record, 520, 5);
    SetInt32(record, 524, 1);
    // The flags must be 0 or 1, since a random byte here could come back changed once the window
    // has turned it into a check box and back.
    record[528] = 1;
    record[529] = 0;
    record[530] = 1;  // "Merge overlaps", stored as 0 or 1
    WriteBytes(SettingsFile(), record);
    {
      auto window = Open();
      window->close();
    }
    const std::string saved = ReadBytes(SettingsFile());
    QCOMPARE(saved.size(), std::size_t{532});
    // Only ExeFolder's length and text differ: the folder this test runs in.
    const std::string exeFolder = (folder_->Path() / "").string();
    QCOMPARE(saved.substr(1, exeFolder.size()), exeFolder);
    // Starts right behind the new folder name, so it also covers the rest of that field, whose old
    // bytes must remain. This works as long as the test folder's name, with its closing slash,
    // fits in 128 characters.
    QCOMPARE(saved.substr(1 + exeFolder.size()), record.substr(1 + exeFolder.size()));
  }

  void badSettingsFilesShowAnErrorAndTheWindowStillWorks_data() {
    QTest::addColumn<int>("size");
    // The two rows are a file with nothing in it and one that is a single byte short of a record.
    QTest::newRow("empty") << 0;
    QTest::newRow("531 bytes") << 531;
  }
  void badSettingsFilesShowAnErrorAndTheWindowStillWorks() {
    QFETCH(int, size);
    WriteBytes(SettingsFile(), RandomBytes(std::size_t(size), 3));
    // The failing probe is wanted here: its warning, coming second, shows that creating the window
    // went on after the settings error.
    auto window = Open(1);
    // The error box names the file; creating goes on: the caption, the probe and its warning.
    QCOMPARE(shown_.size(), std::size_t{2});
    QCOMPARE(shown_[0].text, SettingsFileMessage("read", "Read beyond end of file"));
    QCOMPARE(shown_[0].title, QGuiApplication::applicationDisplayName());
    QCOMPARE(shown_[0].icon, QMessageBox::Critical);
    QCOMPARE(shown_[1].title, QString("Warning"));
    QCOMPARE(window->windowTitle(), QString("Brellum  v1.0.2.0"));
    QCOMPARE(ozi_->findCalls, 1);
    QVERIFY(window->isVisible());
    QCOMPARE(Find<QSpinBox>(*window, "SpinEdit1")->value(), 1);
    // Both dialogs start where they start on a first run.
    Find<QPushButton>(*window, "btnOpenDialog")->click();
    QCOMPARE(shown_.back().directory, QString::fromStdString(folder_->Path().string()));
    window->close();
    // Closing replaces the short file with a whole record, so the next run can read it.
    QCOMPARE(ReadBytes(SettingsFile()).size(), std::size_t{532});
  }

  // Any 532 bytes must load: length bytes above 128, flags other than 0 and 1, and numbers from
  // the whole range of 32 bits. No box may appear, and the slot must still end up in its range.
  void randomSettingsBytesLoadWithoutError() {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      WriteBytes(SettingsFile(), RandomBytes(532, seed));
      shown_.clear();
      auto window = Open();
      QVERIFY(shown_.empty());
      const int trackNo = Find<QSpinBox>(*window, "SpinEdit1")->value();
      QVERIFY(trackNo >= 1 && trackNo <= 75);
      window->close();
      QCOMPARE(ReadBytes(SettingsFile()).size(), std::size_t{532});
    }
  }

  void aLongerSettingsFileIsOneRecordAfterClosing() {
    // Longer than a record by 68 bytes. Reading takes the record at the front and reports nothing;
    // closing leaves a file of one record, without the surplus.
    std::string bytes(600, '\0');
    SetText(bytes, 258, "kept.plt");
    WriteBytes(SettingsFile(), bytes);
    auto window = Open();
    QCOMPARE(Find<QLineEdit>(*window, "edtTrackIn")->text(), QString("kept.plt"));
    window->close();
    QCOMPARE(ReadBytes(SettingsFile()).size(), std::size_t{532});
  }

  void helpAboutShowsTheVersionLicenceAndSettingsFile() {
    auto window = Open();
    Find<QAction>(*window, "About1")->trigger();
    QCOMPARE(shown_.size(), std::size_t{1});
    QCOMPARE(shown_[0].name, QString("aboutBox"));
    QCOMPARE(shown_[0].title, QString("About Brellum"));
    QVERIFY2(shown_[0].text.startsWith("Brellum v1.0.2.0\n"), qPrintable(shown_[0].text));
    QVERIFY2(shown_[0].text.contains("All rights reserved."), qPrintable(shown_[0].text));
    QVERIFY2(shown_[0].text.endsWith("Settings file: " + QString::fromStdString(SettingsFile().string())),
             qPrintable(shown_[0].text));
  }

  void anEndingSignalClosesTheWindowAndSavesTheSettings() {
    auto window = Open();
    // Declared after the window it refers to, so it is destroyed before the window.
    const gui::EndingSignals endingSignals(*window);
    ::raise(SIGTERM);
    QVERIFY(window->isVisible());  // closed by the event loop, not inside the handler
    // The signal's effect waits in the event loop, so the window closes during this call.
    QCoreApplication::processEvents();
    QVERIFY(!window->isVisible());
    QCOMPARE(ReadBytes(SettingsFile()).size(), std::size_t{532});
  }

  void aTrackGivenAtStartIsTheInput() {
    // A valid record with empty names: the track given at the start must win over a stored input
    // that is there but empty.
    WriteBytes(SettingsFile(), std::string(532, '\0'));
    trackIn_ = "/tracks/given.plt";
    auto window = Open();
    QCOMPARE(Find<QLineEdit>(*window, "edtTrackIn")->text(), QString("/tracks/given.plt"));
  }

  void aReadOnlySettingsFileIsReportedAndKept() {
    const std::string original(532, '\0');
    WriteBytes(SettingsFile(), original);
    // The test depends on file modes being enforced, which is not so for a root user.
    std::filesystem::permissions(SettingsFile(), std::filesystem::perms::owner_read);
    auto window = Open();
    QCOMPARE(shown_.size(), std::size_t{1});
    // Permission to read alone is not enough for the window: the refusal already comes at the
    // start, worded as a failed read, and the defaults are used.
    QCOMPARE(shown_[0].text, SettingsFileMessage("read", "File access denied"));
    window->close();
    // The close reports the same cause and the window closes anyway.
    QCOMPARE(shown_.size(), std::size_t{2});
    QCOMPARE(shown_[1].text, SettingsFileMessage("written", "File access denied"));
    QVERIFY(!window->isVisible());
    QCOMPARE(ReadBytes(SettingsFile()), original);
  }

  void aRefusedKeyBeepsAndLeavesTheText_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::newRow("point in the width") << "spnedtCorridorWidth"
                                        << ".";
    QTest::newRow("comma in the width") << "spnedtCorridorWidth"
                                        << ",";
    QTest::newRow("letter in the track slot") << "SpinEdit1"
                                              << "x";
  }
  void aRefusedKeyBeepsAndLeavesTheText() {
    QFETCH(QString, box);
    QFETCH(QString, key);
    auto window = Open();
    auto* spin = Find<QSpinBox>(*window, qPrintable(box));
    // SpinEdit1 is disabled until automatic loading is chosen, and a disabled box would take no
    // keys at all. For the width this changes nothing.
    spin->setEnabled(true);
    TypeInto(spin, "12");
    QCOMPARE(beeps_, 0);
    QTest::keyClicks(spin->findChild<QLineEdit*>(), key);
    QCOMPARE(spin->cleanText(), QString("12"));
    QCOMPARE(beeps_, 1);
    QTest::keyClicks(spin->findChild<QLineEdit*>(), "5");  // the next key is taken as typed
    // In the track slot, 125 lies above the highest slot, yet it stays as typed: a key is refused
    // for its character, while the range is applied when the box is left.
    QCOMPARE(spin->cleanText(), QString("125"));
    QCOMPARE(beeps_, 1);
  }

  void theMergeBoxGoesThroughByte530() {
    std::string record(532, '\0');
    // A value other than zero in the byte behind the merge flag shows that this byte is carried
    // over when the flag is written.
    record[531] = 0x5A;
    WriteBytes(SettingsFile(), record);
    {
      auto window = Open();
      QVERIFY(!Find<QCheckBox>(*window, "chkbxMerge")->isChecked());
      Find<QCheckBox>(*window, "chkbxMerge")->click();
      window->close();
    }
    // The last two bytes of the record: the flag, now 1, and the byte behind it, unchanged.
    QCOMPARE(ReadBytes(SettingsFile()).substr(530), std::string("\x01\x5A"));
    auto window = Open();
    QVERIFY(Find<QCheckBox>(*window, "chkbxMerge")->isChecked());
    // In the tab order right after the end shape group's last item.
    QCOMPARE(Find<QWidget>(*window, "rdgrpEndShapePointed")->nextInFocusChain()->objectName(), QString("chkbxMerge"));
  }

  void anEmptyOrMinusWidthIsStoredAsZero_data() {
    QTest::addColumn<QString>("typed");
    QTest::newRow("empty") << "";
    QTest::newRow("minus") << "-";
  }
  void anEmptyOrMinusWidthIsStoredAsZero() {
    QFETCH(QString, typed);
    auto window = Open();
    auto* width = Find<QSpinBox>(*window, "spnedtCorridorWidth");
    // Gives the box a value other than zero first, so the zero stored in the end must come from
    // the empty or lone minus text and not from the start value.
    TypeInto(width, "75");
    TypeInto(width, typed);
    QCOMPARE(width->cleanText(), typed);
    window->close();
    QCOMPARE(Int32At(ReadBytes(SettingsFile()), 516), 0);
  }

  // Text that is no number yet stands for 0 in the width, which has no limits, and for the lowest
  // slot, 1, in SpinEdit1. A typed 0 is also raised to slot 1.
  void leavingASpinBoxShowsTheValueItsTextStandsFor_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty width") << "spnedtCorridorWidth"
                                 << ""
                                 << "0";
    QTest::newRow("minus width") << "spnedtCorridorWidth"
                                 << "-"
                                 << "0";
    QTest::newRow("negative width") << "spnedtCorridorWidth"
                                    << "-12"
                                    << "-12";
    QTest::newRow("empty slot") << "SpinEdit1"
                                << ""
                                << "1";
    QTest::newRow("slot 0") << "SpinEdit1"
                            << "0"
                            << "1";
  }
  void leavingASpinBoxShowsTheValueItsTextStandsFor() {
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    auto window = Open();
    auto* spin = Find<QSpinBox>(*window, qPrintable(box));
    spin->setEnabled(true);
    // A known number comes first, so a box that simply kept its previous value would fail the
    // check.
    TypeInto(spin, "5");
    TypeInto(spin, typed);
    spin->interpretText();  // what leaving the box does
    QCOMPARE(spin->cleanText(), shown);
    QCOMPARE(spin->value(), shown.toInt());
  }

  void withoutOziExplorerTheWarningComesFirstAndCloseMakesNoCall() {
    auto window = Open(1);
    QCOMPARE(shown_.size(), std::size_t{1});
    const ShownDialog& warning = shown_[0];
    QCOMPARE(warning.title, QString("Warning"));
    QCOMPARE(warning.text, QString("OziExplorer NOT found. Load results manually."));
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The warning belongs to creating the window, so it must have run before Open shows it.
    QVERIFY(!warning.windowVisible);
    QVERIFY(!window->Logic().OziAvailable());
    window->close();
    // Nothing was connected, so there is no link to release on closing.
    QCOMPARE(ozi_->closeCalls, 0);
  }

  void outsideWindowsTheLoadControlsSayWhyTheyAreDisabled() {
    QVERIFY(!gui::MainWindowSetup{}.oziExplorerRunsHere);  // this is not Windows
    {
      // A run in which OziExplorer can work stores the checked box; the second run must then keep
      // that choice although it cannot act on it.
      auto window = Open(0);
      Find<QCheckBox>(*window, "chkbxAutoLoad")->click();
      window->close();
    }
    auto window = Open(0, false);
    QVERIFY(shown_.empty());  // no warning
    // Where OziExplorer cannot run, it is not even looked for, which is also why no warning
    // appears.
    QCOMPARE(ozi_->findCalls, 0);
    for (const char* name : {"chkbxAutoLoad", "SpinEdit1"}) {
      QWidget* control = Find<QWidget>(*window, name);
      QVERIFY(!control->isEnabled());
      QCOMPARE(control->toolTip(),
               QString::fromUtf8(shell::kNoOziExplorerHere.data(), qsizetype(shell::kNoOziExplorerHere.size())));
    }
    QVERIFY(Find<QCheckBox>(*window, "chkbxAutoLoad")->isChecked());  // kept for a run on Windows
  }

  void withOziExplorerCloseReleasesTheLinkOnce() {
    auto window = Open(0);
    QVERIFY(shown_.empty());
    Find<QAction>(*window, "Exit1")->trigger();
    QVERIFY(!window->isVisible());
    QVERIFY(std::filesystem::exists(SettingsFile()));
    // Exit has already closed the window. Closing it a second time must not release the link
    // again, so the count stays at 1.
    window->close();
    QCOMPARE(ozi_->closeCalls, 1);
  }

  void theAutoLoadBoxEnablesTheTrackNumberBox() {
    auto window = Open();
    auto* autoLoad = Find<QCheckBox>(*window, "chkbxAutoLoad");
    auto* trackNo = Find<QSpinBox>(*window, "SpinEdit1");
    autoLoad->click();
    QVERIFY(trackNo->isEnabled());
    trackNo->setValue(12);
    autoLoad->click();
    QVERIFY(!trackNo->isEnabled());
    // Unchecking the box disables the slot but keeps its number for the next time.
    QCOMPARE(trackNo->value(), 12);
  }

  void aLocaleChangeRereadsTheRegionalSettings() {
    auto window = Open();
    const int before = regionalReads_;
    QEvent change(QEvent::LocaleChange);
    // sendEvent delivers the event before it returns, so the count can be checked at once.
    QApplication::sendEvent(window.get(), &change);
    QCOMPARE(regionalReads_, before + 1);
  }

  void createWritesWhatTheJobWrites() {
    const std::string in = InFolder("in.plt").string();
    WriteBytes(in, SmallTrack());
    auto window = Open();
    Find<QLineEdit>(*window, "edtTrackIn")->setText(QString::fromStdString(in));
    Find<QLineEdit>(*window, "edtTrackOut")->setText(QString::fromStdString(InFolder("window.plt").string()));
    TypeInto(Find<QSpinBox>(*window, "spnedtCorridorWidth"), "250");
    Find<QRadioButton>(*window, "rdgrpEndShapePointed")->click();
    Find<QCheckBox>(*window, "chkbxBufferEnds")->click();
    Find<QCheckBox>(*window, "chkbxAutoLoad")->click();
    TypeInto(Find<QSpinBox>(*window, "SpinEdit1"), "7");
    Find<QPushButton>(*window, "btnExecute")->click();
    // The message can be evaluated even when the check passes, so the first entry may be looked up
    // only if there is one.
    QVERIFY2(shown_.empty(), shown_.empty() ? "" : qPrintable(shown_[0].text));

    // The arguments repeat what was set in the window above: 250 wide, pointed ends, and the box
    // for the ends checked.
    WriteCorridorWithJob(in, InFolder("job.plt").string(), 250, geo::EndShape::Pointed, true);
    const std::string written = ReadBytes(InFolder("window.plt"));
    // Guards the comparison below, which two empty or missing files might also pass.
    QVERIFY(written.size() > SmallTrack().size());
    QCOMPARE(written, ReadBytes(InFolder("job.plt")));
    QCOMPARE(ozi_->loads.size(), std::size_t{1});
    QCOMPARE(ozi_->loads[0].trackSlot, 7);
    QCOMPARE(ozi_->loads[0].fileName, InFolder("window.plt").string());
  }

  // The input typed and done with, as a user leaves the box.
  static void TypeInput(gui::TfrmMainMenu& window, const std::filesystem::path& name) {
    auto* edit = Find<QLineEdit>(window, "edtTrackIn");
    edit->setText(QString::fromStdString(name.string()));
    // setText alone does not make a line edit report that editing is finished; the Return key
    // does, and the window then looks into the file.
    QTest::keyClick(edit, Qt::Key_Return);
  }

  static QStringList Items(const QComboBox& list) {
    QStringList items;
    for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
    return items;
  }

  void theTrackListShowsForAFileOfSeveralTracksOnly_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("items");
    // The list numbers the tracks from 1 behind an entry for all of them, and a track without a
    // name is shown as "(no name)".
    QTest::newRow("GPX of four tracks") << "mtk-multi-cut.gpx"
                                        << QStringList{"All tracks", "1. track-1", "2. (no name)", "3. (no name)",
                                                       "4. (no name)"};
    QTest::newRow("KML of four paths") << "mtk-multi-cut.kml"
                                       << QStringList{"All tracks", "1. Path", "2. Path", "3. Path", "4. Path"};
    QTest::newRow("track file") << "mtk-multi-cut.plt" << QStringList{};
    QTest::newRow("GPX of one track") << "bike-nyc-300.gpx" << QStringList{};
  }

  void theTrackListShowsForAFileOfSeveralTracksOnly() {
    QFETCH(QString, file);
    QFETCH(QStringList, items);
    auto window = Open();
    auto* list = Find<QComboBox>(*window, "cmbTrack");
    // A file of several routes comes first, so the list is showing when the row's file is typed. A
    // row without items then proves that the list is emptied and hidden again, not merely never
    // shown.
    TypeInput(*window, std::filesystem::path(BRELLUM_TEST_DATA) / "formats" / "mtk-multi-routes.gpx");
    QVERIFY(list->isVisible());
    TypeInput(*window, std::filesystem::path(BRELLUM_TEST_DATA) / "formats" / file.toStdString());
    QCOMPARE(list->isVisible(), !items.isEmpty());
    QCOMPARE(Items(*list), items);
    // An empty combo box has the index -1. With items, the choice goes back to "All tracks" for
    // each new file.
    QCOMPARE(list->currentIndex(), items.isEmpty() ? -1 : 0);
  }

  // A Create enables File > Export corridor, whose items write the corridor of the
  // track chosen in the list; an export that would replace the input is refused.
  void aTrackChosenIsCreatedAndExported() {
    const std::filesystem::path in = InFolder("multi.gpx");
    // A copy, because the last part of this test tries to export over the input.
    std::filesystem::copy_file(std::filesystem::path(BRELLUM_TEST_DATA) / "formats" / "mtk-multi-cut.gpx", in);
    auto window = Open();
    auto* exportGpx = Find<QAction>(*window, "ExportGpx1");
    TypeInput(*window, in);
    // Index 0 is "All tracks", so index 2 is the second track, the same one that "2" selects for
    // the job below.
    Find<QComboBox>(*window, "cmbTrack")->setCurrentIndex(2);
    Find<QLineEdit>(*window, "edtTrackOut")->setText(QString::fromStdString(InFolder("corridor.plt").string()));
    TypeInto(Find<QSpinBox>(*window, "spnedtCorridorWidth"), "300");
    // Triggering a disabled action does nothing, so this would open a dialog only if the export
    // were offered too early.
    exportGpx->trigger();
    QVERIFY(shown_.empty());  // disabled: no dialog before a Create
    Find<QPushButton>(*window, "btnExecute")->click();
    QVERIFY2(shown_.empty(), shown_.empty() ? "" : qPrintable(shown_[0].text));

    shell::CorridorJobChoices choices;
    choices.TrackIn = in.string();
    choices.TrackOut = InFolder("job.plt").string();
    choices.Corridor = {300, geo::EndShape::Flat, false, false};
    choices.Select = "2";
    ozi::RecordingOziLink link(1);
    // The whole result is kept, not just the file, because its track and corridor give the
    // expected GPX text further down.
    const shell::CorridorJobResult job =
        shell::RunCorridorJob(choices, {link, false}, platform::RegionalSettings{}, kClock);
    QCOMPARE(ReadBytes(InFolder("corridor.plt")), ReadBytes(InFolder("job.plt")));

    QVERIFY(exportGpx->isEnabled());
    answers_.push_back(ChooseFile(QString::fromStdString(InFolder("corridor.gpx").string())));
    exportGpx->trigger();
    QCOMPARE(shown_.size(), std::size_t{1});
    QCOMPARE(shown_[0].name, QString("SaveDialog1"));
    QCOMPARE(shown_[0].nameFilters, QStringList{"GPX (*.gpx)"});
    QCOMPARE(shown_[0].defaultSuffix, QString("gpx"));
    QCOMPARE(ReadBytes(InFolder("corridor.gpx")), picture::CorridorGpxText(*job.Track, *job.Corridor));
    // The file reads back as GPX: the corridor's rings and the chosen track.
    const std::optional<trackfile::FileTracks> written = trackfile::ReadFileTracks(InFolder("corridor.gpx").string());
    QVERIFY(written.has_value());
    QCOMPARE(written->Paths.size(), std::size_t{2});
    // The corridor's ring comes first in the file and the track second, with as many points as the
    // job's track.
    QCOMPARE(written->Paths[1].Count, job.Track->Points.size());

    const std::string input = ReadBytes(in);
    answers_.push_back(ChooseFile(QString::fromStdString(in.string())));
    Find<QAction>(*window, "ExportKml1")->trigger();
    // The three are the save dialog of the GPX export, the one of the KML export, and the error
    // box that refuses it.
    QCOMPARE(shown_.size(), std::size_t{3});
    QCOMPARE(shown_[2].name, QString("errorBox"));
    QVERIFY2(shown_[2].text.contains("would replace the input track"), qPrintable(shown_[2].text));
    QCOMPARE(ReadBytes(in), input);
  }

  void anErrorInCreateIsShownAndTheWindowGoesOn() {
    const std::string in = InFolder("in.plt").string();
    WriteBytes(in, SmallTrack());
    std::filesystem::create_directory(InFolder("a-folder"));
    auto window = Open();
    Find<QLineEdit>(*window, "edtTrackIn")->setText(QString::fromStdString(in));
    Find<QLineEdit>(*window, "edtTrackOut")->setText(QString::fromStdString(InFolder("a-folder").string()));
    TypeInto(Find<QSpinBox>(*window, "spnedtCorridorWidth"), "100");
    // Automatic loading is on, so the empty list of loads below shows that a failed job asks
    // OziExplorer for nothing.
    Find<QCheckBox>(*window, "chkbxAutoLoad")->click();
    Find<QPushButton>(*window, "btnExecute")->click();
    QCOMPARE(shown_.size(), std::size_t{1});
    QCOMPARE(shown_[0].text, QString::fromStdString(Quoted(InFolder("a-folder").string()) +
                                                    " is a folder: give the corridor file a name."));
    QCOMPARE(shown_[0].icon, QMessageBox::Critical);
    QCOMPARE(shown_[0].title, QGuiApplication::applicationDisplayName());
    QVERIFY(ozi_->loads.empty());

    // The next Create works.
    Find<QLineEdit>(*window, "edtTrackOut")->setText(QString::fromStdString(InFolder("out.plt").string()));
    Find<QPushButton>(*window, "btnExecute")->click();
    QCOMPARE(shown_.size(), std::size_t{1});
    QVERIFY(std::filesystem::exists(InFolder("out.plt")));
    QCOMPARE(ozi_->loads.size(), std::size_t{1});
  }

  // The share of the track's inner points (its ends carry marks) that the pane paints dark.
  static double DarkTrackShare(gui::CorridorPane& pane) {
    // Looks up each inner point's pixel through the pane's own view. Points outside the image are
    // left out, so the share concerns the visible part of the track.
    const QImage image = pane.grab().toImage();
    int inside = 0, dark = 0;
    for (const picture::PlanePath& segment : pane.Drawing()->TrackSegments())
      for (std::size_t i = 1; i + 1 < segment.size(); ++i) {
        const picture::ViewPoint p = pane.View().ToView(segment[i]);
        if (p.x < 0 || p.y < 0 || p.x >= image.width() || p.y >= image.height()) continue;
        ++inside;
        if (IsDark(image.pixelColor(int(p.x), int(p.y)))) ++dark;
      }
    // Without a visible point the share is 0, so a picture that misses the track fails the test
    // instead of dividing by zero.
    return inside == 0 ? 0 : double(dark) / inside;
  }

  // Whether some 8 x 8 block of the pane is all hatch: red on the tile's pixels, white elsewhere.
  static bool HasHatchBlock(gui::CorridorPane& pane) {
    // The hatch is fixed to the pane's pixels, so each pixel must match the tile at its own
    // coordinates; a hatch shifted by one pixel would not count.
    const QImage image = pane.grab().toImage();
    const picture::PictureLook look;
    auto isHatch = [&](int left, int top) {
      for (int y = top; y < top + 8; ++y)
        for (int x = left; x < left + 8; ++x) {
          const QColor c = image.pixelColor(x, y);
          if (!(picture::HatchTileHas(look.corridorHatch, x, y) ? IsRed(c) : IsWhite(c))) return false;
        }
      return true;
    };
    // Blocks are tried every 4 pixels, which is enough to find any hatched square of 11 by 11
    // pixels: among 4 neighbouring starting columns or rows, one is a multiple of 4.
    for (int top = 0; top + 8 <= image.height(); top += 4)
      for (int left = 0; left + 8 <= image.width(); left += 4)
        if (isHatch(left, top)) return true;
    return false;
  }

  void createShowsTheCorridorInThePicturePane() {
    const std::filesystem::path in = std::filesystem::path(BRELLUM_TEST_DATA) / "tracks" / "vezelay-short.plt";
    auto window = Open();
    // The search checks only that this is a QWidget, so the cast relies on the name belonging to
    // the picture pane.
    auto* pane = static_cast<gui::CorridorPane*>(Find<QWidget>(*window, "pnlPicture"));
    QVERIFY(pane->Drawing() == nullptr);
    Find<QLineEdit>(*window, "edtTrackIn")->setText(QString::fromStdString(in.string()));
    Find<QLineEdit>(*window, "edtTrackOut")->setText(QString::fromStdString(InFolder("out.plt").string()));
    TypeInto(Find<QSpinBox>(*window, "spnedtCorridorWidth"), "300");
    Find<QPushButton>(*window, "btnExecute")->click();
    QVERIFY2(shown_.empty(), shown_.empty() ? "" : qPrintable(shown_[0].text));
    QVERIFY(pane->isVisible());
    QVERIFY(pane->Drawing() != nullptr);
    QVERIFY(!pane->Drawing()->TrackSegments().empty());
    QVERIFY(!pane->Drawing()->CorridorRings().empty());
    QCOMPARE(pane->View().Size().width, double(pane->width()));
    QVERIFY(DarkTrackShare(*pane) > 0.9);
    QVERIFY(HasHatchBlock(*pane));

    auto* picture = Find<QAction>(*window, "Picture1");
    // Triggering the checkable menu item flips it: the first time hides the pane, the second
    // brings it back.
    picture->trigger();
    QVERIFY(!pane->isVisible());
    picture->trigger();
    QVERIFY(pane->isVisible());

    // A larger window gives the pane the new width and height; the status line stays at the bottom.
    const QSize paneBefore = pane->size();
    window->resize(window->width() + 200, window->height() + 150);
    QCOMPARE(pane->size(), paneBefore + QSize(200, 150));
    QCOMPARE(pane->grab().size(), pane->size());
    auto* status = Find<QLabel>(*window, "lblStatus");
    // QRect::bottom is the last row inside the rectangle, so a widget at top 100 with height 20
    // gives 119; the added 1 yields the edge itself.
    QCOMPARE(status->geometry().bottom() + 1, window->centralWidget()->height() - shell::kClientBottomMargin);
    QCOMPARE(status->width(), pane->width());
    QCOMPARE(pane->View().Size().height, double(pane->height()));
    QVERIFY(DarkTrackShare(*pane) > 0.9);
    QVERIFY(HasHatchBlock(*pane));
  }

  void aLongJobLeavesTheWindowPaintingWithItsControlsDisabled() {
    auto window = OpenForLongJob();
    auto* create = Find<QPushButton>(*window, "btnExecute");
    auto* status = Find<QLabel>(*window, "lblStatus");
    auto* trackNo = Find<QSpinBox>(*window, "SpinEdit1");
    QVERIFY(!trackNo->isEnabled());  // as the auto-load box leaves it

    int paints = 0;
    // Declared after the counter and the window, so it is destroyed before them and the event
    // filter goes with it.
    PaintCounter counter(paints);
    window->installEventFilter(&counter);
    create->click();
    QVERIFY(!create->isEnabled());
    QVERIFY(!Find<QLineEdit>(*window, "edtTrackIn")->isEnabled());
    QVERIFY(!Find<QCheckBox>(*window, "chkbxBufferEnds")->isEnabled());
    // Only asks for a repaint. The paint event arrives later and only if the window's thread is
    // free to run its event loop, which is what the test is after.
    window->update();
    // The job's step in the status line (reading, building, writing, each with its
    // counts once it has counted) and a paint, while Create stays disabled.
    static const QRegularExpression step(
        "^(Reading the track(: \\d+ track points)?|Building the corridor: \\d+ of \\d+ track points|"
        "Writing the corridor(: \\d+ of \\d+ points)?)$");
    const auto jobStep = [&] { return step.match(status->text()).hasMatch(); };
    // Keeps the event loop running until all three hold at the same moment. The job must still be
    // at work then, so a track too short for this would fail the test.
    QTRY_VERIFY(paints > 0 && jobStep() && !create->isEnabled());

    QTRY_VERIFY_WITH_TIMEOUT(create->isEnabled(), 120000);
    QVERIFY(status->text().endsWith("(200000 track points read)"));
    QVERIFY(Find<QLineEdit>(*window, "edtTrackIn")->isEnabled());
    // The controls get back the state they had before the job and are not simply all enabled:
    // automatic loading is off, so the slot stays disabled.
    QVERIFY(!trackNo->isEnabled());
    QVERIFY(shown_.empty());
  }

  // Cancel, Esc, File > Exit and the close box during a long job: the job stops at
  // once, the earlier corridor file stays whole, no temporary file is left, and a
  // window that closes does so without waiting for the job (which would have replaced
  // the earlier file).
  void cancelOrExitDuringALongJobStopsIt_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Cancel") << "Cancel" << false;
    QTest::newRow("Esc") << "Esc" << false;
    QTest::newRow("File > Exit") << "Exit" << true;
    QTest::newRow("close box") << "close" << true;
  }
  void cancelOrExitDuringALongJobStopsIt() {
    QFETCH(QString, how);
    QFETCH(bool, closes);
    const std::string earlier = "the corridor file of an earlier job";
    // This content must survive every way of stopping, which shows that the job does not touch the
    // old file before its own is complete.
    WriteBytes(InFolder("out.plt"), earlier);
    auto window = OpenForLongJob();
    auto* create = Find<QPushButton>(*window, "btnExecute");
    auto* cancel = Find<QPushButton>(*window, "btnCancel");
    auto* status = Find<QLabel>(*window, "lblStatus");
    QVERIFY(!cancel->isEnabled());
    window->activateWindow();
    // Focus is given only in an active window, and the checks on focus below need it.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));

    create->click();
    QVERIFY(cancel->isEnabled());
    // Create has just been disabled, so the focus moves to Cancel, where Esc or the space bar can
    // reach it at once.
    QVERIFY(cancel->hasFocus());
    // Waits until the track is read and the building has begun, so the job is stopped in mid-work
    // and not before it starts.
    QTRY_VERIFY(status->text().startsWith("Building the corridor"));
    if (how == "Cancel") cancel->click();
    if (how == "Esc") QTest::keyClick(cancel, Qt::Key_Escape);
    if (how == "Exit") Find<QAction>(*window, "Exit1")->trigger();
    if (how == "close") window->close();

    // A window that closes is checked at once, without running the event loop, so it cannot have
    // waited for the job. Otherwise the job's end shows when Create is enabled again.
    if (closes) {
      QVERIFY(!window->isVisible());
      QVERIFY(platform::FileExists(SettingsFile()));
    } else {
      QTRY_VERIFY_WITH_TIMEOUT(create->isEnabled(), 120000);
      QVERIFY(!cancel->isEnabled());
      QVERIFY(create->hasFocus());
    }
    QCOMPARE(status->text(), QString("Nothing was written: The job was cancelled."));
    QCOMPARE(ReadBytes(InFolder("out.plt")), earlier);
    for (const std::string& name : testing::NamesIn(folder_->Path()))
      QVERIFY2(name == "long.plt" || name == "out.plt" || name == "Brellum.Cfg", name.c_str());
    QVERIFY(shown_.empty());  // no error box
  }

  void theStatusLineTellsWhatEachCreateDid() {
    const std::string track = InFolder("in.plt").string(), notTrack = InFolder("notes.plt").string();
    const std::string out = InFolder("out.plt").string(), noFolder = InFolder("missing/out.plt").string();
    WriteBytes(track, SmallTrack());
    WriteBytes(notTrack, "Shopping list\r\n");
    // The job run directly gives the number of points that the window's status line must report.
    // Its width is the one typed below, and its flat, unextended ends are the window's defaults.
    const std::size_t points =
        WriteCorridorWithJob(track, InFolder("job.plt").string(), 250, geo::EndShape::Flat, false).PointsWritten;
    QVERIFY(points > 3);
    struct Case {
      std::string in, out, status;
      std::string box;  // the error box's text; empty: none
    };
    // Appears only where automatic loading is on, as it is for every case here; the slot is the
    // one typed below.
    const std::string load = "; OziExplorer was asked to load " + Quoted(out) + " into track slot 7";
    const std::string isFolder = Quoted(folder_->Path().string()) + " is a folder: give the corridor file a name.";
    const std::string replacesTrack = "The corridor file " + Quoted(track) + " would replace the input track " +
                                      Quoted(track) + ": give the corridor file a name of its own.";
    // The cases share one window, with the successful one first, so each later case also shows
    // that the earlier status text and picture do not linger. Cases with an empty box text end
    // quietly, with a message in the status line alone.
    const Case cases[] = {
        {track, out,
         std::to_string(points) + " corridor points written to " + Quoted(out) + " (3 track points read)" + load, ""},
        {InFolder("none.plt").string(), out, "No input file named " + Quoted(InFolder("none.plt").string()), ""},
        {"", out, "Choose a track file first", ""},
        {track, "", "Give the corridor file a name: nothing was written", ""},
        {notTrack, out, Quoted(notTrack) + " is not an OziExplorer track file", ""},
        {track, noFolder,
         "The folder of " + Quoted(noFolder) + " does not exist: nothing was written; OziExplorer was asked to load " +
             Quoted(noFolder) + " into track slot 7",
         ""},
        {track, folder_->Path().string(), "Nothing was written: " + isFolder, isFolder},
        {track, track, "Nothing was written: " + replacesTrack, replacesTrack},
    };
    auto window = Open();
    auto* status = Find<QLabel>(*window, "lblStatus");
    QCOMPARE(status->text(), QString());
    auto* pane = static_cast<gui::CorridorPane*>(Find<QWidget>(*window, "pnlPicture"));
    TypeInto(Find<QSpinBox>(*window, "spnedtCorridorWidth"), "250");
    Find<QCheckBox>(*window, "chkbxAutoLoad")->click();
    TypeInto(Find<QSpinBox>(*window, "SpinEdit1"), "7");
    for (const Case& each : cases) {
      // Each case counts its own boxes, so those of the case before must go first.
      shown_.clear();
      Find<QLineEdit>(*window, "edtTrackIn")->setText(QString::fromStdString(each.in));
      Find<QLineEdit>(*window, "edtTrackOut")->setText(QString::fromStdString(each.out));
      Find<QPushButton>(*window, "btnExecute")->click();
      QCOMPARE(status->text(), QString::fromStdString(each.status));
      // Errors keep their box; the quiet ends stay free of boxes.
      QCOMPARE(shown_.size(), std::size_t{!each.box.empty()});
      if (!each.box.empty()) QCOMPARE(shown_[0].text, QString::fromStdString(each.box));
      // The pane shows the corridor only when it was written; never an earlier one.
      QCOMPARE(pane->Drawing() != nullptr, each.status.find(" corridor points written to ") != std::string::npos);
    }
  }
};

}  // namespace brellum

// Supplies main: it creates the application object and runs the private slots as tests. The moc
// output is included below because the class with Q_OBJECT is defined in a source file, not a
// header.
QTEST_MAIN(brellum::MainWindowTest)
#include "main_window_test.moc"
