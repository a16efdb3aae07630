// The picture pane of the Qt window: the last corridor drawn with QPainter from its
// scene (corridor_scene.h), fitted to the pane when shown. The mouse wheel zooms about
// the pointer, dragging pans, a double click fits again; a resize fits again until the
// user has zoomed or panned, and then keeps the centre and scale.
#pragma once

#include <QWidget>
#include <memory>
#include <optional>

#include "picture/corridor_drawing.h"
#include "picture/picture_look.h"
#include "picture/view_transform.h"

namespace brellum {

class CorridorPane : public QWidget {
 public:
  explicit CorridorPane(QWidget* parent = nullptr);

  // Shows a new drawing fitted to the pane; nothing when null.
  void ShowDrawing(std::shared_ptr<const CorridorDrawing> drawing);
  const CorridorDrawing* Drawing() const { return drawing_.get(); }
  // Where the pane puts plane points now.
  const ViewTransform& View() const { return view_; }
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
  ViewSize PaneSize() const;

  PictureLook look_;
  std::shared_ptr<const CorridorDrawing> drawing_;
  ViewTransform view_;
  bool fitted_ = true;
  std::optional<QPointF> dragFrom_;
};

}  // namespace brellum
