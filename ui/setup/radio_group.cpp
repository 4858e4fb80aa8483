/*
 * Builds a framed list of radio buttons whose ids in a QButtonGroup are their item indexes, so the
 * group's checked id is the item index and -1 means none. The buttons are placed by hand on every
 * resize rather than by a layout.
 */
#include "radio_group.h"

#include <QButtonGroup>
#include <QRadioButton>
#include <algorithm>

namespace velmora {

TRadioGroup::TRadioGroup(const QString& caption, const QStringList& items, int step,
                         QWidget* parent)
    : QGroupBox(caption, parent), group_(new QButtonGroup(this)), step_(step) {
  for (int i = 0; i < items.size(); ++i) {
    auto* button = new QRadioButton(items[i], this);
    group_->addButton(button, i);
    buttons_.append(button);
  }
}

int TRadioGroup::ItemIndex() const {
  return group_->checkedId();
}

// An index with no button, such as -1, clears the choice instead of checking one.
void TRadioGroup::SetItemIndex(int item) {
  if (QRadioButton* button = buttons_.value(item)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group never unchecks its last button by itself.
  group_->setExclusive(false);
  for (QRadioButton* button : buttons_)
    button->setChecked(false);
  group_->setExclusive(true);
}

void TRadioGroup::resizeEvent(QResizeEvent* event) {
  QGroupBox::resizeEvent(event);
  for (int i = 0; i < buttons_.size(); ++i)
    buttons_[i]->setGeometry(10, 18 + step_ * i,
                             std::min(width() - 16, buttons_[i]->sizeHint().width()), 18);
}

}  // namespace velmora
