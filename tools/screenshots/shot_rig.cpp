/*
 * Saves the tour's pictures and stands in for the user at the program's prompts and controls.
 * TourPrompter passes each message box on to the real QtPrompter, but first arms a timer that
 * grabs and answers the box from inside the box's own modal loop. File dialogs take their answers
 * from queues filled beforehand. The free functions drive controls with clicks and key presses,
 * then let events run so a grab shows the state after the action.
 */
#include "shot_rig.h"

#include "string_grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <cstdio>

namespace velmora::shots {

// A null picture and a failed write both count as a failure; only written names go into Written(),
// so it matches the files on disk.
bool PictureFolder::Save(const QString& name, const QImage& picture) {
  const QString path = folder_.filePath(name + QStringLiteral(".png"));
  if (picture.isNull() || !picture.save(path, "PNG")) {
    std::fprintf(stderr, "velmora-screenshots: cannot write %s\n", qPrintable(path));
    ++failures_;
    return false;
  }
  written_ << name;
  std::printf("%s\n", qPrintable(path));
  return true;
}

bool PictureFolder::Save(const QString& name, const QPixmap& picture) {
  return Save(name, picture.toImage());
}

void TourPrompter::WhenBoxIsUp(const QString& text) {
  messages_ << text;
  QString picture;
  bool yes = false;
  // An unannounced box is still answered, with No or OK, and not saved, so the tour does not hang
  // on it.
  if (next_.empty()) {
    ++unexpected_;
    std::fprintf(stderr, "velmora-screenshots: unexpected message: %s\n", qPrintable(text));
  } else {
    picture = next_.front().picture.trimmed();
    yes = next_.front().yes;
    next_.pop_front();
  }
  // The box runs its own event loop; this timer runs inside it.
  auto* poll = new QTimer;
  auto* waited = new QElapsedTimer;
  waited->start();
  // Polls every 100 ms, since the box may not be up on the first tick; after 5 s with no box, the
  // timer and stopwatch are freed and nothing is answered.
  QObject::connect(poll, &QTimer::timeout, [this, poll, waited, picture, yes] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) {
      if (waited->elapsed() > 5000) {
        std::fprintf(stderr, "velmora-screenshots: no message box came up\n");
        poll->deleteLater();
        delete waited;
      }
      return;
    }
    poll->stop();
    box->repaint();
    // NextMessage stores " " for an unnamed box; it trims to empty here, so that box is answered
    // but not grabbed.
    if (!picture.isEmpty())
      pictures_.Save(picture, box->grab());
    // Yes or No is tried first; a box with only OK gets OK whatever `yes` says, and a box with
    // none of these is rejected.
    QAbstractButton* answer = box->button(yes ? QMessageBox::Yes : QMessageBox::No);
    if (!answer)
      answer = box->button(QMessageBox::Ok);
    if (answer)
      answer->click();
    else
      box->reject();
    poll->deleteLater();
    delete waited;
  });
  poll->start(100);
}

void TourPrompter::Information(const QString& text) {
  // WhenBoxIsUp must come first: the real call blocks until the box is answered, so the timer has
  // to be armed beforehand.
  const OpenScope open(*this);
  WhenBoxIsUp(text);
  real_.Information(text);
}

bool TourPrompter::WarningQuestion(const QString& text) {
  const OpenScope open(*this);
  WhenBoxIsUp(text);
  return real_.WarningQuestion(text);
}

void TourPrompter::Error(const QString& text) {
  const OpenScope open(*this);
  WhenBoxIsUp(text);
  real_.Error(text);
}

namespace {

// An empty queue gives an empty path, as a cancelled dialog would.
QString Next(std::deque<QString>& queue, const char* what) {
  if (queue.empty()) {
    std::fprintf(stderr, "velmora-screenshots: an unexpected %s dialog was cancelled\n", what);
    return QString();
  }
  QString path = queue.front();
  queue.pop_front();
  return path;
}

}  // namespace

QString TourPrompter::OpenFile(const QString&, const QString&, const QString&) {
  return Next(openFiles_, "open");
}

QString TourPrompter::SaveFile(const QString&, const QString&, const QString&) {
  return Next(saveFiles_, "save");
}

std::optional<QColor> TourPrompter::ChooseColor(const QColor&) {
  return std::nullopt;
}

QString TourPrompter::ChoosePicture(const QString&) {
  return QString();
}

void Click(QWidget* button) {
  if (auto* b = qobject_cast<QAbstractButton*>(button))
    b->click();
  Settle();
}

void TypeInto(QLineEdit* edit, const QString& text) {
  // Select all and Delete clear the edit first, so the typed text replaces what was there; an
  // empty text leaves it empty.
  edit->setFocus(Qt::OtherFocusReason);
  edit->selectAll();
  QTest::keyClick(edit, Qt::Key_Delete);
  if (!text.isEmpty())
    QTest::keyClicks(edit, text);
}

void ChooseItem(QComboBox* list, const QString& text) {
  const int item = list->findText(text);
  if (item < 0) {
    std::fprintf(stderr, "velmora-screenshots: no item %s in %s\n", qPrintable(text),
                 qPrintable(list->objectName()));
    return;
  }
  list->setFocus(Qt::OtherFocusReason);
  // Home, then Down `item` times: for item 2, Home lands on item 0 and two Downs reach item 2.
  QTest::keyClick(list, Qt::Key_Home);
  for (int i = 0; i < item; ++i)
    QTest::keyClick(list, Qt::Key_Down);
}

void ClickRow(TStringGrid* grid, int row) {
  // `row` counts the fixed title rows and the model does not: with one fixed row, row 1 is model
  // row 0.
  const QModelIndex cell = grid->model()->index(row - grid->FixedRows(), 0);
  grid->scrollTo(cell);
  QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
  Settle();
}

void Settle(int milliseconds) {
  QElapsedTimer timer;
  timer.start();
  // At least one pass runs even for zero milliseconds; each pass waits at most 10 ms for events.
  do {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  } while (timer.elapsed() < milliseconds);
}

void ParkPointer() {
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    QCursor::setPos(screen->geometry().bottomRight());
  Settle();
}

QWidget* TopLevel(const QString& name) {
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->objectName() == name)
      return top;
  }
  return nullptr;
}

}  // namespace velmora::shots
