// A framed group of radio buttons of which at most one is checked, chosen
// by item index (-1: none), like the wizard's scoring and groups method
// choices.
#pragma once

#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QRadioButton;

namespace velmora {

class TRadioGroup : public QGroupBox {
  Q_OBJECT

 public:
  // One radio button per item, top to bottom, `step` pixels apart.
  TRadioGroup(const QString& caption, const QStringList& items, int step, QWidget* parent);

  int ItemIndex() const;
  void SetItemIndex(int item);
  QRadioButton* Item(int item) const { return buttons_.value(item); }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QButtonGroup* group_;
  QList<QRadioButton*> buttons_;
  int step_;
};

}  // namespace velmora
