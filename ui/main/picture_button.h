// A button drawn from pictures: one for its normal look and one for when the
// mouse is over it. Disabled, it shows its normal picture faded; with the
// keyboard focus, a dotted frame. It clicks like any button (mouse, Space,
// its shortcut), so tests and people reach it the same way.
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace velmora {

class TPictureButton : public QAbstractButton {
  Q_OBJECT

 public:
  explicit TPictureButton(QWidget* parent = nullptr);

  // Both pictures at once, so a look never mixes two pairs.
  void SetPictures(const QPixmap& normal, const QPixmap& mouseOver);
  const QPixmap& NormalPicture() const { return normal_; }
  const QPixmap& MouseOverPicture() const { return mouseOver_; }
  // The picture the button shows now.
  const QPixmap& ShownPicture() const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  QPixmap normal_;
  QPixmap mouseOver_;
  bool mouseOverNow_ = false;
};

}  // namespace velmora
