// An up-down control beside an edit: two arrow buttons that step a whole
// position between a minimum and a maximum and write it into the edit.
// A whole number typed into the edit moves the position with it (held
// within the range) without rewriting the text, so a typed text stays as
// typed; any other text leaves the position where it was.
#pragma once

#include <QPointer>
#include <QWidget>

class QLineEdit;
class QToolButton;

namespace velmora {

class TUpDown : public QWidget {
  Q_OBJECT

 public:
  explicit TUpDown(QWidget* parent = nullptr);

  int Position() const { return position_; }
  int Min() const { return min_; }
  int Max() const { return max_; }
  void SetRange(int min, int max);
  // Moves the position (held within the range) and writes it into the edit.
  void SetPosition(int position);

  void SetBuddy(QLineEdit* edit);

  QToolButton* UpButton() const { return up_; }
  QToolButton* DownButton() const { return down_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Step(int by) { SetPosition(position_ + by); }
  void FollowText(const QString& text);

  QToolButton* up_;
  QToolButton* down_;
  QPointer<QLineEdit> buddy_;
  int min_ = 0;
  int max_ = 100;
  int position_ = 0;
};

}  // namespace velmora
