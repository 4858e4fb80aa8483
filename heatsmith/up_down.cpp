/*
 * Two auto-repeating arrow buttons step an integer value that setValue clamps to the range,
 * emitting valueChanged only when the value really changes. A buddy line edit takes the focus for
 * the control, and its Up and Down keys become steps through this object's event filter. setRange
 * re-clamps the current value, so narrowing the range can emit valueChanged.
 */
#include "up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setObjectName(QStringLiteral("Up"));
  down_->setObjectName(QStringLiteral("Down"));
  for (QToolButton* button : {up_, down_}) {
    button->setAutoRepeat(true);
    // The arrows never hold the focus themselves; the buddy edit gets it.
    button->setFocusPolicy(Qt::NoFocus);
  }
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  connect(up_, &QToolButton::clicked, this, &TUpDown::stepUp);
  connect(down_, &QToolButton::clicked, this, &TUpDown::stepDown);
  setFocusPolicy(Qt::ClickFocus);
}

void TUpDown::setMinimum(int minimum) {
  // The maximum is raised to at least the new minimum: minimum 5 with maximum 3 gives the range 5
  // to 5.
  setRange(minimum, std::max(minimum, maximum_));
}

void TUpDown::setMaximum(int maximum) {
  setRange(std::min(minimum_, maximum), maximum);
}

void TUpDown::setRange(int minimum, int maximum) {
  minimum_ = minimum;
  // A maximum below the minimum collapses the range onto the minimum.
  maximum_ = std::max(minimum, maximum);
  setValue(value_);
}

int TUpDown::Bounded(int value) const {
  return std::clamp(value, minimum_, maximum_);
}

void TUpDown::setValue(int value) {
  value = Bounded(value);
  if (value == value_)
    return;
  value_ = value;
  emit valueChanged(value_);
}

void TUpDown::stepBy(int steps) {
  // Added in long long, so a value near INT_MAX plus a step cannot overflow.
  long long next = static_cast<long long>(value_) + steps;
  if (wrapping_ && (next > maximum_ || next < minimum_)) {
    // Passing the top wraps to the minimum and passing the bottom to the maximum: range 2 to 8 at
    // 8, stepped by +1, gives 2.
    next = next > maximum_ ? minimum_ : maximum_;
  }
  setValue(static_cast<int>(std::clamp<long long>(next, minimum_, maximum_)));
}

void TUpDown::setBuddy(QLineEdit* edit) {
  // The old buddy loses the filter, so its arrow keys no longer step this control.
  if (buddy_)
    buddy_->removeEventFilter(this);
  buddy_ = edit;
  setFocusProxy(edit);
  if (edit)
    edit->installEventFilter(this);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
  // The event's type first: the pointer is read as a QLineEdit, which the
  // edit no longer is while it is being destroyed (events still come then).
  if (event->type() == QEvent::KeyPress && watched == buddy_) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Up) {
      stepUp();
      return true;
    }
    if (key->key() == Qt::Key_Down) {
      stepDown();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent*) {
  // The lower arrow gets the remainder: a height of 21 gives 10 and 11.
  int upper = height() / 2;
  up_->setGeometry(0, 0, width(), upper);
  down_->setGeometry(0, upper, width(), height() - upper);
}
