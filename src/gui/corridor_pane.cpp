/*
 * Paints a drawing with QPainter and lets the mouse move it. The pane_ member holds the drawing
 * and its view; the event handlers pass it sizes, zooms and pans, then call update(), which only
 * asks Qt for a later repaint. Each repaint builds a scene from the current view and paints it in
 * layers: corridor, marks, then texts.
 */
#include "gui/corridor_pane.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>
#include <cmath>
#include <utility>

#include "picture/corridor_scene.h"

namespace brellum::gui {
namespace {

// One notch of a mouse wheel, in eighths of a degree.
constexpr double kEighthsPerNotch = 120;

QColor ToQColor(picture::Rgb c) { return QColor(c.r, c.g, c.b); }

QString FromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

// The hatch as a texture brush: the tile's pixels in the fill colour, the rest clear,
// repeated from the pane's origin as the view's hatch is.
QBrush HatchBrush(const picture::PictureLook& look) {
  // The format needs an alpha channel, so that pixels outside the hatch let the background
  // through.
  QImage tile(8, 8, QImage::Format_ARGB32);
  tile.fill(Qt::transparent);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (picture::HatchTileHas(look.corridorHatch, x, y)) tile.setPixelColor(x, y, ToQColor(look.corridorFill));
  return QBrush(tile);
}

QPainterPath PathOf(const std::vector<picture::ViewPath>& paths, bool closed) {
  QPainterPath out;
  // Winding fill keeps overlapping rings filled; a hole stays open only if its ring runs the
  // opposite way to the one around it.
  out.setFillRule(Qt::WindingFill);
  for (const picture::ViewPath& path : paths) {
    if (path.empty()) continue;
    out.moveTo(path.front().x, path.front().y);
    for (std::size_t i = 1; i < path.size(); ++i) out.lineTo(path[i].x, path[i].y);
    if (closed) out.closeSubpath();
  }
  return out;
}

// The order matters: the outline covers the hatch's edge, and the track goes on last so that
// neither hides it.
void PaintCorridor(QPainter& painter, const picture::CorridorScene& scene) {
  const picture::PictureLook& look = scene.look;
  const QPainterPath corridor = PathOf(scene.corridorRings, true);
  painter.fillPath(corridor, HatchBrush(look));
  QPen line(ToQColor(look.corridorLine), look.corridorLineWidth);
  line.setJoinStyle(Qt::RoundJoin);
  painter.strokePath(corridor, line);
  QPen track(ToQColor(look.track), look.trackLineWidth);
  track.setJoinStyle(Qt::RoundJoin);
  track.setCapStyle(Qt::RoundCap);
  painter.strokePath(PathOf(scene.trackSegments, false), track);
}

void PaintMarks(QPainter& painter, const picture::CorridorScene& scene) {
  const picture::PictureLook& look = scene.look;
  // drawEllipse takes radii but drawRect full sides: a mark size of 10 gives a radius of 5 and a
  // 10 by 10 square.
  const double half = look.markSize / 2;
  painter.setPen(Qt::NoPen);
  if (scene.start) {
    painter.setBrush(ToQColor(look.start));
    painter.drawEllipse(QPointF(scene.start->x, scene.start->y), half, half);
  }
  if (scene.end) {
    painter.setBrush(ToQColor(look.end));
    painter.drawRect(QRectF(scene.end->x - half, scene.end->y - half, look.markSize, look.markSize));
  }
}

void PaintTexts(QPainter& painter, const picture::CorridorScene& scene) {
  const picture::PictureLook& look = scene.look;
  const picture::ScaleBar& bar = scene.scaleBar;
  painter.setPen(QPen(ToQColor(look.text), 3));
  painter.drawLine(QPointF(bar.from.x, bar.from.y), QPointF(bar.to.x, bar.to.y));
  QFont font = painter.font();
  font.setPixelSize(static_cast<int>(look.textSize));
  painter.setFont(font);
  painter.setPen(ToQColor(look.text));
  painter.drawText(QPointF(bar.labelAt.x, bar.labelAt.y), FromUtf8(bar.label));
  painter.drawText(QPointF(scene.captionAt.x, scene.captionAt.y), FromUtf8(scene.caption));
}

}  // namespace

CorridorPane::CorridorPane(QWidget* parent) : QWidget(parent) {
  setObjectName("pnlPicture");
  setMinimumSize(80, 60);
  // Qt then skips clearing the widget before a paint, so paintEvent must cover every pixel itself,
  // which its first fill does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::NoFocus);
}

picture::ViewSize CorridorPane::PaneSize() const {
  return {static_cast<double>(width()), static_cast<double>(height())};
}

void CorridorPane::ShowDrawing(std::shared_ptr<const picture::CorridorDrawing> drawing) {
  pane_.Show(std::move(drawing), PaneSize());
  update();
}

void CorridorPane::FitDrawing() {
  pane_.Fit(PaneSize());
  update();
}

void CorridorPane::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const picture::PictureLook& look = pane_.Look();
  painter.fillRect(rect(), ToQColor(look.background));
  painter.setPen(palette().color(QPalette::Mid));
  // Outlining the full rect would put the right and bottom sides just outside the widget; at a
  // width of 200 the shrunk outline ends in column 199.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  if (!pane_.Drawing()) return;
  painter.setRenderHint(QPainter::Antialiasing);
  const picture::CorridorScene scene =
      picture::SceneFor(*pane_.Drawing(), pane_.View(), picture::PathDetail::Screen, look);
  PaintCorridor(painter, scene);
  PaintMarks(painter, scene);
  PaintTexts(painter, scene);
}

void CorridorPane::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  pane_.Resize(PaneSize());
  update();
}

void CorridorPane::wheelEvent(QWheelEvent* event) {
  if (!pane_.Drawing()) return;
  // A full notch gives 120 / 120 = 1; a finer device may send 30 for 0.25, and turning the other
  // way gives a negative number.
  pane_.Zoom({event->position().x(), event->position().y()}, event->angleDelta().y() / kEighthsPerNotch);
  update();
  event->accept();
}

void CorridorPane::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) dragFrom_ = event->position();
}

void CorridorPane::mouseMoveEvent(QMouseEvent* event) {
  if (!dragFrom_) return;
  const QPointF moved = event->position() - *dragFrom_;
  // Moving the anchor along makes each pan cover just the latest step: a press at x = 100 with
  // moves to 110 and 115 pans by 10, then 5.
  dragFrom_ = event->position();
  pane_.Pan(moved.x(), moved.y());
  update();
}

void CorridorPane::mouseReleaseEvent(QMouseEvent*) { dragFrom_.reset(); }

// Qt's default handler would call mousePressEvent; replacing it means the second press of a double
// click starts no drag.
void CorridorPane::mouseDoubleClickEvent(QMouseEvent*) { FitDrawing(); }

}  // namespace brellum::gui
