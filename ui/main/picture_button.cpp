/*
 * Draws a button from two pixmaps: enterEvent and leaveEvent set the pointer flag and repaint, and
 * paintEvent draws whatever ShownPicture picks, faded when disabled, shifted one pixel while
 * pressed, and framed by the style's focus rectangle while focused.
 */
#include "picture_button.h"

#include <QEnterEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace velmora {

TPictureButton::TPictureButton(QWidget* parent) : QAbstractButton(parent) {
  setFocusPolicy(Qt::StrongFocus);
  setAttribute(Qt::WA_Hover);
}

void TPictureButton::SetPictures(const QPixmap& normal, const QPixmap& mouseOver) {
  normal_ = normal;
  mouseOver_ = mouseOver;
  update();
}

const QPixmap& TPictureButton::ShownPicture() const {
  // The mouse-over picture only while the pointer is inside, the button is enabled and that
  // picture is set; in every other case the normal one, which may itself be null.
  if (mouseOverNow_ && isEnabled() && !mouseOver_.isNull())
    return mouseOver_;
  return normal_;
}

QSize TPictureButton::sizeHint() const {
  // Before any normal picture is set, a fixed 64 by 40 hint; after, the pixmap's
  // device-independent size, so a high-DPI pixmap is not laid out at its pixel size.
  return normal_.isNull() ? QSize(64, 40) : normal_.deviceIndependentSize().toSize();
}

void TPictureButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  if (!isEnabled())
    painter.setOpacity(0.35);
  // Pressed, the picture moves down and right a little, as a button does.
  const int shift = isDown() ? 1 : 0;
  painter.drawPixmap(rect().translated(shift, shift), ShownPicture());
  painter.setOpacity(1.0);
  if (hasFocus()) {
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(2, 2, -2, -2);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
  }
}

void TPictureButton::enterEvent(QEnterEvent* event) {
  mouseOverNow_ = true;
  update();
  QAbstractButton::enterEvent(event);
}

void TPictureButton::leaveEvent(QEvent* event) {
  mouseOverNow_ = false;
  update();
  QAbstractButton::leaveEvent(event);
}

}  // namespace velmora
