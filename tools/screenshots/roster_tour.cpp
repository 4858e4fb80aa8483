/*
 * Takes the guide's roster pictures by driving the real Race day menu: check-in with four scanned
 * car numbers, then withdrawing car 106 and adding a late racer. Each menu choice pops the menu
 * with a real click on its button and clicks the action's own rectangle, so a missing or disabled
 * action is reported as a problem rather than run. Prompter answers and messages are queued before
 * the click that raises them, and the race state is checked afterwards to see the change took
 * effect. Each entry point builds its own tour and returns only its own problem count.
 */
#include "roster_tour.h"

#include <QAction>
#include <QCursor>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cstdio>

#include "add_late_racer_form.h"
#include "app_windows.h"
#include "check_in_form.h"
#include "main_unit.h"
#include "race_types.h"
#include "roster_tools.h"
#include "shot_rig.h"
#include "withdraw_racer_form.h"

namespace velmora::shots {
namespace {

class RosterTour {
 public:
  explicit RosterTour(const RosterTourParts& parts)
      : parts_(parts), main_(parts.windows.MainForm()), tools_(parts.windows.RosterTools()) {}

  int CheckIn();
  int Changes();

 private:
  void Problem(const char* what) {
    std::fprintf(stderr, "velmora-screenshots: %s\n", what);
    ++problems_;
  }
  // A missing or hidden window is counted as a problem under the picture's name and no picture is
  // saved.
  void Grab(const char* name, QWidget* window) {
    if (!window || !window->isVisible()) {
      Problem(name);
      return;
    }
    window->raise();
    Settle(100);
    parts_.pictures.Save(QLatin1String(name), window->grab());
  }
  // Opens the Race day menu with its button, the pointer on it; when
  // `picture` is given, saves the menu over the main window.
  QMenu* PopUpRaceDay(const char* picture = nullptr);
  void Choose(const char* action);
  // Types into the box key by key, then Enter: as a barcode scanner does.
  static void Scan(QLineEdit* edit, const QString& text) {
    edit->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
    Settle();
  }

  const RosterTourParts& parts_;
  TMainForm& main_;
  TRosterTools& tools_;
  int problems_ = 0;
};

QMenu* RosterTour::PopUpRaceDay(const char* picture) {
  QWidget* button = main_.RaceDay_Button;
  QMenu* menu = main_.findChild<QMenu*>(QStringLiteral("RaceDay_Menu"));
  if (!button || !menu) {
    Problem("no Race day menu");
    return nullptr;
  }
  // The pointer is moved onto the button before the click, so the pointer is there for the click
  // and any picture.
  QCursor::setPos(button->mapToGlobal(button->rect().center()));
  Settle();
  Click(button);
  if (!QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000)) {
    Problem("the Race day menu did not pop up");
    return nullptr;
  }
  Settle(100);
  // Main window and popup are drawn at their global positions into one image covering both,
  // transparent where neither is.
  if (picture) {
    const QRect window(main_.mapToGlobal(QPoint(0, 0)), main_.size());
    const QRect popup = menu->geometry();
    const QRect both = window.united(popup);
    QImage image(both.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPixmap(window.topLeft() - both.topLeft(), main_.grab());
    painter.drawPixmap(popup.topLeft() - both.topLeft(), menu->grab());
    painter.end();
    parts_.pictures.Save(QLatin1String(picture), image);
  }
  return menu;
}

void RosterTour::Choose(const char* name) {
  QMenu* menu = PopUpRaceDay();
  if (!menu)
    return;
  QAction* action = menu->findChild<QAction*>(QLatin1String(name));
  if (!action || !action->isEnabled()) {
    Problem(name);
    menu->hide();
    return;
  }
  // The click lands on the centre of the action's rectangle inside the menu, as the operator's
  // would.
  QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
  ParkPointer();
  Settle(100);
}

int RosterTour::CheckIn() {
  // Only the picture is wanted here; Choose opens the menu again for the action.
  if (QMenu* menu = PopUpRaceDay("race-day-roster-menu"))
    menu->hide();
  ParkPointer();
  Choose("Check_In_Action");
  TCheckIn_Form& form = tools_.CheckInForm();
  form.move(main_.mapToGlobal(QPoint(120, 20)));
  // Four car numbers scanned one after another, each ending with Enter.
  for (const char* car : {"101", "104", "107", "102"})
    Scan(form.Search_Edit, QLatin1String(car));
  Grab("check-in", &form);
  form.close();
  Settle();
  return problems_;
}

int RosterTour::Changes() {
  RaceState& race = parts_.race;
  // A racer does not come.
  Choose("Withdraw_Racer_Action");
  TWithdrawRacer_Form& withdraw = tools_.WithdrawForm();
  withdraw.move(main_.mapToGlobal(QPoint(140, 40)));
  QTest::keyClicks(withdraw.Search_Edit, QStringLiteral("106"));
  Settle();
  Grab("withdraw-racer", &withdraw);
  // The question's answer and the message after it are queued before the Withdraw click raises
  // them.
  parts_.prompter.NextMessage(QStringLiteral("withdraw-question"), true);
  // The message tells what changed and how fair the schedule is now.
  parts_.prompter.NextMessage(QStringLiteral("withdraw-message"));
  Click(withdraw.Withdraw_Button);
  if (withdraw.isVisible())
    Problem("the racer was not withdrawn");
  Settle(200);
  // Checks the sixth car entry, guarding the index with the racer count first.
  if (race.RacerCount < 6 || !race.Cars.Items[5].Withdrawn)
    Problem("car 106 is not withdrawn");
  // Listed again, the racer is marked and can no longer be chosen.
  Choose("Withdraw_Racer_Action");
  Grab("withdrawn-list", &withdraw);
  withdraw.close();

  // A racer comes late.
  Choose("Add_Late_Racer_Action");
  TAddLateRacer_Form& late = tools_.LateRacerForm();
  late.move(main_.mapToGlobal(QPoint(200, 120)));
  TypeInto(late.Car_Name_Edit, QStringLiteral("Comet Tail"));
  TypeInto(late.Racer_Name_Edit, QStringLiteral("Owen Price"));
  ChooseItem(late.Group_ComboBox, QStringLiteral("Wolves"));
  late.Car_Name_Edit->setFocus();
  Settle();
  Grab("late-racer", &late);
  // The count before the click; adding the late racer must raise it by exactly one.
  const int racers = race.RacerCount;
  parts_.prompter.NextMessage(QStringLiteral("late-racer-message"));
  Click(late.Add_Button);
  Settle(200);
  if (race.RacerCount != racers + 1)
    Problem("the late racer was not added");
  return problems_;
}

}  // namespace

// A new tour per call, so check-in problems are counted apart from the roster changes.
int CheckInTour(const RosterTourParts& parts) {
  return RosterTour(parts).CheckIn();
}

int RaceDayRosterTour(const RosterTourParts& parts) {
  return RosterTour(parts).Changes();
}

}  // namespace velmora::shots
