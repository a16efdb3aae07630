// The picture pane of the Qt window: the last corridor drawn with QPainter from its
// scene (corridor_scene.h), moved by the wheel, drags, double clicks and resizes as
// pane_view.h says.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "picture/corridor_drawing.h"
#include "picture/pane_view.h"
#include "picture/view_transform.h"

namespace brellum::gui {

class CorridorPane : public QWidget {
 public:
  explicit CorridorPane(QWidget* parent = nullptr);

  // Shows a new drawing fitted to the pane; nothing when null.
  void ShowDrawing(std::shared_ptr<const picture::CorridorDrawing> drawing);
  const picture::CorridorDrawing* Drawing() const { return pane_.Drawing(); }
  // Where the pane puts plane points now.
  const picture::ViewTransform& View() const { return pane_.View(); }
  void FitDrawing();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  picture::ViewSize PaneSize() const;

  picture::PaneView pane_;
  std::optional<QPointF> dragFrom_;
};

}  // namespace brellum::gui
