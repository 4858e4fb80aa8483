// What the screenshot tour needs around Velmora's windows besides the
// hardware stand-ins of the test support (fake_hardware.h): a prompter that
// shows the real message boxes and grabs and answers each one, and the
// user's actions on controls.
#pragma once

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QStringList>

#include <deque>
#include <string>
#include <vector>

#include "prompter.h"
#include "qt_prompter.h"

namespace velmora {
class TStringGrid;
}

namespace velmora::shots {

// Writes the pictures into one folder and remembers their names.
class PictureFolder {
 public:
  explicit PictureFolder(QDir folder) : folder_(std::move(folder)) {}
  // NAME.png; false (and a line on stderr) when it cannot be written.
  bool Save(const QString& name, const QPixmap& picture);
  bool Save(const QString& name, const QImage& picture);
  const QStringList& Written() const { return written_; }
  int Failures() const { return failures_; }

 private:
  QDir folder_;
  QStringList written_;
  int failures_ = 0;
};

// The program's own message boxes (QtPrompter), each grabbed once it is on
// screen and answered by a click on one of its buttons. File, colour and
// picture dialogs are answered from queues instead, like a person who knows
// what to choose.
class TourPrompter : public Prompter {
 public:
  explicit TourPrompter(PictureFolder& pictures) : pictures_(pictures) {}

  // The next message box (after those already announced) is saved as
  // `picture` (none: not saved) and answered Yes when `yes` (questions only;
  // a message has only OK). A question and the message after it are
  // announced one after the other.
  void NextMessage(const QString& picture, bool yes = false) {
    next_.push_back({picture.isEmpty() ? QStringLiteral(" ") : picture, yes});
  }
  void QueueOpenFile(const QString& path) { openFiles_.push_back(path); }
  void QueueSaveFile(const QString& path) { saveFiles_.push_back(path); }
  // Every message shown, in order.
  const QStringList& Messages() const { return messages_; }
  // Messages that came without NextMessage: a window now says something the
  // tour does not know of, so its pictures may no longer be what the guide
  // describes.
  int Unexpected() const { return unexpected_; }

  void Information(const QString& text) override;
  bool WarningQuestion(const QString& text) override;
  void Error(const QString& text) override;
  QString OpenFile(const QString& filter, const QString& start, const QString& name) override;
  QString SaveFile(const QString& filter, const QString& start, const QString& name) override;
  std::optional<QColor> ChooseColor(const QColor& initial) override;
  QString ChoosePicture(const QString& start) override;

 private:
  // Arms the grab and the answer for the box that `show` is about to open.
  void WhenBoxIsUp(const QString& text);

  PictureFolder& pictures_;
  QtPrompter real_;
  struct Announced {
    QString picture;  // " " for a box announced but not saved
    bool yes = false;
  };
  std::deque<Announced> next_;
  std::deque<QString> openFiles_;
  std::deque<QString> saveFiles_;
  QStringList messages_;
  int unexpected_ = 0;
};

// The user's actions.
void Click(QWidget* button);
// Clicks into the edit, selects its text and types over it.
void TypeInto(QLineEdit* edit, const QString& text);
// Chooses an item of a drop-down list with the keyboard.
void ChooseItem(QComboBox* list, const QString& text);
// Clicks a grid row counted as the grid counts it (title rows first).
void ClickRow(TStringGrid* grid, int row);
// Lets the windows lay out and paint.
void Settle(int milliseconds = 50);
// Moves the mouse pointer where no window is, so no control shows its
// mouse-over look in a picture.
void ParkPointer();

// The top-level window whose objectName is `name`, or null.
QWidget* TopLevel(const QString& name);

}  // namespace velmora::shots
