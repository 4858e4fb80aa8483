// The 20 x 20 colour picture of the track page that acts as a button. A
// mouse press moves the picture 3 pixels right and 3 down and the release
// moves it back, so that it looks pressed; the release over the picture's
// own place clicks it. Space or Return clicks it from the keyboard.
#pragma once

#include <QPoint>
#include <QWidget>

namespace velmora {

class TColorPictureButton : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kSize = 20;
  static constexpr int kPressOffset = 3;

  explicit TColorPictureButton(QWidget* parent = nullptr);

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  bool pressed_ = false;
  QPoint restPlace_;  // where the picture sits when not pressed
};

}  // namespace velmora
