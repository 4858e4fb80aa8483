/*
 * Paints a 2 by 2 palette and turns mouse and key input into the clicked signal. A left press
 * saves the widget's place in restPlace_ and moves it by kPressOffset; the matching release moves
 * it back. pressed_ pairs the two, so a second press cannot save the moved place as the resting
 * one.
 */
#include "color_picture_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace velmora {

TColorPictureButton::TColorPictureButton(QWidget* parent) : QWidget(parent) {
  setFixedSize(kSize, kSize);
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

void TColorPictureButton::paintEvent(QPaintEvent*) {
  // A small palette: four colour wells in a dark frame.
  QPainter painter(this);
  painter.fillRect(rect(), QColor(64, 64, 64));
  const QColor wells[] = {QColor(230, 40, 40), QColor(250, 210, 40), QColor(40, 170, 70),
                          QColor(40, 90, 220)};
  for (int i = 0; i < 4; ++i) {
    // The wells go left to right, then down: i = 0 at (2,2), 1 at (10,2), 2 at (2,10), 3 at
    // (10,10). With 8 pixels each, they cover pixels 2 to 17 of the 20-pixel square.
    const int x = 2 + (i % 2) * 8;
    const int y = 2 + (i / 2) * 8;
    painter.fillRect(x, y, 8, 8, wells[i]);
  }
  if (hasFocus()) {
    painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TColorPictureButton::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || pressed_) {
    QWidget::mousePressEvent(event);
    return;
  }
  pressed_ = true;
  restPlace_ = pos();
  move(restPlace_ + QPoint(kPressOffset, kPressOffset));
}

void TColorPictureButton::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !pressed_) {
    QWidget::mouseReleaseEvent(event);
    return;
  }
  pressed_ = false;
  // The point is mapped to the parent before the move back, while the widget still sits at the
  // offset place. For example, a release at (1,1) maps to restPlace_ + (4,4), which is inside the
  // rest rectangle, so it clicks.
  const QPoint inParent = mapToParent(event->position().toPoint());
  move(restPlace_);
  if (QRect(restPlace_, size()).contains(inParent))
    emit clicked();
}

void TColorPictureButton::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
      event->key() == Qt::Key_Enter) {
    emit clicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace velmora
