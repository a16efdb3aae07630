// The Qt picture pane painted offscreen: the track's line and the corridor's hatch where
// the view puts them, moved by the wheel and by dragging, fitted again by a double click
// and after a resize.
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>
#include <memory>

#include "geo/corridor_outline.h"
#include "gui/corridor_pane.h"
#include "pane_pixels.h"
#include "picture/corridor_scene.h"

namespace brellum {
namespace {

using testing::IsDark;
using testing::IsRed;
using testing::IsWhite;

// A straight track 2 km west to east with a flat corridor 300 m to each side.
std::shared_ptr<const picture::CorridorDrawing> Band() {
  const geo::Track track{{{48, 11, 0}, {48, 11.027, 0}}, "WGS 84", "band.plt"};
  const geo::Corridor corridor = geo::BuildOutline(track.Points, {300, geo::EndShape::Flat, false, false});
  return std::make_shared<const picture::CorridorDrawing>(track, &corridor);
}

}  // namespace

class CorridorPaneTest : public QObject {
  Q_OBJECT

  std::unique_ptr<gui::CorridorPane> pane_;
  std::shared_ptr<const picture::CorridorDrawing> band_ = Band();

  // The view point of a point `share` of the way along the track.
  picture::ViewPoint AlongTrack(double share) const {
    const picture::PlanePath& track = band_->TrackSegments()[0];
    const picture::PlanePoint p{track[0].x + share * (track[1].x - track[0].x),
                                track[0].y + share * (track[1].y - track[0].y)};
    return pane_->View().ToView(p);
  }
  // A view point inside the corridor, between the track and its north side.
  picture::ViewPoint InsideCorridor(double share) const {
    const picture::ViewPoint onTrack = AlongTrack(share);
    return {onTrack.x, onTrack.y - 150 * pane_->View().Scale()};
  }
  QImage Painted() const { return pane_->grab().toImage(); }
  static QColor At(const QImage& image, picture::ViewPoint p) { return image.pixelColor(int(p.x), int(p.y)); }

  // The track's line is dark at the places the view gives, from `first` to `last`.
  void VerifyTrackLine(double first, double last) const {
    const QImage image = Painted();
    for (double share = first; share <= last; share += 0.05) {
      const picture::ViewPoint p = AlongTrack(share);
      if (p.x < 0 || p.y < 0 || p.x >= image.width() || p.y >= image.height()) continue;
      QVERIFY2(IsDark(At(image, p)), qPrintable(QString("track at %1").arg(share)));
    }
  }

  // In a 16 x 16 block about p the hatch's pixels are red and the others white.
  void VerifyHatch(picture::ViewPoint p) const {
    const QImage image = Painted();
    const picture::PictureLook look;
    for (int y = int(p.y) - 8; y < int(p.y) + 8; ++y)
      for (int x = int(p.x) - 8; x < int(p.x) + 8; ++x) {
        const QColor c = image.pixelColor(x, y);
        QVERIFY2(picture::HatchTileHas(look.corridorHatch, x, y) ? IsRed(c) : IsWhite(c),
                 qPrintable(QString("%1,%2").arg(x).arg(y)));
      }
  }

  void Wheel(QPointF at, int angle) {
    QWheelEvent event(at, pane_->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(pane_.get(), &event);
  }
  void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, pane_->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(pane_.get(), &event);
  }

 private slots:
  void init() {
    pane_ = std::make_unique<gui::CorridorPane>();
    pane_->resize(600, 400);
    pane_->ShowDrawing(band_);
  }
  void cleanup() { pane_.reset(); }

  void showsTheTrackAndTheHatchWhereTheViewSays() {
    QCOMPARE(pane_->View().Size().width, 600.0);
    VerifyTrackLine(0.1, 0.9);
    VerifyHatch(InsideCorridor(0.5));
    // Outside the corridor the pane is white.
    const picture::ViewPoint outside{AlongTrack(0.5).x, AlongTrack(0.5).y - 400 * pane_->View().Scale()};
    QVERIFY(IsWhite(At(Painted(), outside)));
  }

  void theWheelZoomsAboutThePointer() {
    const QPointF pointer(200, 170);
    const picture::PlanePoint under = pane_->View().ToPlane({pointer.x(), pointer.y()});
    const double scale = pane_->View().Scale();
    Wheel(pointer, 240);
    QVERIFY(std::abs(pane_->View().Scale() - scale * 1.25 * 1.25) < 1e-9 * scale);
    QVERIFY(std::abs(pane_->View().ToView(under).x - pointer.x()) < 1e-6);
    QVERIFY(std::abs(pane_->View().ToView(under).y - pointer.y()) < 1e-6);
    VerifyTrackLine(0, 1);
    VerifyHatch(InsideCorridor(0.4));
    Wheel(pointer, -240);
    QVERIFY(std::abs(pane_->View().Scale() - scale) < 1e-9 * scale);
  }

  void draggingPansAndADoubleClickFitsAgain() {
    const picture::ViewPoint before = AlongTrack(0.5);
    Mouse(QEvent::MouseButtonPress, {300, 200}, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {330, 190}, Qt::LeftButton);
    Mouse(QEvent::MouseMove, {350, 180}, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {350, 180}, Qt::NoButton);
    const picture::ViewPoint after = AlongTrack(0.5);
    QVERIFY(std::abs(after.x - before.x - 50) < 1e-6);
    QVERIFY(std::abs(after.y - before.y + 20) < 1e-6);
    VerifyTrackLine(0.1, 0.9);
    VerifyHatch(InsideCorridor(0.5));
    // Moving without a button pressed pans nothing.
    Mouse(QEvent::MouseMove, {10, 10}, Qt::NoButton);
    QVERIFY(std::abs(AlongTrack(0.5).x - after.x) < 1e-9);

    Mouse(QEvent::MouseButtonDblClick, {100, 100}, Qt::LeftButton);
    QVERIFY(std::abs(AlongTrack(0.5).x - before.x) < 1e-6);
    QVERIFY(std::abs(AlongTrack(0.5).y - before.y) < 1e-6);
  }

  void followsAResize() {
    pane_->resize(900, 300);
    QCOMPARE(Painted().size(), QSize(900, 300));
    const picture::ViewTransform fitted = picture::FittedView(*band_, {900, 300}, picture::PictureLook{});
    QCOMPARE(pane_->View().Scale(), fitted.Scale());
    VerifyTrackLine(0.1, 0.9);
    VerifyHatch(InsideCorridor(0.5));
    // Once zoomed, a resize keeps the scale and the centre.
    Wheel({450, 150}, 120);
    const double scale = pane_->View().Scale();
    const picture::PlanePoint centre = pane_->View().ToPlane({450, 150});
    pane_->resize(700, 500);
    QCOMPARE(Painted().size(), QSize(700, 500));
    QCOMPARE(pane_->View().Scale(), scale);
    QVERIFY(std::abs(pane_->View().ToView(centre).x - 350) < 1e-6);
  }

  void withoutADrawingThePaneIsBlank() {
    gui::CorridorPane empty;
    empty.resize(200, 100);
    const QImage image = empty.grab().toImage();
    QVERIFY(IsWhite(image.pixelColor(100, 50)));
  }
};

}  // namespace brellum

QTEST_MAIN(brellum::CorridorPaneTest)
#include "corridor_pane_test.moc"
