#include "up_down.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

#include "integer_text.h"

namespace velmora {

TUpDown::TUpDown(QWidget* parent) : QWidget(parent) {
  up_ = new QToolButton(this);
  down_ = new QToolButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  for (QToolButton* button : {up_, down_}) {
    button->setAutoRepeat(true);
    // The edit holds the focus; its Up and Down keys step as well.
    button->setFocusPolicy(Qt::NoFocus);
  }
  connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
  connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
  setFocusPolicy(Qt::NoFocus);
}

void TUpDown::SetRange(int min, int max) {
  min_ = min;
  max_ = std::max(min, max);
  position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetPosition(int position) {
  position_ = std::clamp(position, min_, max_);
  if (buddy_)
    buddy_->setText(QString::number(position_));
}

void TUpDown::SetBuddy(QLineEdit* edit) {
  if (buddy_) {
    buddy_->removeEventFilter(this);
    disconnect(buddy_, nullptr, this, nullptr);
  }
  buddy_ = edit;
  if (edit) {
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textChanged, this, &TUpDown::FollowText);
  }
}

void TUpDown::FollowText(const QString& text) {
  if (std::optional<int32_t> typed = TextToInteger(text.toStdString()))
    position_ = std::clamp(*typed, min_, max_);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event) {
  // The event's type first: the pointer is read as a QLineEdit, which the
  // edit no longer is while it is being destroyed (events still come then).
  if (event->type() == QEvent::KeyPress && watched == buddy_) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      Step(key == Qt::Key_Up ? 1 : -1);
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent*) {
  const int upper = height() / 2;
  up_->setGeometry(0, 0, width(), upper);
  down_->setGeometry(0, upper, width(), height() - upper);
}

}  // namespace velmora
